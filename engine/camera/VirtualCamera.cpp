/*
 * Turns optional follow and look-at targets into a camera pose, and keeps the component registered
 * with the CameraSystem while it is enabled. UpdateState starts from the component's own
 * transform, lets the follow target replace the position, aims from that new position, then stores
 * the result with the lens values in m_state.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& t) {
    t.Field("m_Priority", &VirtualCamera::m_Priority)
        .Field("m_Follow", &VirtualCamera::m_Follow)
        .Field("m_LookAt", &VirtualCamera::m_LookAt)
        .Field("m_FollowOffset", &VirtualCamera::m_FollowOffset)
        .Field("m_Binding", &VirtualCamera::m_Binding)
        .Field("m_FieldOfView", &VirtualCamera::m_FieldOfView)
        .Field("m_NearClipPlane", &VirtualCamera::m_NearClipPlane)
        .Field("m_FarClipPlane", &VirtualCamera::m_FarClipPlane);
}

const CameraState& VirtualCamera::UpdateState() {
    Transform& t = GetTransform();
    Vec3 position = t.Position();
    Quat rotation = t.Rotation();
    if (SceneObject* follow = m_Follow.Get()) {
        const Transform& target = follow->GetTransform();
        // Identity, w first. It stays for WorldSpace, and for yaw binding when the target faces
        // straight up or down: the projected heading is then near zero and gives no direction.
        Quat frame(1, 0, 0, 0);
        if (m_Binding == FollowBinding::LockToTarget) {
            frame = target.Rotation();
        } else if (m_Binding == FollowBinding::LockToTargetYaw) {
            Vec3 heading = math::ProjectOnPlane(target.Forward(), math::Up);
            if (glm::length(heading) > math::kEpsilon) frame = math::LookRotation(heading, math::Up);
        }
        position = target.Position() + frame * m_FollowOffset;
        if (!m_LookAt) rotation = frame;
    }
    if (SceneObject* look = m_LookAt.Get()) {
        Vec3 direction = look->GetTransform().Position() - position;
        // A target at the camera's own position gives no direction, so the rotation chosen above
        // stands.
        if (glm::length(direction) > math::kEpsilon) rotation = math::LookRotation(direction, math::Up);
    }
    if (m_Follow || m_LookAt) t.SetPositionAndRotation(position, rotation);
    m_state.position = position;
    m_state.rotation = rotation;
    m_state.fieldOfView = m_FieldOfView;
    m_state.nearClipPlane = m_NearClipPlane;
    m_state.farClipPlane = m_FarClipPlane;
    return m_state;
}

void VirtualCamera::OnEnable() {
    if (auto* system = GetWorld().GetSystem<CameraSystem>()) {
        // A fresh stamp at each enable makes a re-enabled camera the newest among equal
        // priorities.
        m_stamp = system->NextActivationStamp();
        system->Register(*this);
    }
}

void VirtualCamera::OnDisable() {
    if (auto* system = GetWorld().GetSystem<CameraSystem>()) system->Unregister(*this);
}

}  // namespace engine
