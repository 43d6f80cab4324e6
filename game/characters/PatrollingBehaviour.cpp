/*
 * Walks a character from waypoint to waypoint with a pause at each stop. TargetNextWaypoint claims
 * a point and sends the agent; Update notices the arrival, turns the character to the point's
 * facing, clears _currentWayPoint and then runs a random wait that leads back to
 * TargetNextWaypoint. _currentWayPoint is therefore set while walking and null while waiting,
 * whereas _lastWayPoint keeps the claimed point through both. Points come either from the room's
 * shared collection or from the character's own list.
 */
#include "game/characters/PatrollingBehaviour.h"

#include "engine/core/TransformTweens.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/Tweens.h"
#include "framework/HelperShuffle.h"
#include "game/characters/AICharacter.h"
#include "game/characters/Bandit.h"
#include "game/flow/Room.h"

#include <algorithm>

namespace Dorvane::Characters::Behaviours::NPC {

void WaypointsCollection::Reflect(engine::TypeBuilder<WaypointsCollection>& t) { t.Field("Waypoints", &WaypointsCollection::Waypoints); }

// Leaves out occupied points and the one the caller came from, then draws at random from the rest.
// Null means nothing is free: with points A, B and C, A as the last and B in use, C is the sole
// candidate, and if C is taken too the result is null.
Waypoint* WaypointsCollection::GetRandomUnoccupied(const Waypoint* last) const {
    std::vector<Waypoint*> free;
    for (const auto& held : Waypoints)
        if (Waypoint* w = held.Get(); w && !w->IsInUse() && w != last) free.push_back(w);
    if (free.empty()) return nullptr;
    KorvaKit::Utilities::Helper::Shuffle(free);
    return free.front();
}

void PatrollingBehaviour::Reflect(engine::TypeBuilder<PatrollingBehaviour>& t) {
    t.Field("m_WayPoints", &PatrollingBehaviour::m_WayPoints);
    t.Field("m_RandomWaypoints", &PatrollingBehaviour::m_RandomWaypoints);
    t.Field("m_DelayAtWaypoints", &PatrollingBehaviour::m_DelayAtWaypoints);
    t.Field("m_WaypointStoppingDistance", &PatrollingBehaviour::m_WaypointStoppingDistance);
    t.Field("m_WalkSpeed", &PatrollingBehaviour::m_WalkSpeed);
    t.Field("m_UseWayPointsCollection", &PatrollingBehaviour::m_UseWayPointsCollection);
}

void PatrollingBehaviour::Awake() {
    awake = true;
    _bandit.Reset(GetComponent<Bandit>());
    // The agent first: enabling and every frame use it, whatever the lists hold.
    _navMeshAgent.Reset(GetComponent<engine::NavMeshAgent>());
    if (auto* room = GetComponentInParent<Environment::Room>()) _waypointsCollection.Reset(room->GetComponent<WaypointsCollection>());
    // GetNextWayPoint reads the Waypoint component from these objects, so plain scene objects are
    // given one here.
    for (const auto& point : m_WayPoints)
        if (engine::SceneObject* object = point.Get()) object->GetOrAddComponent<Waypoint>();
    // A dead patroller gives its waypoint back (one that is unavailable after use stays taken).
    if (auto* body = GetComponent<AICharacter>())
        Listen(body->OnDead, [this](Character&) {
            if (Waypoint* held = _lastWayPoint.Get(); held && held->Character() == GetComponent<AICharacter>()) held->SetAsUsed(false, nullptr);
        });
}

void PatrollingBehaviour::InitWaypointCollection() {
    // Shuffling works on this copy, so the authored order in m_WayPoints stays as it was.
    _waypointCollection = m_WayPoints;
    if (m_RandomWaypoints) KorvaKit::Utilities::Helper::Shuffle(_waypointCollection);
}

void PatrollingBehaviour::OnEnable() {
    if (!awake) Awake();
    InitWaypointCollection();
    if (engine::NavMeshAgent* agent = _navMeshAgent.Get()) {
        // Other behaviours, such as the melee attack, may set their own stopping distance on the
        // agent, so patrolling sets its values again whenever it is enabled.
        agent->SetStoppingDistance(m_WaypointStoppingDistance);
        agent->SetSpeed(m_WalkSpeed);
    }
    TargetNextWaypoint();
}

void PatrollingBehaviour::OnDisable() {
    idleRequest.Kill();
    engine::NavMeshAgent* agent = _navMeshAgent.Get();
    // Sending the agent to where it already stands ends the walk; the idle request is killed first
    // so that no pose starts after patrolling has stopped.
    if (agent && agent->IsOnNavMesh()) agent->SetDestination(GetTransform().Position());
}

Waypoint* PatrollingBehaviour::GetNextWayPoint() {
    if (m_UseWayPointsCollection && _waypointsCollection) return _waypointsCollection->GetRandomUnoccupied(_lastWayPoint.Get());
    if (_waypointCollection.empty()) return nullptr;  // no points of its own: nowhere to go, no crash
    std::size_t next = 1;
    if (Waypoint* last = _lastWayPoint.Get()) {
        auto found = std::find_if(_waypointCollection.begin(), _waypointCollection.end(),
                                  [last](const engine::Ref<engine::SceneObject>& p) { return p.Get() == &last->GetObject(); });
        // Continues after the last point, or from the start if that point is not in this list.
        // With three points and the last at index 2, next becomes 3 and wraps to 0 below, after a
        // fresh shuffle when the order is random.
        next = found == _waypointCollection.end() ? 0 : static_cast<std::size_t>(found - _waypointCollection.begin()) + 1;
    }
    if (next >= _waypointCollection.size()) {
        if (m_RandomWaypoints) KorvaKit::Utilities::Helper::Shuffle(_waypointCollection);
        next = 0;
    }
    engine::SceneObject* point = _waypointCollection[next].Get();
    return point ? point->GetComponent<Waypoint>() : nullptr;
}

void PatrollingBehaviour::TargetNextWaypoint() {
    Waypoint* next = GetNextWayPoint();
    _currentWayPoint.Reset(next);
    // The same point must not go on from here: it would be claimed and then released as the
    // previous one. On null the old claim stays, and Update waits another round before asking
    // again.
    if (next == _lastWayPoint.Get() || !next) return;
    AICharacter* body = _bandit ? _bandit->AICharacter() : GetComponent<AICharacter>();
    next->SetAsUsed(true, body);
    if (Waypoint* previous = _lastWayPoint.Get()) previous->SetAsUsed(false, nullptr);
    _lastWayPoint.Reset(next);
    if (engine::NavMeshAgent* agent = _navMeshAgent.Get()) agent->SetDestination(next->GetPosition());
    // Stops an idle pose that was requested at the last stop from starting during the walk.
    idleRequest.Kill();
    if (Bandit* bandit = _bandit.Get()) bandit->StopIdleAnimation();
}

void PatrollingBehaviour::Update() {
    engine::NavMeshAgent* agent = _navMeshAgent.Get();
    if (!agent || !agent->Enabled()) return;
    if (!agent->IsOnNavMesh()) {
        // Puts an agent that is off the mesh back at the character's position; the path queries
        // below wait for a later frame.
        agent->Warp(GetTransform().Position());
        return;
    }
    if (Waypoint* walkingTo = _currentWayPoint.Get()) {
        // Without a path the remaining distance says nothing about arrival, so HasPath is asked
        // first.
        if (agent->HasPath() && agent->RemainingDistance() <= m_WaypointStoppingDistance) {
            const engine::Vec3 facing = walkingTo->GetTransform().Forward();
            const float current = GetTransform().EulerAngles().y;
            const float wanted = glm::degrees(std::atan2(facing.x, facing.z));
            // Finds the shorter way round: from 350 to 10 degrees the sum is 200, which gives a
            // turn of 20 and not -340. The added 540 keeps the remainder from going negative for a
            // yaw between 0 and 360. At 100 degrees a second this turn takes 0.2 s.
            float delta = std::fmod(wanted - current + 540.0f, 360.0f) - 180.0f;
            turn.Kill();
            turn = engine::DORotate(GetTransform(), engine::Vec3(0.0f, current + delta, 0.0f), std::abs(delta) / 100.0f)
                       .SetLink(Life());
            // Clearing it moves Update on to the waiting part from the next frame.
            _currentWayPoint.Reset();
            idleRequest = engine::Tweens::DelayedCall(0.5f, [this] { RequestIdlePose(); }).SetLink(Life());
        }
        return;
    }
    // The delay is drawn once per stop and kept in the timer; drawing it in each frame would make
    // the wait restart.
    if (!_waitAtWaypointTimer) {
        KorvaKit::Utilities::Timer timer;
        const float delay = KorvaKit::Utilities::RandomNumber::GetNextRandomNumber(m_DelayAtWaypoints);
        timer.m_Delay = delay;
        _waitAtWaypointTimer = timer;
        if (delay <= 0.0f) {
            // The timer is dropped before moving on, so that the next stop draws a new delay; a
            // delay of zero or less leaves in the same frame.
            _waitAtWaypointTimer.reset();
            TargetNextWaypoint();
            return;
        }
    }
    if (!_waitAtWaypointTimer->Wait()) {
        _waitAtWaypointTimer.reset();
        TargetNextWaypoint();
    }
}

void PatrollingBehaviour::RequestIdlePose() {
    if (_idleAnimationPlaying) return;
    _idleAnimationPlaying = true;
    if (Bandit* bandit = _bandit.Get()) bandit->PlayIdleAnimation();
}

}  // namespace Dorvane::Characters::Behaviours::NPC
