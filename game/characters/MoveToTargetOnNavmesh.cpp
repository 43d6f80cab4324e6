/*
 * Connects characters to the navigation mesh agent through three independent components.
 * MoveToTargetOnNavmesh sends the agent off, then polls it until it is near enough and raises one
 * event for that arrival. NavmeshBasedMovementAnimationController turns the agent's velocity into
 * smoothed blend values, in Update for plain walkers and in LateUpdate for strafers.
 * ActivateNavmesh waits for a character's death to enable an agent.
 */
#include "game/characters/MoveToTargetOnNavmesh.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "framework/RandomNumber.h"
#include "game/characters/AICharacter.h"
#include "game/characters/AnimHashes.h"
#include "game/characters/StrafingBehaviour.h"

#include <algorithm>

namespace Dorvane::NavigationHelpers {

void MoveToTargetOnNavmesh::Awake() {
    _navMeshAgent.Reset(GetComponent<engine::NavMeshAgent>());
    // Disabling stops the polling in Update, so a character that dies on its way raises no
    // arrival.
    if (auto* body = GetComponent<Characters::AICharacter>()) Listen(body->OnDead, [this](Characters::Character&) { SetEnabled(false); });
}

bool MoveToTargetOnNavmesh::SetDestination(const engine::Vec3& position) {
    engine::NavMeshAgent* agent = _navMeshAgent.Get();
    if (!agent || !agent->IsOnNavMesh()) return false;
    agent->SetDestination(position);
    _pollForDestinationReached = true;
    return true;
}

void MoveToTargetOnNavmesh::Update() {
    if (!_pollForDestinationReached) return;
    engine::NavMeshAgent* agent = _navMeshAgent.Get();
    // While a path is pending, the remaining distance does not yet describe the new route, so it
    // is not compared.
    if (!agent || agent->PathPending() || agent->RemainingDistance() > agent->StoppingDistance()) return;
    // Cleared before the event, so that a handler may call SetDestination for the next leg without
    // its new flag being wiped here.
    _pollForDestinationReached = false;
    OnDestinationReached.Raise();
}

void NavmeshBasedMovementAnimationController::Reflect(engine::TypeBuilder<NavmeshBasedMovementAnimationController>& t) {
    t.Field("m_MaxSpeed", &NavmeshBasedMovementAnimationController::m_MaxSpeed);
}

void NavmeshBasedMovementAnimationController::Awake() {
    _animator.Reset(GetComponentInChildren<engine::Animator>());
    _agent.Reset(GetComponent<engine::NavMeshAgent>());
    _hasStrafingBehavior = GetComponent<StrafingBehaviour>() != nullptr;  // strafers blend sideways
    if (engine::NavMeshAgent* agent = _agent.Get()) agent->SetAvoidancePriority(KorvaKit::Utilities::RandomNumber::GetNextRandomNumber(0, 50));
}

void NavmeshBasedMovementAnimationController::Update() {
    if (_hasStrafingBehavior) return;
    engine::NavMeshAgent* agent = _agent.Get();
    engine::Animator* animator = _animator.Get();
    if (!agent || !animator || m_MaxSpeed <= 0.0f) return;
    const float dt = GetWorld().GetTime().DeltaTime();
    const float target = std::clamp(glm::length(agent->Velocity()) / m_MaxSpeed, 0.0f, 1.0f);
    // Closes a share of the gap that grows with the frame time: at 0.05 s it is half, so from 0
    // towards 1 the value goes 0.5, 0.75. The cap of 1 keeps a frame longer than 0.1 s from
    // overshooting.
    _lastMoveSpeed += (target - _lastMoveSpeed) * std::min(1.0f, 10.0f * dt);
    animator->SetFloat(Characters::AnimHashes::SpeedYKey, _lastMoveSpeed);
}

void NavmeshBasedMovementAnimationController::LateUpdate() {
    if (!_hasStrafingBehavior) return;
    engine::NavMeshAgent* agent = _agent.Get();
    engine::Animator* animator = _animator.Get();
    if (!agent || !animator || m_MaxSpeed <= 0.0f) return;
    const float dt = GetWorld().GetTime().DeltaTime();
    const engine::Vec3 local = GetTransform().InverseTransformDirection(agent->Velocity());
    // Sideways and forward speed in the character's own space become a blend from -1 to 1: a local
    // velocity of (1, 0, -2) with m_MaxSpeed 2 gives (0.5, -1).
    const engine::Vec2 target{std::clamp(local.x / m_MaxSpeed, -1.0f, 1.0f), std::clamp(local.z / m_MaxSpeed, -1.0f, 1.0f)};
    _lastMovementSpeed += (target - _lastMovementSpeed) * std::min(1.0f, 10.0f * dt);
    animator->SetFloat(Characters::AnimHashes::SpeedXKey, _lastMovementSpeed.x);
    animator->SetFloat(Characters::AnimHashes::SpeedYKey, _lastMovementSpeed.y);
}

}  // namespace Dorvane::NavigationHelpers

namespace Dorvane {

void ActivateNavmesh::Reflect(engine::TypeBuilder<ActivateNavmesh>& t) {
    t.Field("m_NavMeshAgent", &ActivateNavmesh::m_NavMeshAgent);
    t.Field("m_BanditCharacter", &ActivateNavmesh::m_BanditCharacter);
}

void ActivateNavmesh::Start() {
    if (Characters::Character* character = m_BanditCharacter.Get()) Listen(character->OnDead, [this](Characters::Character&) { TurnOnNavmesh(); });
}

void ActivateNavmesh::TurnOnNavmesh() {
    if (engine::NavMeshAgent* agent = m_NavMeshAgent.Get()) agent->SetEnabled(true);
}

}  // namespace Dorvane
