// The arms' two-bone solve after animation and the interaction probe.
#include "MotionFixture.h"

#include "game/player/kit/AHashes.h"
#include "game/player/kit/CharacterKinematics.h"
#include "game/player/kit/Interactor.h"

namespace {

using namespace Tessaly::Brackwell;
using engine::Vec3;
using kit_test::MotionFixture;

// Poses a straight arm of two 0.3 long bones along x, with the shoulder at the origin, and checks
// where the solve puts the hand. Solve() writes the weight into the animator and steps one frame,
// in which the component reads it and bends the arm toward the target object. A target has to be
// placed before that call. With the hand starting at (0.6, 0, 0), the expected positions follow
// from simple distances.
class Arms : public MotionFixture {
protected:
    Arms() {
        kinematics = characterObject->AddComponent<CharacterKinematics>();
        kinematics->characterAnimator = animator;
        engine::SceneObject& upper = h->GetWorld().CreateObject("UpperArm");
        fore = &h->GetWorld().CreateObject("Forearm", &upper);
        fore->GetTransform().SetLocalPosition({0.3f, 0.0f, 0.0f});
        hand = &h->GetWorld().CreateObject("Hand", fore);
        hand->GetTransform().SetLocalPosition({0.3f, 0.0f, 0.0f});
        kinematics->armRightHierarchy = {&upper, fore, hand};
        target = &h->GetWorld().CreateObject("Grip");
        kinematics->armRightTarget = target;
    }
    void Solve(float alpha) {
        animator->SetFloat(AHashes::AlphaIKHandRight, alpha);
        h->Step();
    }
    CharacterKinematics* kinematics = nullptr;
    engine::SceneObject* hand = nullptr;
    engine::SceneObject* fore = nullptr;
    engine::SceneObject* target = nullptr;
};

TEST(TriangleAngle, FollowsTheLawOfCosines) {
    // The first argument is the side opposite the angle. Here the cosine is (1 + 1 - 2) / 2 = 0, a
    // right angle.
    EXPECT_NEAR(CharacterKinematics::TriangleAngle(std::sqrt(2.0f), 1.0f, 1.0f), engine::math::kPi / 2.0f, 1e-5f);
    // The looser tolerance is needed because the arc cosine is very steep near -1, where a tiny
    // rounding error becomes a much larger angle.
    EXPECT_NEAR(CharacterKinematics::TriangleAngle(2.0f, 1.0f, 1.0f), engine::math::kPi, 1e-3f);
    // No such triangle exists: the cosine would be (1 + 1 - 25) / 2 = -11.5, so it is clamped to
    // -1, a straight arm.
    EXPECT_NEAR(CharacterKinematics::TriangleAngle(5.0f, 1.0f, 1.0f), engine::math::kPi, 1e-6f) << "clamped, never NaN";
}

TEST_F(Arms, TheHandReachesAReachableTargetAndTakesItsRotation) {
    // About 0.42 from the shoulder, well inside the reach of 0.6, so the hand can arrive exactly.
    const Vec3 grip{0.25f, 0.3f, 0.15f};
    target->GetTransform().SetPosition(grip);
    target->GetTransform().SetEulerAngles({0.0f, 40.0f, 10.0f});
    Solve(1.0f);
    EXPECT_FLOAT_EQ(kinematics->AlphaRight(), 1.0f);
    EXPECT_LT(glm::distance(hand->GetTransform().Position(), grip), 1e-3f);
    EXPECT_LT(engine::math::Angle(hand->GetTransform().Rotation(), target->GetTransform().Rotation()), 0.1f);
    EXPECT_NEAR(glm::distance(fore->GetTransform().Position(), Vec3(0.0f)), 0.3f, 1e-4f) << "bones keep their lengths";
}

TEST_F(Arms, TheWeightBlendsAndAnOutOfReachTargetStretchesTowardIt) {
    target->GetTransform().SetPosition({0.0f, 0.4f, 0.0f});
    Solve(0.0f);
    EXPECT_LT(glm::distance(hand->GetTransform().Position(), Vec3(0.6f, 0.0f, 0.0f)), 1e-5f) << "no weight, no change";
    Solve(1.0f);
    EXPECT_LT(glm::distance(hand->GetTransform().Position(), Vec3(0.0f, 0.4f, 0.0f)), 1e-3f);

    // 2.0 away against a reach of 0.6: the arm straightens and the hand stops 0.6 along z.
    target->GetTransform().SetPosition({0.0f, 0.0f, 2.0f});
    Solve(1.0f);
    const Vec3 at = hand->GetTransform().Position();
    EXPECT_NEAR(glm::length(at), 0.6f, 1e-3f) << "full reach";
    EXPECT_GT(glm::normalize(at).z, 0.99f) << "pointing at the target";
}

TEST_F(Arms, TheElbowBendsTowardTheHint) {
    engine::SceneObject& hint = h->GetWorld().CreateObject("Hint");
    // A straight arm has no bending plane of its own, so the hint supplies one. With the hand at
    // 0.4 the elbow sits 0.2 along and sqrt(0.09 - 0.04), about 0.22, off the line, so -0.1 is met
    // when it bends mostly downward.
    hint.GetTransform().SetPosition({0.2f, -1.0f, 0.0f});
    kinematics->hint = &hint;
    kinematics->weightHint = 1.0f;
    target->GetTransform().SetPosition({0.4f, 0.0f, 0.0f});
    Solve(1.0f);
    EXPECT_LT(glm::distance(hand->GetTransform().Position(), Vec3(0.4f, 0.0f, 0.0f)), 2e-3f);
    EXPECT_LT(fore->GetTransform().Position().y, -0.1f) << "the elbow drops toward the hint";
}

// Remembers who used it, so the test can tell that the character is passed as the actor, not the
// eye the probe looks from.
class Door final : public Interactable {
    DORVANE_OBJECT(Door, Interactable)

public:
    engine::SceneObject* openedBy = nullptr;
    void Interact(engine::SceneObject* actor) override { openedBy = actor; }
};

TEST_F(MotionFixture, TheInteractorUsesWhatItsProbeFindsInFront) {
    engine::SceneObject& eye = h->GetWorld().CreateObject("Eye");
    eye.GetTransform().SetPosition({0.0f, 1.5f, 0.0f});
    auto* probe = characterObject->AddComponent<Interactor>();
    probe->interactor = &eye;
    // Has to match the layer the door's box is created on, or the probe would pass over it.
    probe->mask = engine::LayerBit(16);
    engine::SceneObject& doorObject = Box("Door", {0.0f, 1.5f, 3.0f}, {2.0f, 2.0f, 0.2f}, 16);
    auto* door = doorObject.AddComponent<Door>();
    door->interactionText = "Open";
    h->Step();
    ASSERT_EQ(probe->GetInteractable(), door);
    EXPECT_EQ(probe->GetInteractable()->GetInteractionText(), "Open");
    // The door is 0.2 thick, so its near face is 2.9 from the eye. The reported distance is 1.0
    // shorter than that, 1.9.
    EXPECT_NEAR(probe->GetHitResult().distance, 3.0f - 0.1f - 1.0f, 0.01f);

    engine::InputActionContext action;
    action.phase = engine::InputActionPhase::Started;
    probe->TryInteract(action);
    EXPECT_EQ(door->openedBy, nullptr) << "only on performed";
    action.phase = engine::InputActionPhase::Performed;
    probe->TryInteract(action);
    EXPECT_EQ(door->openedBy, characterObject);

    eye.GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    // The probe's result is refreshed by the step, so turning away drops the door instead of
    // keeping the last hit.
    h->Step();
    EXPECT_EQ(probe->GetInteractable(), nullptr) << "nothing behind";
    h->GetWorld().DestroyImmediate(doorObject);
    h->Step();
    // The action is still in the performed phase, so the call gets past the phase check and meets
    // an empty result.
    probe->TryInteract(action);  // safe with the interactable gone
}

}  // namespace
