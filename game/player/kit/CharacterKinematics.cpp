/*
 * Corrects both arms once the animation has posed them. Update reads a blend factor per hand from
 * the animator, and EvaluateAfterAnimation multiplies it into the configured weights and solves
 * left, then right. ComputeOnce works on world transforms in a fixed order: goal, elbow, upper
 * arm, hint swing, hand rotation. Each step reads the positions the previous one left, so the
 * steps cannot be swapped, and the listed bones must be parented in upper arm, forearm, hand
 * order.
 */
#include "game/player/kit/CharacterKinematics.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/player/kit/AHashes.h"
#include "game/player/kit/Log.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Tessaly::Brackwell {

namespace {
using engine::Quat;
using engine::Vec3;

// Squared lengths avoid a square root, so thresholds must be squared too: kSqrEpsilon of 1e-8
// means a length of 1e-4.
float SqrLength(const Vec3& v) { return glm::dot(v, v); }

// Shortest rotation from one direction to the other. glm::rotation expects unit vectors, and
// normalizing a near-zero one would divide by almost nothing, so such input gives the identity.
Quat FromTo(const Vec3& from, const Vec3& to) {
    if (SqrLength(from) < CharacterKinematics::kSqrEpsilon || SqrLength(to) < CharacterKinematics::kSqrEpsilon)
        return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::rotation(glm::normalize(from), glm::normalize(to));
}
}  // namespace

// Registers the settings only; the animator factors and the kept offsets are runtime state and
// stay out.
void CharacterKinematics::Reflect(engine::TypeBuilder<CharacterKinematics>& t) {
    t.Field("characterAnimator", &CharacterKinematics::characterAnimator)
        .Field("armLeftTarget", &CharacterKinematics::armLeftTarget)
        .Field("armLeftWeightPosition", &CharacterKinematics::armLeftWeightPosition)
        .Field("armLeftWeightRotation", &CharacterKinematics::armLeftWeightRotation)
        .Field("armLeftHierarchy", &CharacterKinematics::armLeftHierarchy)
        .Field("armRightTarget", &CharacterKinematics::armRightTarget)
        .Field("armRightWeightPosition", &CharacterKinematics::armRightWeightPosition)
        .Field("armRightWeightRotation", &CharacterKinematics::armRightWeightRotation)
        .Field("armRightHierarchy", &CharacterKinematics::armRightHierarchy)
        .Field("hint", &CharacterKinematics::hint)
        .Field("weightHint", &CharacterKinematics::weightHint)
        .Field("maintainTargetPositionOffset", &CharacterKinematics::maintainTargetPositionOffset)
        .Field("maintainTargetRotationOffset", &CharacterKinematics::maintainTargetRotationOffset);
}

void CharacterKinematics::OnEnable() { engine::AnimationSystem::Install(GetWorld()).Register(*this); }

void CharacterKinematics::OnDisable() {
    // Looks the system up instead of installing it, so disabling in a world without one does
    // nothing.
    if (auto* system = GetWorld().GetSystem<engine::AnimationSystem>()) system->Unregister(*this);
}

void CharacterKinematics::Update() {
    // Without an animator the last factors stay as they were.
    if (!characterAnimator) return;
    alphaLeft = characterAnimator->GetFloat(AHashes::AlphaIKHandLeft);
    alphaRight = characterAnimator->GetFloat(AHashes::AlphaIKHandRight);
}

void CharacterKinematics::EvaluateAfterAnimation() {
    if (!characterAnimator) {
        Log::ReferenceError(this);
        return;
    }
    // The factors multiply, so a configured weight of 0.8 at an animator factor of 0.5 pulls the
    // hand 0.4 of the way, and zero in either switches that part off.
    ComputeOnce(armLeftHierarchy, armLeftTarget.Get(), armLeftWeightPosition * alphaLeft, armLeftWeightRotation * alphaLeft);
    ComputeOnce(armRightHierarchy, armRightTarget.Get(), armRightWeightPosition * alphaRight, armRightWeightRotation * alphaRight);
}

// Law of cosines. Sides 3 and 4 with 5 opposite give (9 + 16 - 25) / 12 * 0.5 = 0, a right angle;
// 7 opposite gives -1, a straight arm.
float CharacterKinematics::TriangleAngle(float aLen, float aLen1, float aLen2) {
    const float denominator = aLen1 * aLen2;
    // A bone of zero length has no angle; this also avoids dividing by zero.
    if (denominator <= 0.0f) return 0.0f;
    // The clamp keeps rounding errors from pushing the cosine outside [-1, 1], where acos returns
    // NaN.
    return std::acos(std::clamp((aLen1 * aLen1 + aLen2 * aLen2 - aLen * aLen) / denominator * 0.5f, -1.0f, 1.0f));
}

CharacterKinematics::KeptOffset& CharacterKinematics::OffsetFor(const engine::SceneObject* target) {
    // The offset is chosen by target object, so the arms need different targets to keep separate
    // offsets.
    return target == armLeftTarget.Get() ? leftOffset : rightOffset;
}

