#pragma once
// The arms' two-bone solve after each frame's animation: each hand is pulled toward its target (and
// turned toward its rotation) by the animator's "Alpha IK Hand" weights, the elbow bending toward the
// hint.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace Tessaly::Brackwell {

class CharacterKinematics final : public engine::Component, public engine::IAfterAnimation {
    DORVANE_OBJECT(CharacterKinematics, engine::Component)

public:
    static constexpr float kSqrEpsilon = 1e-8f;

    engine::Ref<engine::Animator> characterAnimator;
    engine::Ref<engine::SceneObject> armLeftTarget;
    float armLeftWeightPosition = 1.0f;
    float armLeftWeightRotation = 1.0f;
    // Upper arm, forearm, hand.
    std::vector<engine::Ref<engine::SceneObject>> armLeftHierarchy;
    engine::Ref<engine::SceneObject> armRightTarget;
    float armRightWeightPosition = 1.0f;
    float armRightWeightRotation = 1.0f;
    std::vector<engine::Ref<engine::SceneObject>> armRightHierarchy;
    engine::Ref<engine::SceneObject> hint;
    float weightHint = 0.0f;
    bool maintainTargetPositionOffset = false;
    bool maintainTargetRotationOffset = false;

    static void Reflect(engine::TypeBuilder<CharacterKinematics>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void EvaluateAfterAnimation() override;

    // One arm: the hand of hierarchy[2] toward the target by the weights.
    void ComputeOnce(const std::vector<engine::Ref<engine::SceneObject>>& hierarchy, const engine::SceneObject* target,
                     float weightPosition, float weightRotation);
    // The angle opposite the side aLen in a triangle with sides aLen1 and aLen2 beside it (radians).
    static float TriangleAngle(float aLen, float aLen1, float aLen2);

    float AlphaLeft() const { return alphaLeft; }
    float AlphaRight() const { return alphaRight; }

private:
    struct KeptOffset {
        bool taken = false;
        engine::Vec3 position{0.0f};
        engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    KeptOffset& OffsetFor(const engine::SceneObject* target);

    float alphaLeft = 0.0f;
    float alphaRight = 0.0f;
    KeptOffset leftOffset, rightOffset;
};

}  // namespace Tessaly::Brackwell
