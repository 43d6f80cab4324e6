/*
 * Simulates small jointed assemblies and checks that the joints hold, limit, drive and break as
 * configured. Bone builds a capsule body and, when given a parent, joins it on and appends the
 * joint to the fixture's list, through which a test reaches the newest one. The tests then step
 * the world and measure positions, velocities and events, because a joint's effect shows only
 * after simulation.
 */
#include "PhysicsTestSupport.h"

#include "engine/base/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"

namespace physics_test {
namespace {

class Joints : public PhysicsTest {
protected:
    // A bone: a capsule along X with its own body, jointed at its left end to `parent` (or the world).
    Rigidbody& Bone(const std::string& name, const Vec3& at, Rigidbody* parent) {
        SceneObject& o = Object(name, at);
        auto* shape = o.AddComponent<CapsuleCollider>();
        shape->SetDirection(CapsuleDirection::X);
        shape->SetRadius(0.1f);
        shape->SetHeight(0.6f);
        auto* body = o.AddComponent<Rigidbody>();
        // Without a parent the body stays free: it gets no joint and nothing is added to the list.
        if (parent) {
            auto* joint = o.AddComponent<ConfigurableJoint>();
            joint->SetConnectedBody(parent);
            // The capsule is 0.6 long along X, so -0.3 from its centre is the left end. Locking
            // all linear motion below pins that point, and the limits leave some bending.
            joint->SetAnchor(Vec3(-0.3f, 0, 0));
            joint->SetLinearMotion(JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
            joint->SetAngularMotion(JointMotion::Limited, JointMotion::Limited, JointMotion::Limited);
            joint->SetAngularXLimits(-20, 20);
            joint->SetAngularYLimit(40);
            joint->SetAngularZLimit(40);
            joints.push_back(joint);
        }
        return *body;
    }
    std::vector<ConfigurableJoint*> joints;
};

TEST_F(Joints, RagdollChainFallsAndSettlesOnTheFloorInOnePiece) {
    Box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    std::vector<Rigidbody*> bones;
    Rigidbody* parent = nullptr;
    for (int i = 0; i < 4; ++i) {
        // The spacing equals the bone length, so neighbours start end to end: bone 0 ends at x =
        // 0.3, where bone 1, centred at 0.6, begins. The old parent is passed in before the new
        // bone replaces it.
        parent = &Bone("Bone" + std::to_string(i), Vec3(0.6f * static_cast<float>(i), 2.0f, 0), parent);
        bones.push_back(parent);
    }
    bones.front()->SetAngularVelocity(Vec3(0, 0, 3));  // fall in a heap, not flat
    Step(200);
    // Four bones make three joints, as the first has no parent.
    EXPECT_EQ(physics.JointCount(), 3u);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const Rigidbody& b = *bones[i];
        // A bone lying flat rests with its centre at its radius, 0.1. The upper bound leaves room
        // for bones lying on top of others.
        EXPECT_GT(b.Position().y, 0.05f) << "bone " << i << " sank into the floor";
        EXPECT_LT(b.Position().y, 0.35f) << "bone " << i << " did not come down";
        EXPECT_LT(glm::length(b.Velocity()), 0.2f) << "bone " << i << " has not settled";
        if (i == 0) continue;
        // The joint holds: this bone's left end stays on the previous bone's right end.
        const Vec3 left = b.Position() + b.Rotation() * Vec3(-0.3f, 0, 0);
        const Vec3 right = bones[i - 1]->Position() + bones[i - 1]->Rotation() * Vec3(0.3f, 0, 0);
        EXPECT_LT(glm::distance(left, right), 0.03f) << "joint " << i << " came apart";
    }
}

TEST_F(Joints, JointedBonesDoNotCollideWithEachOther) {
    Rigidbody& a = Bone("A", Vec3(0.0f), nullptr);
    a.SetIsKinematic(true);
    Rigidbody& b = Bone("B", Vec3(0.5f, 0, 0), &a);  // overlaps A near the joint
    b.SetUseGravity(false);
    Step(10);
    // A spans x from -0.3 to 0.3 and B from 0.2 to 0.8. With gravity off and A kinematic, a
    // contact between them would show up as B being pushed away.
    EXPECT_LT(glm::length(b.Velocity()), 1e-3f);
}

TEST_F(Joints, TargetAngularVelocityDriveTurnsTheJoint) {
    SceneObject& wheel = Object("Wheel", Vec3(0.0f));
    wheel.AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* body = wheel.AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    auto* axle = wheel.AddComponent<ConfigurableJoint>();  // to the world
    axle->SetLinearMotion(JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
    // X is the one free axis, so the drive can spin the wheel about it while the other two must
    // stay still.
    axle->SetAngularMotion(JointMotion::Free, JointMotion::Locked, JointMotion::Locked);
    axle->SetAngularDriveMaximumForce(50.0f);
    axle->SetTargetAngularVelocity(Vec3(4, 0, 0));
    Step(50);
    // The sign is left open here; the test fixes the speed and the axis, not the direction of
    // turn.
    EXPECT_NEAR(std::fabs(body->AngularVelocity().x), 4.0f, 0.1f);
    EXPECT_NEAR(body->AngularVelocity().y, 0.0f, 0.05f);
    EXPECT_NEAR(glm::length(body->Position()), 0.0f, 0.01f);
    // A zero target has to brake the wheel to rest, not let it coast on.
    axle->SetTargetAngularVelocity(Vec3(0.0f));
    Step(50);
    EXPECT_NEAR(body->AngularVelocity().x, 0.0f, 0.1f);
}

TEST_F(Joints, OverloadedJointBreaksOnceAndSaysSo) {
    Rigidbody& anchor = Bone("Anchor", Vec3(0, 5, 0), nullptr);
    anchor.SetIsKinematic(true);
    Rigidbody& weight = Bone("Weight", Vec3(0.6f, 5, 0), &anchor);
    weight.SetMass(50.0f);
    // Anchor has no parent and so no joint, which makes the last entry the one holding Weight.
    joints.back()->SetBreakForce(20.0f);
    int breaks = 0;
    auto token = joints.back()->OnJointBreak.Subscribe([&breaks](float) { ++breaks; });
    // Stepping goes on well past the break, so a second event would be counted.
    Step(30);
    EXPECT_EQ(breaks, 1);
    EXPECT_TRUE(joints.back()->IsBroken());
    EXPECT_LT(weight.Position().y, 4.5f) << "a broken joint no longer holds";
}

TEST_F(Joints, JointWithoutARigidbodyWarnsWithTheObjectPath) {
    // The capture must exist before the component is added and stepped, or it could miss the
    // warning.
    LogCapture capture;
    Object("Loose", Vec3(0.0f)).AddComponent<ConfigurableJoint>();
    Step();
    EXPECT_TRUE(capture.Contains("Loose: ConfigurableJoint needs a Rigidbody", LogLevel::Warning));
}

}  // namespace
}  // namespace physics_test