void CharacterKinematics::ComputeOnce(const std::vector<engine::Ref<engine::SceneObject>>& hierarchy,
                                      const engine::SceneObject* target, float weightPosition, float weightRotation) {
    if (hierarchy.size() < 3 || !target || !hierarchy[0] || !hierarchy[1] || !hierarchy[2]) return;
    // With both weights off, the animated pose stays untouched.
    if (weightPosition <= 0.0f && weightRotation <= 0.0f) return;
    engine::Transform& upper = hierarchy[0]->GetTransform();
    engine::Transform& fore = hierarchy[1]->GetTransform();
    engine::Transform& hand = hierarchy[2]->GetTransform();
    const engine::Transform& goal = target->GetTransform();

    // a. Where the hand should be and how it should turn, keeping the first offset from the target if asked.
    Vec3 targetPosition = goal.Position();
    Quat targetRotation = goal.Rotation();
    KeptOffset& kept = OffsetFor(target);
    // Taken once, on the first solve that has a flag set and a positive weight, and not refreshed
    // afterwards. Both parts are stored in the target's own space, so they turn with the target.
    if ((maintainTargetPositionOffset || maintainTargetRotationOffset) && !kept.taken) {
        kept.position = glm::inverse(goal.Rotation()) * (hand.Position() - goal.Position());
        kept.rotation = glm::inverse(goal.Rotation()) * hand.Rotation();
        kept.taken = true;
    }
    if (maintainTargetPositionOffset) targetPosition += goal.Rotation() * kept.position;
    if (maintainTargetRotationOffset) targetRotation = goal.Rotation() * kept.rotation;
    const float wp = engine::math::Clamp01(weightPosition), wr = engine::math::Clamp01(weightRotation);
    const Vec3 wantedPosition = engine::math::Lerp(hand.Position(), targetPosition, wp);
    // Read before any bone turns. Setting it in world space at the end undoes what the arm's
    // rotations did to the hand, so at zero weight the hand keeps its animated orientation.
    const Quat wantedRotation = engine::math::Slerp(hand.Rotation(), targetRotation, wr);

    // b. The elbow: from its angle now to the one whose reach is the wanted distance.
    const Vec3 a = upper.Position(), b = fore.Position(), c = hand.Position();
    const float upperLength = glm::length(b - a), foreLength = glm::length(c - b);
    // Limits the distance to what the bones can span. Lengths 0.30 and 0.25 allow 0.0501 to
    // 0.5499, so a target 0.8 away leaves the arm almost straight instead of asking for an
    // impossible triangle.
    const float reach = std::clamp(glm::length(wantedPosition - a), std::fabs(upperLength - foreLength) + 1e-4f,
                                   upperLength + foreLength - 1e-4f);
    const float elbowNow = TriangleAngle(glm::length(c - a), upperLength, foreLength);
    const float elbowWanted = TriangleAngle(reach, upperLength, foreLength);
    // Normal of the plane the arm bends in. A straight arm has none, so the hint, then up, then
    // forward supply one; if all are parallel to the upper arm, the bend is skipped.
    Vec3 axis = glm::cross(b - a, c - b);
    if (SqrLength(axis) < kSqrEpsilon && hint) axis = glm::cross(b - a, hint->GetTransform().Position() - a);
    if (SqrLength(axis) < kSqrEpsilon) axis = glm::cross(b - a, engine::math::Up);
    if (SqrLength(axis) < kSqrEpsilon) axis = glm::cross(b - a, engine::math::Forward);
    if (SqrLength(axis) >= kSqrEpsilon) {
        // A positive turn about this axis folds the elbow: from 120 degrees now to 90 wanted, the
        // forearm turns 30 further.
        const Quat bend = glm::angleAxis(elbowNow - elbowWanted, glm::normalize(axis));
        fore.SetRotation(bend * fore.Rotation());
    }

    // c. The upper arm points the shoulder-to-hand line at the wanted position.
    upper.SetRotation(FromTo(hand.Position() - a, wantedPosition - a) * upper.Rotation());

    // d. The elbow swings about that line toward the hint.
    if (hint && weightHint > 0.0f) {
        // Read again after the upper arm has turned. Swinging about this line moves the elbow but
        // leaves the hand in place.
        const Vec3 line = hand.Position() - a;
        const float lineSqr = SqrLength(line);
        if (lineSqr >= kSqrEpsilon) {
            const Vec3 n = line / std::sqrt(lineSqr);
            const Vec3 elbow = fore.Position() - a, toHint = hint->GetTransform().Position() - a;
            // Removing the part along the line leaves only the sideways direction, which is what
            // the swing can change.
            const Vec3 elbowProjected = elbow - n * glm::dot(elbow, n);
            const Vec3 hintProjected = toHint - n * glm::dot(toHint, n);
            // Either sideways part must exceed about 3 percent of the line's length (the square
            // root of 0.001); below that its direction is too unstable to steer by.
            if (SqrLength(elbowProjected) > 0.001f * lineSqr && SqrLength(hintProjected) > 0.001f * lineSqr) {
                const Quat swing = FromTo(elbowProjected, hintProjected);
                // Blending from the identity makes a weightHint of 0.5 swing half the angle;
                // weights above 1 count as 1.
                upper.SetRotation(engine::math::Slerp(Quat(1.0f, 0.0f, 0.0f, 0.0f), swing, std::min(weightHint, 1.0f)) *
                                  upper.Rotation());
            }
        }
    }

    // e. The hand takes the wanted rotation.
    hand.SetRotation(wantedRotation);
}

}  // namespace Tessaly::Brackwell
