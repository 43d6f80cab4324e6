#pragma once
// MultiAimConstraint: a rig constraint that turns m_ConstrainedObject's aim axis toward the weighted mean
// of its sources, then by m_Offset (Euler degrees), at most m_MaxAngle from its animated rotation, blended
// by the effective weight.
#include "engine/anim/RigConstraint.h"

#include <vector>

namespace engine {

class MultiAimConstraint : public RigConstraint {
    DORVANE_OBJECT(MultiAimConstraint, RigConstraint)

public:
    Ref<SceneObject> m_ConstrainedObject;
    std::vector<WeightedSource> m_SourceObjects;
    Vec3 m_Offset{0, 0, 0};
    Vec3 m_AimAxis{0, 0, 1};
    Vec3 m_UpAxis{0, 1, 0};
    Vec3 m_WorldUp{0, 1, 0};
    // How far, in degrees, the aim may turn the bone from its animated rotation (180: no limit).
    float m_MaxAngle = 180.0f;

    static void Reflect(TypeBuilder<MultiAimConstraint>& t);

    void SetOffset(const Vec3& degrees) { m_Offset = degrees; }
    std::vector<WeightedSource>& Sources() { return m_SourceObjects; }

    void Evaluate(float rigWeight) override;
    void Release() override;

private:
    ConstraintPose m_pose;
};

}  // namespace engine
