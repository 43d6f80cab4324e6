/*
 * Bends a three-joint chain so that its tip reaches a target. Each evaluation first puts back the
 * unconstrained pose, then finds where the middle joint must sit, and rotates root and mid in turn
 * to get there. The tip is turned toward the target's rotation last, as the parents' rotations
 * carry it along. The three ConstraintPose members record the result, so the next pass can tell
 * its own output from outside changes.
 */
#include "engine/anim/TwoBoneIKConstraint.h"

#include "engine/core/SceneObject.h"

#include <cmath>

namespace engine {

namespace {

Quat FromTo(const Vec3& from, const Vec3& to) {
    Vec3 a = math::Normalize(from);
    Vec3 b = math::Normalize(to);
    if (glm::length(a) < math::kEpsilon || glm::length(b) < math::kEpsilon) return Quat(1, 0, 0, 0);
    return glm::rotation(a, b);
}

// Rotates the world rotation of `t` by `delta` (applied in world space).
void RotateWorld(Transform& t, const Quat& delta) { t.SetRotation(glm::normalize(delta * t.Rotation())); }

}  // namespace

void TwoBoneIKConstraint::Reflect(TypeBuilder<TwoBoneIKConstraint>& t) {
    t.Field("m_Root", &TwoBoneIKConstraint::m_Root)
        .Field("m_Mid", &TwoBoneIKConstraint::m_Mid)
        .Field("m_Tip", &TwoBoneIKConstraint::m_Tip)
        .Field("m_Target", &TwoBoneIKConstraint::m_Target)
        .Field("m_Hint", &TwoBoneIKConstraint::m_Hint)
        .Field("m_TargetPositionWeight", &TwoBoneIKConstraint::m_TargetPositionWeight)
        .Field("m_TargetRotationWeight", &TwoBoneIKConstraint::m_TargetRotationWeight)
        .Field("m_HintWeight", &TwoBoneIKConstraint::m_HintWeight);
}

void TwoBoneIKConstraint::Release() {
    if (SceneObject* o = m_Tip.Get()) m_tipPose.Release(o->GetTransform());
    if (SceneObject* o = m_Mid.Get()) m_midPose.Release(o->GetTransform());
    if (SceneObject* o = m_Root.Get()) m_rootPose.Release(o->GetTransform());
}

void TwoBoneIKConstraint::Evaluate(float rigWeight) {
    SceneObject* rootObject = m_Root.Get();
    SceneObject* midObject = m_Mid.Get();
    SceneObject* tipObject = m_Tip.Get();
    SceneObject* targetObject = m_Target.Get();
    if (!rootObject || !midObject || !tipObject) return;
    const float weight = math::Clamp01(m_Weight * rigWeight);
    if (!(weight > 0.0f) || !targetObject) {
        Release();
        return;
    }
    Transform& root = rootObject->GetTransform();
    Transform& mid = midObject->GetTransform();
    Transform& tip = tipObject->GetTransform();

    // Start from the unconstrained pose, parents first so world positions below are right.
    root.SetLocalRotation(m_rootPose.BaseLocalRotation(root));
    mid.SetLocalRotation(m_midPose.BaseLocalRotation(mid));
    const Quat tipBase = m_tipPose.BaseLocalRotation(tip);
    tip.SetLocalRotation(tipBase);

    const Vec3 a = root.Position();
    const Vec3 b = mid.Position();
    const Vec3 c = tip.Position();
    // Both weights multiply: 0.5 and 0.5 move the goal a quarter of the way from the tip to the
    // target.
    const Vec3 goal = math::Lerp(c, targetObject->GetTransform().Position(), math::Clamp01(m_TargetPositionWeight) * weight);

    const float lab = glm::length(b - a);
    const float lcb = glm::length(c - b);
    const Vec3 toGoal = goal - a;
    // The base rotations are already set at this point, so a degenerate chain or goal leaves the
    // limb unconstrained.
    if (lab < math::kEpsilon || lcb < math::kEpsilon || glm::length(toGoal) < math::kEpsilon) return;
    const Vec3 d = math::Normalize(toGoal);
    // Bones of 3 and 2 can span 1 to 5, so a goal at distance 8 is pulled in to 4.9999. The margin
    // keeps the triangle from collapsing and the reach above zero for the division below.
    const float reach = std::clamp(glm::length(toGoal), std::fabs(lab - lcb) + 1e-4f, lab + lcb - 1e-4f);

    // The mid joint lies on a circle around the root–goal line; the bend direction picks the point on it:
    // the current elbow's side, turned toward the hint by the hint weight.
    auto side = [&d, &a](const Vec3& point) { return math::Normalize(math::ProjectOnPlane(point - a, d)); };
    Vec3 bend = side(b);
    if (SceneObject* hint = m_Hint.Get(); hint && m_HintWeight > 0.0f) {
        Vec3 hinted = side(hint->GetTransform().Position());
        if (glm::length(hinted) > math::kEpsilon)
            bend = glm::length(bend) > math::kEpsilon ? math::Normalize(glm::mix(bend, hinted, math::Clamp01(m_HintWeight) * weight))
                                                      : hinted;
    }
    // A straight limb has no side to bend to, so up supplies one, and right does if the goal line
    // runs along up.
    if (glm::length(bend) < math::kEpsilon) bend = side(a + math::Up);
    if (glm::length(bend) < math::kEpsilon) bend = side(a + math::Right);

    // Law of cosines: how far along the root–goal line the elbow sits, and how far off it.
    const float along = (lab * lab - lcb * lcb + reach * reach) / (2.0f * reach);
    // With bones 3 and 4 and reach 5, along is 18 / 10 = 1.8 and off is sqrt(9 - 3.24) = 2.4. The
    // max keeps rounding from giving a negative root.
    const float off = std::sqrt(std::max(0.0f, lab * lab - along * along));
    const Vec3 elbow = a + d * along + bend * off;
    const Vec3 wrist = a + d * reach;

    RotateWorld(root, FromTo(b - a, elbow - a));
    // Positions are read again because turning the root has moved both mid and tip; b and c are
    // out of date here.
    RotateWorld(mid, FromTo(tip.Position() - mid.Position(), wrist - mid.Position()));

    // Tip rotation toward the target's.
    const float rotationWeight = math::Clamp01(m_TargetRotationWeight) * weight;
    if (rotationWeight > 0.0f)
        tip.SetRotation(glm::slerp(tip.Rotation(), targetObject->GetTransform().Rotation(), rotationWeight));

    // The solve wrote to the transforms directly. Writing the same values through the poses marks
    // them as this constraint's output; otherwise the next evaluation would take the solved pose
    // as its base and build on it.
    m_rootPose.WriteLocalRotation(root, root.LocalRotation());
    m_midPose.WriteLocalRotation(mid, mid.LocalRotation());
    m_tipPose.WriteLocalRotation(tip, tip.LocalRotation());
}

}  // namespace engine
