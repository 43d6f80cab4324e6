/*
 * Supplies the aiming math that constraints share. A caller averages its sources into one target,
 * then AimAt fetches the base rotation from the ConstraintPose, computes the aimed world rotation,
 * limits the turn, blends, and writes a local rotation back through the same ConstraintPose.
 */
#include "engine/anim/ConstraintPose.h"

#include <algorithm>

namespace engine::constraint {

bool WeightedTarget(const std::vector<WeightedSource>& sources, Vec3& out) {
    Vec3 sum(0.0f);
    float total = 0.0f;
    for (const auto& s : sources) {
        SceneObject* o = s.m_Source.Get();
        if (o == nullptr || !(s.m_Weight > 0.0f)) continue;
        sum += o->GetTransform().Position() * s.m_Weight;
        total += s.m_Weight;
    }
    if (total <= 0.0f) return false;
    out = sum / total;
    return true;
}

Quat AimRotation(const Vec3& direction, const Vec3& aimAxis, const Vec3& upAxis, const Vec3& worldUp) {
    Quat toWorld = math::LookRotation(direction, worldUp);
    Quat axes = math::LookRotation(aimAxis, upAxis);
    // The inverse carries the local aim and up axes onto the look frame's own axes, and toWorld
    // then carries those to the direction.
    return toWorld * glm::inverse(axes);
}

void AimAt(ConstraintPose& pose, Transform& t, const Vec3& target, const AimAxes& axes, float weight) {
    const Quat baseLocal = pose.BaseLocalRotation(t);
    const Quat parent = t.Parent() ? t.Parent()->Rotation() : Quat(1, 0, 0, 0);
    const Quat baseWorld = parent * baseLocal;
    const Vec3 direction = target - t.Position();
    if (glm::length(direction) < math::kEpsilon) return;
    Quat aimed = AimRotation(direction, axes.aim, axes.up, axes.worldUp) * math::Euler(axes.offsetDegrees);
    // A target behind the limit gets the turn up to the limit, toward it.
    const float limit = std::clamp(axes.maxAngleDegrees, 0.0f, 180.0f);
    const float turn = math::Angle(baseWorld, aimed);
    // With a turn of 120 and a limit of 60 the factor is 0.5. The 1e-4 test avoids dividing by
    // zero when the limit is 0.
    if (turn > limit && turn > 1e-4f) aimed = glm::slerp(baseWorld, aimed, limit / turn);
    pose.WriteLocalRotation(t, glm::inverse(parent) * glm::slerp(baseWorld, aimed, weight));
}

}  // namespace engine::constraint
