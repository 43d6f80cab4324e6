#pragma once
// RigConstraint: a constraint evaluated by the Rig it belongs to (the nearest Rig among its parents),
// after the animation pass, with the rig's weight multiplying its own.
#include "engine/anim/ConstraintPose.h"
#include "engine/core/Component.h"

namespace engine {

class RigConstraint : public Component {
    DORVANE_OBJECT(RigConstraint, Component)

public:
    float m_Weight = 1.0f;

    static void Reflect(TypeBuilder<RigConstraint>& t) { t.Field("m_Weight", &RigConstraint::m_Weight); }

    float Weight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = math::Clamp01(weight); }

    // Applies the constraint with effective weight m_Weight × rigWeight (0: leaves the bones alone).
    virtual void Evaluate(float rigWeight) = 0;
    // Gives the bones back their unconstrained rotations (rig or builder switched off).
    virtual void Release() = 0;
};

}  // namespace engine
