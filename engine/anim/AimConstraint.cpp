#include "engine/anim/AimConstraint.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

void AimConstraint::Reflect(TypeBuilder<AimConstraint>& t) {
    t.Field("m_Weight", &AimConstraint::m_Weight)
        .Field("m_Active", &AimConstraint::m_Active)
        .Field("m_Sources", &AimConstraint::m_Sources)
        .Field("m_AimVector", &AimConstraint::m_AimVector)
        .Field("m_UpVector", &AimConstraint::m_UpVector)
        .Field("m_WorldUpVector", &AimConstraint::m_WorldUpVector)
        .Field("m_RotationOffset", &AimConstraint::m_RotationOffset);
}

void AimConstraint::OnEnable() {
    if (auto* system = GetWorld().GetSystem<AnimationSystem>()) system->Register(*this);
}

void AimConstraint::OnDisable() {
    m_pose.Release(GetTransform());
    if (auto* system = GetWorld().GetSystem<AnimationSystem>()) system->Unregister(*this);
}

void AimConstraint::EvaluateAfterAnimation() {
    Transform& t = GetTransform();
    Vec3 target;
    if (!m_Active || !(m_Weight > 0.0f) || !constraint::WeightedTarget(m_Sources, target)) {
        m_pose.Release(t);
        return;
    }
    const Quat baseLocal = m_pose.BaseLocalRotation(t);
    const Quat parent = t.Parent() ? t.Parent()->Rotation() : Quat(1, 0, 0, 0);
    const Quat baseWorld = parent * baseLocal;
    const Vec3 direction = target - t.Position();
    if (glm::length(direction) < math::kEpsilon) return;
    Quat aimed = constraint::AimRotation(direction, m_AimVector, m_UpVector, m_WorldUpVector) * math::Euler(m_RotationOffset);
    Quat world = glm::slerp(baseWorld, aimed, math::Clamp01(m_Weight));
    m_pose.WriteLocalRotation(t, glm::inverse(parent) * world);
}

}  // namespace engine
