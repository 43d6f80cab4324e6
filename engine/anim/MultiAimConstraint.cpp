/*
 * Decides for one bone between aiming it and giving it back its base rotation. The math and the
 * limit live in the shared AimAt, while m_pose carries the bone's base from frame to frame.
 */
#include "engine/anim/MultiAimConstraint.h"

#include "engine/core/SceneObject.h"

namespace engine {

void MultiAimConstraint::Reflect(TypeBuilder<MultiAimConstraint>& t) {
    t.Field("m_ConstrainedObject", &MultiAimConstraint::m_ConstrainedObject)
        .Field("m_SourceObjects", &MultiAimConstraint::m_SourceObjects)
        .Field("m_Offset", &MultiAimConstraint::m_Offset)
        .Field("m_AimAxis", &MultiAimConstraint::m_AimAxis)
        .Field("m_UpAxis", &MultiAimConstraint::m_UpAxis)
        .Field("m_WorldUp", &MultiAimConstraint::m_WorldUp)
        .Field("m_MaxAngle", &MultiAimConstraint::m_MaxAngle);
}

void MultiAimConstraint::Release() {
    if (SceneObject* o = m_ConstrainedObject.Get()) m_pose.Release(o->GetTransform());
}

void MultiAimConstraint::Evaluate(float rigWeight) {
    SceneObject* bone = m_ConstrainedObject.Get();
    if (bone == nullptr) return;
    Transform& t = bone->GetTransform();
    const float weight = math::Clamp01(m_Weight * rigWeight);
    Vec3 target;
    if (!(weight > 0.0f) || !constraint::WeightedTarget(m_SourceObjects, target)) {
        // Without weight or a usable source the bone returns to its base instead of staying at the
        // last aim.
        m_pose.Release(t);
        return;
    }
    // The braces fill AimAxes by position, so their order must follow that struct's members.
    constraint::AimAt(m_pose, t, target, {m_AimAxis, m_UpAxis, m_WorldUp, m_Offset, m_MaxAngle}, weight);
}

}  // namespace engine
