/*
 * Keeps an object turned toward its sources by registering with the animation system while
 * enabled. Each evaluation either aims through m_pose or releases it, and disabling releases it
 * too, before the component leaves the system.
 */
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
        .Field("m_RotationOffset", &AimConstraint::m_RotationOffset)
        .Field("m_MaxAngle", &AimConstraint::m_MaxAngle);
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
    // The negated comparison also treats a NaN weight as no weight. WeightedTarget fills target
    // only as part of this test, so it is read only past this block.
    if (!m_Active || !(m_Weight > 0.0f) || !constraint::WeightedTarget(m_Sources, target)) {
        m_pose.Release(t);
        return;
    }
    // m_Weight is a public field and can be set without SetWeight, so it is clamped here as well.
    constraint::AimAt(m_pose, t, target, {m_AimVector, m_UpVector, m_WorldUpVector, m_RotationOffset, m_MaxAngle},
                      math::Clamp01(m_Weight));
}

}  // namespace engine
