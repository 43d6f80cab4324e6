/*
 * Steers the camera look towards a target object and reports when the target is close enough to
 * the screen centre. Update feeds the target's current position to LookAtTargetVector, which
 * projects it with ViewportPoint and compares the offset with the dead zone. The completion flag
 * links the frames: it can end the turning, and choosing a different target clears it.
 */
#include "game/player/LookAtTarget.h"

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/player/kit/CameraLook.h"
#include "game/player/kit/Character.h"

#include <cmath>

namespace Dorvane::Characters::Behaviours::Player {

void LookAtTarget::Reflect(engine::TypeBuilder<LookAtTarget>& t) {
    t.Field("m_Target", &LookAtTarget::m_Target);
    t.Field("m_LookDeadZone", &LookAtTarget::m_LookDeadZone);
}

void LookAtTarget::Awake() {
    _character.Reset(GetComponent<Tessaly::Brackwell::Character>());
    _cameraLook.Reset(GetComponentInChildren<Tessaly::Brackwell::CameraLook>());
}

void LookAtTarget::SetTarget(engine::SceneObject* target) {
    if (m_Target.Get() == target) return;
    m_Target.Reset(target);
    _lookAtComplete = false;
}

void LookAtTarget::ForceLookAtTarget() {
    if (engine::SceneObject* target = m_Target.Get())
        if (_cameraLook) _cameraLook->LookAtPos(target->GetTransform().Position());
}

void LookAtTarget::Update() {
    if (engine::SceneObject* target = m_Target.Get()) LookAtTargetVector(target->GetTransform().Position());
}

engine::Vec3 LookAtTarget::ViewportPoint(const engine::Vec3& world) const {
    if (engine::Camera* camera = engine::Camera::Main(GetWorld()))
        return camera->WorldToViewportPoint(world);
    // No camera draws (a headless run): the eye's own view, square.
    const engine::VirtualCamera* eye = _character ? _character->GetVCameraWorld() : nullptr;
    const engine::Transform& from = eye ? eye->GetTransform() : GetTransform();
    const engine::Vec3 local = glm::inverse(from.Rotation()) * (world - from.Position());
    // Without an eye camera, a 60 degree field of view is assumed. Half its tangent extent is then
    // about 0.577, so a point 10 ahead and 5.77 to the right lands at x = 1, the screen's edge.
    const float fov = eye ? eye->m_FieldOfView : 60.0f;
    const float half = std::tan(0.5f * fov * engine::math::kDeg2Rad);
    if (std::fabs(local.z) < 1e-5f) return {0.5f, 0.5f, local.z};
    return {0.5f + 0.5f * local.x / (local.z * half), 0.5f + 0.5f * local.y / (local.z * half), local.z};
}

void LookAtTarget::LookAtTargetVector(const engine::Vec3& position) {
    // A target must be set even when a caller passes its own position; without one the call does
    // nothing.
    if (!m_Target.Get() || (_stopIfLookAtComplete && _lookAtComplete)) return;
    const engine::Vec3 p = ViewportPoint(position);
    const float dx = p.x - 0.5f, dy = p.y - 0.5f;
    // Behind the eye a point can project near the centre: it never counts as in view.
    if (p.z > 0.0f && dx * dx + dy * dy < m_LookDeadZone * m_LookDeadZone) {
        // Set before the event is raised, so a listener that picks a new target leaves the flag
        // cleared for the next look.
        _lookAtComplete = true;
        if (_cameraLook) _cameraLook->StartLookTowardsPos(position, kSettleDuration);
        OnLookAtCompleted.Raise();
    }
    if (_cameraLook) _cameraLook->LookTowardsPosAtSpeed(position, kTurnSpeed);
}

}  // namespace Dorvane::Characters::Behaviours::Player
