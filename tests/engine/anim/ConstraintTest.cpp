/*
 * Checks that constraints place bones where geometry says they should, and that they let go again.
 * Each test builds objects at simple positions, runs whole world frames so that the constraints
 * are evaluated, and compares world positions or forward axes with values worked out by hand. A
 * recurring concern is that each frame starts from the unconstrained pose: a partial weight must
 * not creep toward the target, and a constraint turned off must give the old pose back. The aim
 * tests rotate a single object, while the arm tests solve a two-bone chain under a rig.
 */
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
    // A second frame at the same weight. Blending from the previous result would turn halfway
    // again, from 45 to 67.5 degrees.
    Frame();
    ExpectNear(head.GetTransform().Forward(), glm::normalize(Vec3(1, 0, 1)), 1e-4f);
    aim->SetEnabled(false);
    // Checked without a frame: disabling the constraint restores the rest pose by itself.
    ExpectNear(head.GetTransform().Forward(), {0, 0, 1}, 1e-4f);
}

// The angle of a forward axis from +z, toward +x (degrees).
float YawOf(const Vec3& forward) { return std::atan2(forward.x, forward.z) * engine::math::kRad2Deg; }

// Drives the rig constraint and the stand-alone component from the same rows, so the two must
// agree on how limit and weight combine.
TEST_F(ConstraintFixture, AnAimTurnsNoFurtherThanItsLimitTowardATargetBeyondIt) {
    struct Row {
        float targetYaw, limit, weight, expectedYaw;
    };
    // The limit applies before the weight: a target at 90 degrees with limit 60 and weight 0.5
    // gives 60 * 0.5 = 30, not 45.
    const Row rows[] = {
        {30, 60, 1, 30},     // inside the limit: straight at it
        {90, 60, 1, 60},     // beyond: up to the limit, toward it
        {150, 60, 1, 60},
        {-120, 45, 1, -45},  // either side
        {90, 60, 0.5f, 30},  // the weight blends the limited turn
        {170, 180, 1, 170},  // 180: no limit
        {90, 0, 1, 0},       // 0: held in its animated pose
    };
    auto& rigRoot = world.CreateObject("Body");
    rigRoot.AddComponent<engine::RigBuilder>();
    auto* rig = world.CreateObject("Rig", &rigRoot).AddComponent<engine::Rig>();
    auto& chest = world.CreateObject("Chest", &rigRoot);
    auto& target = world.CreateObject("Target");
    auto* multi = world.CreateObject("Chest Aim", &rig->GetObject()).AddComponent<engine::MultiAimConstraint>();
    multi->m_ConstrainedObject = &chest;
    multi->Sources().push_back({engine::Ref<engine::SceneObject>(&target), 1.0f});
    auto& head = world.CreateObject("Head");
    auto* single = head.AddComponent<engine::AimConstraint>();
    single->AddSource(target);
    // The objects are reused from row to row, so a turn left over from one row would spoil the
    // next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.targetYaw);
        const float radians = row.targetYaw * engine::math::kDeg2Rad;
        // Sine on x and cosine on z match YawOf, which measures from +z toward +x. Chest and head
        // both sit at the origin, so the target's yaw is the same for each.
        target.GetTransform().SetPosition({10.0f * std::sin(radians), 0.0f, 10.0f * std::cos(radians)});
        multi->m_MaxAngle = single->m_MaxAngle = row.limit;
        multi->m_Weight = row.weight;
        single->SetWeight(row.weight);
        Frame();
        EXPECT_NEAR(YawOf(chest.GetTransform().Forward()), row.expectedYaw, 0.05f) << "rig constraint";
        EXPECT_NEAR(YawOf(head.GetTransform().Forward()), row.expectedYaw, 0.05f) << "component";
    }
}

// An arm of two unit bones lying straight along +z: shoulder at the origin, elbow at (0, 0, 1),
// hand at (0, 0, 2). Its full reach is therefore 2.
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
        // Goal and hint are created outside the arm's hierarchy, so solving the arm cannot move
        // them.
        goal = &world.CreateObject("Goal");
        hint = &world.CreateObject("Hint");
        ik = world.CreateObject("Left Hand IK", &rigObject).AddComponent<engine::TwoBoneIKConstraint>();
        ik->m_Root = shoulder;
        ik->m_Mid = elbow;
        ik->m_Tip = hand;
        ik->m_Target = goal;
        ik->m_Hint = hint;
        // The tests place the goal but never turn it; with no rotation weight only the hand's
        // position is solved for.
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
    // The goal is about 1.414 away, so the elbow sits above the midpoint (0.5, 0, 0.5) by sqrt(1 -
    // 0.5), about 0.707.
    EXPECT_GT(elbow->GetTransform().Position().y, 0.5f);  // elbow up, toward the hint
    // With the shoulder at the origin, the elbow's distance from it is the length of the upper
    // bone.
    EXPECT_NEAR(glm::length(elbow->GetTransform().Position()), 1.0f, 1e-4f);  // bones keep their length
}

TEST_F(ArmRig, AnOutOfReachTargetStretchesTheArmTowardIt) {
    goal->GetTransform().SetPosition({0, 10, 0});
    Frame();
    // The goal is 10 away and the reach is 2, so only the direction can match.
    ExpectNear(glm::normalize(hand->GetTransform().Position()), {0, 1, 0}, 1e-3f);
}

TEST_F(ArmRig, RigWeightZeroLeavesTheBonesAndRestoresThePose) {
    goal->GetTransform().SetPosition({1, 0, 1});
    // This frame bends the arm first, so the check below proves a return to the straight pose and
    // not merely that nothing happened.
    Frame();
    rig->SetWeight(0.0f);
    Frame();
    ExpectNear(hand->GetTransform().Position(), {0, 0, 2}, 1e-4f);
}

}  // namespace
