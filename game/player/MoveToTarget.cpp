/*
 * Steers the player with generated move input. SetTarget starts a walk by clearing both flags,
 * Update turns the target's position into input each frame, and after arrival Update returns early
 * until a different target is set.
 */
#include "game/player/MoveToTarget.h"

#include "engine/core/Transform.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/Movement.h"

namespace Dorvane::Characters::Behaviours::Player {

void MoveToTarget::Reflect(engine::TypeBuilder<MoveToTarget>& t) {
    t.Field("m_Target", &MoveToTarget::m_Target);
    t.Field("m_StoppingDistance", &MoveToTarget::m_StoppingDistance);
}

void MoveToTarget::Awake() {
    _character.Reset(GetComponent<Tessaly::Brackwell::Character>());
    _movement.Reset(GetComponent<Tessaly::Brackwell::MovementBehaviour>());
}

void MoveToTarget::SetTarget(engine::SceneObject* target) {
    if (m_Target.Get() == target) return;
    m_Target.Reset(target);
    _targetReached = false;
    _targetAlmostReached = false;
}

void MoveToTarget::Update() {
    engine::SceneObject* target = m_Target.Get();
    if (!target || _targetReached) return;
    const engine::Vec3 local = GetTransform().InverseTransformPoint(target->GetTransform().Position());
    const float squared = glm::dot(local, local);
    // An offset of one unit or less is used as it is, which also keeps a zero vector away from
    // normalize.
    engine::Vec3 input = squared > 1.0f ? glm::normalize(local) : local;
    const float stopping = m_StoppingDistance * m_StoppingDistance;
    // Both sides are squared: with the default 0.3, stopping is 0.09, so this passes below 0.9,
    // about 0.95 units away.
    if (!_targetAlmostReached && squared < 10.0f * stopping) {
        _targetAlmostReached = true;
        OnTargetAlmostReached.Raise();
    }
    if (squared < stopping) {
        input = engine::Vec3(0.0f);
        // Set before the event, so a listener that calls SetTarget can clear it again for its own
        // walk.
        _targetReached = true;
        OnTargetReached.Raise();
        // The glide is the kit movement's; a listener may have moved on to another target meanwhile.
        if (auto* movement = dynamic_cast<Tessaly::Brackwell::Movement*>(_movement.Get()))
            movement->AnimateMove(target->GetTransform().Position(), kSnapDuration);
    }
    if (_character) _character->Move({input.x, input.z});
}

}  // namespace Dorvane::Characters::Behaviours::Player
