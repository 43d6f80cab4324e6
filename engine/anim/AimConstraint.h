#pragma once
// AimConstraint: turns this object so its aim axis points at the weighted mean of its sources, blended
// with its unconstrained rotation by m_Weight, after the animation pass of each frame.
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ConstraintPose.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {

class AimConstraint : public Component, public IAfterAnimation {
    DORVANE_OBJECT(AimConstraint, Component)

public:
    float m_Weight = 1.0f;
    bool m_Active = true;
    std::vector<WeightedSource> m_Sources;
    Vec3 m_AimVector{0, 0, 1};
    Vec3 m_UpVector{0, 1, 0};
    Vec3 m_WorldUpVector{0, 1, 0};
    Vec3 m_RotationOffset{0, 0, 0};  // Euler degrees applied after aiming
    // How far, in degrees, the aim may turn the object from its unconstrained rotation (180: no limit).
    float m_MaxAngle = 180.0f;

    static void Reflect(TypeBuilder<AimConstraint>& t);

    float Weight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = math::Clamp01(weight); }
    void AddSource(SceneObject& source, float weight = 1.0f) { m_Sources.push_back({Ref<SceneObject>(&source), weight}); }

    void EvaluateAfterAnimation() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    ConstraintPose m_pose;
};

}  // namespace engine
