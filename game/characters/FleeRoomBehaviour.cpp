/*
 * Drives a bandit's flight from room to room as a small state machine. Damage and alerts both lead
 * to the threshold check, which raises the thinking flag; the run begins once the gun's burst or
 * the cover allows it, and arrival, a refused path and the time limit end in the same method. The
 * current index names the step being run, while the next index moves on only at the end of that
 * run. Health, gun and aim are switched off on the way and on again there. The explosive component
 * at the bottom works on its own, fed by collision relays.
 */
#include "game/characters/FleeRoomBehaviour.h"

#include "engine/core/TransformTweens.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/tween/Tweens.h"
#include "game/characters/AICharacter.h"
#include "game/characters/AimIkUpdater.h"
#include "game/characters/AlertController.h"
#include "game/characters/CoverBehaviour.h"
#include "game/characters/GameLayers.h"
#include "game/characters/GunAttackBehaviour.h"
#include "game/characters/Health.h"
#include "game/characters/MoveToTargetOnNavmesh.h"
#include "game/characters/ShootableExplosive.h"
#include "game/flow/Room.h"

#include <cmath>

namespace Dorvane::Characters::Behaviours::NPC {

void FleeRoomBehaviour::FleeData::Reflect(engine::TypeBuilder<FleeData>& t) {
    t.Field("FleeRoom", &FleeData::FleeRoom);
    t.Field("HealthPercentage", &FleeData::HealthPercentage);
    t.Field("FleeToCover", &FleeData::FleeToCover);
    t.Field("FleeCover", &FleeData::FleeCover);
    t.Field("FleePosition", &FleeData::FleePosition);
}

void FleeRoomBehaviour::Reflect(engine::TypeBuilder<FleeRoomBehaviour>& t) {
    t.Field("m_FleeData", &FleeRoomBehaviour::m_FleeData);
    t.Field("m_MaxFleeSeconds", &FleeRoomBehaviour::m_MaxFleeSeconds);
}

void FleeRoomBehaviour::Awake() {
    _alertController.Reset(GetComponent<AlertController>());
    _coverBehaviour.Reset(GetComponent<CoverBehaviour>());
    _moveToTargetNavmesh.Reset(GetComponent<NavigationHelpers::MoveToTargetOnNavmesh>());
    _aiCharacter.Reset(GetComponent<AICharacter>());
    _health.Reset(GetComponent<Health>());
    _gunAttackBehaviour.Reset(GetComponent<GunAttackBehaviour>());
    _aimIkUpdater.Reset(GetObject().GetComponentInChildren<AimIkUpdater>());
    // The check also hangs on alerts, so a bandit already at its threshold can flee without
    // another hit.
    if (Health* health = _health.Get()) Listen(health->OnDamage, [this](int, int) { CheckIfFleeingIsApplicable(); });
    if (AlertController* alert = _alertController.Get()) Listen(alert->OnAlerted, [this] { CheckIfFleeingIsApplicable(); });
}

void FleeRoomBehaviour::Start() { SetFloor(0); }

// An index without a step gives a floor of 0, so the bandit can be killed. Otherwise the fraction
// becomes whole points, rounded down, and the floor itself still meets the flee check: a maximum
// of 75 and a fraction of 0.5 give 37, and 37 / 75 is about 0.49.
void FleeRoomBehaviour::SetFloor(int stepIndex) {
    Health* health = _health.Get();
    if (!health) return;
    const bool hasStep = stepIndex >= 0 && stepIndex < static_cast<int>(m_FleeData.size());
    const float fraction = hasStep ? m_FleeData[static_cast<std::size_t>(stepIndex)].HealthPercentage : 0.0f;
    health->SetLowestPossibleHealthAmount(hasStep ? static_cast<int>(fraction * static_cast<float>(health->MaxHealth)) : 0);
}

// The two flags keep further hits and alerts from starting a second flight. The last-room test
// must stay ahead of the lookup below, since it keeps _nextFleeIndex inside m_FleeData.
void FleeRoomBehaviour::CheckIfFleeingIsApplicable() {
    if (_isFleeing || _isThinkingOfFleeing || IsAtLastRoom()) return;
    Health* health = _health.Get();
    if (!health || health->MaxHealth <= 0) return;
    const float fraction = static_cast<float>(health->CurrentHealth()) / static_cast<float>(health->MaxHealth);
    // Equality flees: with a maximum of 200 and a threshold of 0.5, health 101 gives 0.505 and
    // returns here, health 100 gives 0.5 and goes on.
    if (m_FleeData[static_cast<std::size_t>(_nextFleeIndex)].HealthPercentage < fraction) return;
    if (health->CurrentHealth() == 0) return;
    _isThinkingOfFleeing = true;
    // Health stays off through the waiting, the pause and the run; OnFleePositionReached switches
    // it on again.
    health->SetAsEnabled(false);
    GunAttackBehaviour* gun = _gunAttackBehaviour.Get();
    CoverBehaviour* cover = _coverBehaviour.Get();
    // A running burst takes precedence over the cover: when it ends, StartFleeing follows
    // directly, without the cover's wait or its half second.
    if (gun && gun->IsFiring()) {
        waitForGun = gun->OnFireCompleted.Subscribe([this] { OnGunFireCompleted(); });
    } else if (gun && gun->m_CanTakeCover && cover && cover->IsActive && cover->HasCoverPlace()) {
        if (cover->CanBeDisableNow) FleeFromCover();
        else waitForCover = cover->OnReadyToDisableCover.Subscribe([this] { OnReadyToDisableCover(); });
    } else {
        StartFleeing();
    }
}

// Dropping the subscription makes this a single reaction; kept, it would call StartFleeing after
// each later burst too.
void FleeRoomBehaviour::OnGunFireCompleted() {
    waitForGun.Reset();
    StartFleeing();
}

void FleeRoomBehaviour::OnReadyToDisableCover() {
    waitForCover.Reset();
    FleeFromCover();
}

void FleeRoomBehaviour::FleeFromCover() {
    // The link to this component's life keeps the delayed call from reaching a destroyed bandit.
    engine::Tweens::DelayedCall(0.5f, [this] { StartFleeing(); }).SetLink(Life());
}

void FleeRoomBehaviour::StartFleeing() {
    AICharacter* body = _aiCharacter.Get();
    // Time may have passed since the decision, so death and a run already under way are tested
    // again.
    if (!body || body->IsDead || _isFleeing) return;
    const FleeData& step = m_FleeData[static_cast<std::size_t>(_nextFleeIndex)];
    Environment::Room* fleeRoom = step.FleeRoom.Get();
    if (!fleeRoom) return;
    _isFleeing = true;
    _fleeingFor = 0.0f;
    if (AimIkUpdater* aim = _aimIkUpdater.Get()) {
        aim->SetAimIkForced(0.0f);
        aim->SetEnabled(false);
    }
    if (AlertController* alert = _alertController.Get()) alert->StopReacting();
    if (CoverBehaviour* cover = _coverBehaviour.Get()) cover->SetCoverAsActive(false);
    // The old room is found through the parent chain, so the bandit must leave its books before
    // SetParent below; afterwards the same search would find the new room.
    if (Environment::Room* room = GetComponentInParent<Environment::Room>()) room->RemoveNPC(*body);
    _currentFleeIndex = _nextFleeIndex;
    GetObject().SetParent(&fleeRoom->GetObject());
    fleeRoom->AddNPC(*body);
    if (engine::NavMeshAgent* agent = body->NavMeshAgent.Get()) {
        agent->SetEnabled(true);
        agent->SetStoppingDistance(0.15f);
    }
    // A step that names neither a cover nor a position keeps the bandit's own position as its
    // destination.
    engine::Vec3 destination = GetTransform().Position();
    if (step.FleeToCover && step.FleeCover) {
        destination = step.FleeCover->GetTransform().Position();
        // The cover is marked as used when the run starts, not when the bandit gets there.
        step.FleeCover->SetAsUsed(true, body);
    } else if (step.FleePosition) {
        destination = step.FleePosition->GetTransform().Position();
    }
    NavigationHelpers::MoveToTargetOnNavmesh* mover = _moveToTargetNavmesh.Get();
    arrival.Reset();
    if (!mover || !mover->SetDestination(destination)) {
        // Refused off the mesh: put the bandit on the mesh near its destination, never stuck invulnerable.
        if (engine::NavMeshAgent* agent = body->NavMeshAgent.Get()) {
            auto* navigation = GetWorld().GetSystem<engine::NavigationSystem>();
            auto near = navigation ? navigation->Navigation().SamplePosition(destination, 5.0f) : std::nullopt;
            // With no mesh point within 5 units the raw destination is taken. The agent is then
            // warped to the same place, so that it and the transform agree.
            GetTransform().SetPosition(near ? near->position : destination);
            agent->Warp(GetTransform().Position());
        }
        if (!mover || !mover->SetDestination(destination)) {
            // The end goes through a delayed call: called inline, it would switch the gun on
            // before the lines below switch it off, and raise the completed event before the
            // started one.
            engine::Tweens::DelayedCall(0.0f, [this] { OnFleePositionReached(); }).SetLink(Life());
        }
    }
    if (mover && mover->IsMoving()) arrival = mover->OnDestinationReached.Subscribe([this] { OnFleePositionReached(); });
    if (GunAttackBehaviour* gun = _gunAttackBehaviour.Get()) gun->SetEnabled(false);
    OnRoomFleeingStarted.Raise(*fleeRoom);
}

void FleeRoomBehaviour::Update() {
    if (!_isFleeing) return;
    // A run that never arrives (blocked, or the mesh gone) ends at the destination after a while.
    _fleeingFor += GetWorld().GetTime().DeltaTime();
    if (_fleeingFor < m_MaxFleeSeconds) return;
    const FleeData& step = m_FleeData[static_cast<std::size_t>(_currentFleeIndex)];
    // The choice matches the one in StartFleeing, so a run cut short ends where it was heading.
    // Without a spot the bandit finishes where it stands.
    engine::SceneObject* spot = step.FleeToCover && step.FleeCover ? &step.FleeCover->GetObject() : step.FleePosition.Get();
    if (spot) {
        GetTransform().SetPosition(spot->GetTransform().Position());
        if (AICharacter* body = _aiCharacter.Get())
            if (engine::NavMeshAgent* agent = body->NavMeshAgent.Get()) agent->Warp(GetTransform().Position());
    }
    OnFleePositionReached();
}

// Reached from the mover's event, the delayed call or the time limit; whichever comes first clears
// _isFleeing and the others then return at once.
void FleeRoomBehaviour::OnFleePositionReached() {
    if (!_isFleeing) return;
    arrival.Reset();
    _isFleeing = false;
    _isThinkingOfFleeing = false;
    if (AimIkUpdater* aim = _aimIkUpdater.Get()) aim->SetEnabled(true);
    const FleeData& step = m_FleeData[static_cast<std::size_t>(_currentFleeIndex)];
    if (CoverBehaviour* cover = _coverBehaviour.Get()) {
        cover->SetCoverAsActive(true);
        cover->UpdateCoverSystem();
        if (step.FleeToCover && step.FleeCover) cover->RunToCover(step.FleeCover.Get());
    }
    if (!(step.FleeToCover && step.FleeCover) && step.FleePosition) {
        const engine::Vec3 forward = step.FleePosition->GetTransform().Forward();
        // A forward vector of almost no length cannot be normalized, so the turn is skipped. With
        // SetSpeedBased the 300 is a turning speed, not a duration.
        if (glm::length(forward) > 1e-5f)
            engine::DORotateQuaternion(GetTransform(), engine::math::LookRotation(glm::normalize(forward)), 300.0f).SetSpeedBased();
    }
    if (Health* health = _health.Get()) health->SetAsEnabled(true);
    // The floor moves to the following step. With thresholds 0.5 and 0.25 and a maximum of 200 it
    // goes from 100 to 50 after the first run, and to 0 after the second.
    SetFloor(_currentFleeIndex + 1);
    if (GunAttackBehaviour* gun = _gunAttackBehaviour.Get()) gun->SetEnabled(true);
    Environment::Room* room = step.FleeRoom.Get();
    if (room && room->IsActive()) {
        if (AlertController* alert = _alertController.Get()) alert->StopEverythingAndAttackPlayer();
    } else if (room) {
        // A room not yet active defers the attack until the player reaches it.
        roomWatches.push_back(room->OnRoomReached.Subscribe([this] { PlayerReachedFleeRoom(); }));
    }
    // The index advances before the event, so listeners that ask IsAtLastRoom get the answer for
    // the room just reached.
    _nextFleeIndex = _currentFleeIndex + 1;
    if (room) OnRoomFleeingCompleted.Raise(*room);
}

void FleeRoomBehaviour::PlayerReachedFleeRoom() {
    if (AlertController* alert = _alertController.Get()) alert->StopEverythingAndAttackPlayer();
}

// Stops at the first problem, in list order. A missing room passes the duplicate test but fails
// the child test, so it is reported as a cover or position outside the room. Thresholds must
// strictly fall: 0.5 followed by 0.5 is refused, 0.5 followed by 0.25 passes.
bool FleeRoomBehaviour::FleeDataValidation(const std::vector<FleeData>&, std::string& errorMessage) const {
    for (std::size_t i = 0; i < m_FleeData.size(); ++i) {
        const FleeData& step = m_FleeData[i];
        const std::string prefix = "Index (" + std::to_string(i) + "): ";
        const Environment::Room* room = step.FleeRoom.Get();
        for (std::size_t j = 0; j < i; ++j)
            if (room && m_FleeData[j].FleeRoom.Get() == room) {
                errorMessage = prefix + room->GetObject().Name() + " already used at index " + std::to_string(j);
                return false;
            }
        if (step.FleeToCover) {
            if (!step.FleeCover) {
                errorMessage = prefix + "Flee cover can not be null";
                return false;
            }
            if (!room || !step.FleeCover->GetObject().IsChildOf(room->GetObject())) {
                errorMessage = prefix + "Flee cover is not a child of the room";
                return false;
            }
        } else {
            if (!step.FleePosition) {
                errorMessage = prefix + "Flee position can not be null";
                return false;
            }
            if (!room || !step.FleePosition->IsChildOf(room->GetObject())) {
                errorMessage = prefix + "Flee position is not a child of the room";
                return false;
            }
        }
        // Each threshold must lie below the one before: a floor at or above the health would heal.
        if (i > 0 && step.HealthPercentage >= m_FleeData[i - 1].HealthPercentage) {
            errorMessage = prefix + "Health percentage must be below the previous step's";
            return false;
        }
    }
    return true;
}

void KamikazeExplosive::Reflect(engine::TypeBuilder<KamikazeExplosive>& t) {
    t.Field("m_BlastColliders", &KamikazeExplosive::m_BlastColliders);
}

void KamikazeExplosive::Awake() {
    _shootableExplosive.Reset(GetComponent<Dorvane::ShootableExplosive>());
    for (const auto& relay : m_BlastColliders)
        if (auto* launcher = relay.Get())
            relays.push_back(launcher->OnCollisionEnterEvent.Subscribe(
                [this](engine::SceneObject& source, const engine::Collision& collision) { OnEnter(source, collision); }));
}

void KamikazeExplosive::OnEnter(engine::SceneObject&, const engine::Collision& collision) {
    if (exploded || !collision.object || collision.object->Layer() != GameLayers::Bullet) return;
    // Set before Explode, so a collision reported during the explosion cannot set it off again.
    exploded = true;
    if (Dorvane::ShootableExplosive* explosive = _shootableExplosive.Get()) explosive->Explode();
    relays.clear();
}

}  // namespace Dorvane::Characters::Behaviours::NPC
