#include "AnimTestSupport.h"

#include "engine/anim/AimConstraint.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/Rig.h"
#include "engine/anim/TwoBoneIKConstraint.h"

namespace {

using engine::Vec3;

class ConstraintFixture : public animtest::AnimatorFixture {
protected:
    void Frame() { world.Frame(1.0 / 60.0); }
    static void ExpectNear(const Vec3& a, const Vec3& b, float tolerance) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
};

TEST_F(ConstraintFixture, AimConstraintTurnsTowardItsSourceByItsWeight) {
    auto& head = world.CreateObject("Head");
    auto& target = world.CreateObject("Target");
    target.GetTransform().SetPosition({10, 0, 0});
    auto* aim = head.AddComponent<engine::AimConstraint>();
    aim->AddSource(target);
    Frame();
    ExpectNear(head.GetTransform().Forward(), {1, 0, 0}, 1e-4f);
    aim->SetWeight(0.5f);
    Frame();
    // halfway between the rest pose (forward +z) and the aim: 45 degrees, not a compounding blend
    ExpectNear(head.GetTransform().Forward(), glm::normalize(Vec3(1, 0, 1)), 1e-4f);
    Frame();
    ExpectNear(head.GetTransform().Forward(), glm::normalize(Vec3(1, 0, 1)), 1e-4f);
    aim->SetEnabled(false);
    ExpectNear(head.GetTransform().Forward(), {0, 0, 1}, 1e-4f);
}

class ArmRig : public ConstraintFixture {
protected:
    ArmRig() {
        builder = object->AddComponent<engine::RigBuilder>();
        auto& rigObject = world.CreateObject("Rig", object);
        rig = rigObject.AddComponent<engine::Rig>();
        shoulder = &world.CreateObject("Shoulder", object);
        elbow = &world.CreateObject("Elbow", shoulder);
        hand = &world.CreateObject("Hand", elbow);
        elbow->GetTransform().SetLocalPosition({0, 0, 1});
        hand->GetTransform().SetLocalPosition({0, 0, 1});
        goal = &world.CreateObject("Goal");
        hint = &world.CreateObject("Hint");
        ik = world.CreateObject("Left Hand IK", &rigObject).AddComponent<engine::TwoBoneIKConstraint>();
        ik->m_Root = shoulder;
        ik->m_Mid = elbow;
        ik->m_Tip = hand;
        ik->m_Target = goal;
        ik->m_Hint = hint;
        ik->m_TargetRotationWeight = 0.0f;
    }
    engine::RigBuilder* builder = nullptr;
    engine::Rig* rig = nullptr;
    engine::TwoBoneIKConstraint* ik = nullptr;
    engine::SceneObject *shoulder = nullptr, *elbow = nullptr, *hand = nullptr, *goal = nullptr, *hint = nullptr;
};

TEST_F(ArmRig, TwoBoneIKReachesAReachableTargetBendingTowardTheHint) {
    goal->GetTransform().SetPosition({1, 0, 1});
    hint->GetTransform().SetPosition({0, 5, 0});
    Frame();
    ExpectNear(hand->GetTransform().Position(), {1, 0, 1}, 1e-3f);
    EXPECT_GT(elbow->GetTransform().Position().y, 0.5f);  // elbow up, toward the hint
    EXPECT_NEAR(glm::length(elbow->GetTransform().Position()), 1.0f, 1e-4f);  // bones keep their length
}

TEST_F(ArmRig, AnOutOfReachTargetStretchesTheArmTowardIt) {
    goal->GetTransform().SetPosition({0, 10, 0});
    Frame();
    ExpectNear(glm::normalize(hand->GetTransform().Position()), {0, 1, 0}, 1e-3f);
}

TEST_F(ArmRig, RigWeightZeroLeavesTheBonesAndRestoresThePose) {
    goal->GetTransform().SetPosition({1, 0, 1});
    Frame();
    rig->SetWeight(0.0f);
    Frame();
    ExpectNear(hand->GetTransform().Position(), {0, 0, 2}, 1e-4f);
}

}  // namespace
