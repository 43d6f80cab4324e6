#pragma once
// TwoBoneIKConstraint: bends a root–mid–tip chain (upper arm, forearm, hand) so the tip reaches m_Target,
// with the bend plane turned toward m_Hint, analytically (law of cosines). The tip also takes the
// target's rotation by m_TargetRotationWeight. Everything blends by the effective weight.
#include "engine/anim/RigConstraint.h"

namespace engine {

class TwoBoneIKConstraint : public RigConstraint {
    DORVANE_OBJECT(TwoBoneIKConstraint, RigConstraint)

public:
    Ref<SceneObject> m_Root;
    Ref<SceneObject> m_Mid;
    Ref<SceneObject> m_Tip;
    Ref<SceneObject> m_Target;
    Ref<SceneObject> m_Hint;
    float m_TargetPositionWeight = 1.0f;
    float m_TargetRotationWeight = 1.0f;
    float m_HintWeight = 1.0f;

    static void Reflect(TypeBuilder<TwoBoneIKConstraint>& t);

    void Evaluate(float rigWeight) override;
    void Release() override;

private:
    ConstraintPose m_rootPose;
    ConstraintPose m_midPose;
    ConstraintPose m_tipPose;
};

}  // namespace engine
