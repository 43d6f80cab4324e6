/*
 * Checks how rigid bodies move under gravity, forces, explosions, drag, kinematic moves and
 * teleports. A test sets up a body, advances the world in fixed steps of 0.02 s, then compares the
 * body's velocity and the object's transform with worked values. Impulses and velocity changes are
 * read back without a step in several tests, while continuous forces and MovePosition need one to
 * act. Gravity is switched off where it would disturb exact figures.
 */
#include "PhysicsTestSupport.h"

#include <functional>

namespace physics_test {
namespace {

class Rigidbodies : public PhysicsTest {
protected:
    // The box is 1 thick and centred at -0.5, so its top is at y = 0 and a ball of radius 0.5
    // rests at y = 0.5.
    BoxCollider& Floor() { return Box("Floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40)); }
};

TEST_F(Rigidbodies, FallsAndComesToRestOnTheFloorWithTheTransformFollowing) {
    Floor();
    SphereCollider& ball = Sphere("Ball", Vec3(0, 3, 0), 0.5f);
    Rigidbody& body = Dynamic(ball);
    Step(10);
    EXPECT_LT(ball.GetTransform().Position().y, 3.0f);
    EXPECT_LT(body.Velocity().y, -1.0f);
    Step(150);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(body.Velocity()), 0.0f, 0.05f);
    // Exact equality holds because this body is not interpolated: the transform has to carry the
    // simulated position itself.
    EXPECT_EQ(body.Position(), ball.GetTransform().Position());
}

struct ProjectileCase {
    const char* name;
    CollisionDetectionMode mode;
    bool stopsAtWall;
    Vec3 facing{0, 0, 1};  // the bullet's own rotation; a turn in both yaw and pitch once hid its sphere
};

class FastProjectile : public Rigidbodies, public ::testing::WithParamInterface<ProjectileCase> {};

// The wall fills only z 9.95 to 10.05. In discrete steps the bullet stands at 0, 8 and 16, never
// touching it, so only a swept test between positions can stop it.
TEST_P(FastProjectile, ContinuousDetectionKeepsItFromTunnellingThroughAThinWall) {
    Box("Wall", Vec3(0, 0, 10), Vec3(4, 4, 0.1f));
    SphereCollider& bullet = Sphere("Bullet", Vec3(0.0f), 0.05f);
    // The velocity below is set in world space, so this rotation changes the body's facing but not
    // its path.
    bullet.GetTransform().SetRotation(math::LookRotation(GetParam().facing));
    Rigidbody& body = Dynamic(bullet, 0.01f, false);
    body.SetCollisionDetectionMode(GetParam().mode);
    body.SetVelocity(Vec3(0, 0, 400));  // 8 units per step
    // Unhindered, ten steps would take the bullet to z = 80, so ending short of 10 means the wall
    // stopped it.
    Step(10);
    const float z = bullet.GetTransform().Position().z;
    if (GetParam().stopsAtWall) {
        EXPECT_LT(z, 10.0f);
        EXPECT_LT(body.Velocity().z, 400.0f);
    } else {
        EXPECT_GT(z, 10.0f) << "without continuous detection the wall is skipped (the fault the mode fixes)";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FastProjectile,
                         ::testing::Values(ProjectileCase{"Continuous", CollisionDetectionMode::Continuous, true},
                                           ProjectileCase{"ContinuousTurnedInYawAndPitch", CollisionDetectionMode::Continuous,
                                                          true, Vec3(0.1f, -0.1f, 1.0f)},
                                           ProjectileCase{"Discrete", CollisionDetectionMode::Discrete, false}),
                         CaseName());

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed;  // after one step, for 10 units on a 2 kg body
};

class ForceModes : public Rigidbodies, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityByTheirOwnRule) {
    Rigidbody& body = Dynamic(Box("Crate", Vec3(0.0f), Vec3(1.0f)), 2.0f, false);
    body.AddForce(Vec3(10, 0, 0), GetParam().mode);
    Step();
    EXPECT_NEAR(body.Velocity().x, GetParam().expectedSpeed, 1e-4f);
    // The position uses the speed already changed in this step. For Force that is 0.1 * 0.02 =
    // 0.002; moving with the old speed would give 0.
    EXPECT_NEAR(body.Position().x, GetParam().expectedSpeed * kStep, 1e-4f);
}

// Force and Impulse divide by the mass of 2, Force and Acceleration multiply by the step: 10 *
// 0.02 / 2 = 0.1, 10 * 0.02 = 0.2, 10 / 2 = 5, and VelocityChange adds 10 as it is.
INSTANTIATE_TEST_SUITE_P(Cases, ForceModes,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f * kStep / 2.0f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 10.0f * kStep},
                                           ForceCase{"Impulse", ForceMode::Impulse, 5.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
                         CaseName());

TEST_F(Rigidbodies, ForceAtAnOffsetPointAlsoTurnsTheBody) {
    Rigidbody& body = Dynamic(Box("Crate", Vec3(0.0f), Vec3(1.0f)), 1.0f, false);
    // The lever arm (0.5, 0, 0) crossed with the impulse (0, 0, 5) gives (0, -2.5, 0), hence the
    // negative y spin. Both velocities change at once, with no step.
    body.AddForceAtPosition(Vec3(0, 0, 5), Vec3(0.5f, 0, 0), ForceMode::Impulse);
    EXPECT_NEAR(body.Velocity().z, 5.0f, 1e-4f);
    EXPECT_LT(body.AngularVelocity().y, -1.0f);  // pushing +z at +x turns it about -y
    // Clears the spin from the push so that the next check sees the torque alone.
    body.SetAngularVelocity(Vec3(0.0f));
    body.AddRelativeTorque(Vec3(0, 1, 0), ForceMode::VelocityChange);
    EXPECT_NEAR(body.AngularVelocity().y, 1.0f, 1e-5f);
}

TEST_F(Rigidbodies, ExplosionPushesAwayFallingOffWithDistanceAndLiftsWithTheModifier) {
    auto crate = [&](const char* name, const Vec3& at) -> Rigidbody& {
        return Dynamic(Box(name, at, Vec3(1.0f)), 1.0f, false);
    };
    Rigidbody& near = crate("Near", Vec3(2, 0, 0));
    Rigidbody& far = crate("Far", Vec3(0, 0, -4));
    Rigidbody& outside = crate("Outside", Vec3(-9, 0, 0));
    // Falloff is linear in the distance to the nearest face: Near gets 10 * (1 - 1.5 / 6) = 7.5
    // and Far, with its face at 3.5, about 4.17. Outside starts at 8.5, beyond the radius of 6,
    // and gets nothing.
    for (Rigidbody* b : {&near, &far, &outside}) b->AddExplosionForce(10.0f, Vec3(0.0f), 6.0f, 0.0f, ForceMode::Impulse);
    EXPECT_GT(near.Velocity().x, 0.0f);
    EXPECT_LT(far.Velocity().z, 0.0f);
    EXPECT_GT(glm::length(near.Velocity()), glm::length(far.Velocity()));
    EXPECT_NEAR(glm::length(near.Velocity()), 10.0f * (1.0f - 1.5f / 6.0f), 1e-3f);  // nearest face 1.5 away
    EXPECT_EQ(outside.Velocity(), Vec3(0.0f));
    EXPECT_NEAR(near.Velocity().y, 0.0f, 1e-4f);

    Rigidbody& lifted = crate("Lifted", Vec3(0, 0, 3));
    // The crate is level with the blast, so its upward speed can come only from the modifier of 2.
    lifted.AddExplosionForce(10.0f, Vec3(0.0f), 6.0f, 2.0f, ForceMode::Impulse);
    EXPECT_GT(lifted.Velocity().y, 0.5f);
    EXPECT_GT(lifted.Velocity().z, 0.0f);
}

// Applies an explosion as a force every physics step.
class Blast : public Component {
    DORVANE_OBJECT(Blast, Component)

public:
    // Not owned, and used without a null check, so it must be set before the first physics step.
    Rigidbody* target = nullptr;
    // A radius of 0 means no falloff: the test below expects the full 20 on a crate 3 units away.
    void FixedUpdate() override { target->AddExplosionForce(20.0f, Vec3(0.0f), 0.0f, 0.0f, ForceMode::Force); }
};

TEST_F(Rigidbodies, ExplosionAsAContinuousForceBuildsSpeedStepByStep) {
    Rigidbody& body = Dynamic(Box("Crate", Vec3(3, 0, 0), Vec3(1.0f)), 2.0f, false);
    world.CreateObject("Bomb").AddComponent<Blast>()->target = &body;
    Step(5);
    // Each step adds 20 * 0.02 / 2 = 0.2, so five steps give 1.0. A Force lasts one step only,
    // which is why Blast applies it again each time.
    EXPECT_NEAR(body.Velocity().x, 5 * 20.0f * kStep / 2.0f, 1e-3f);
}

TEST_F(Rigidbodies, KinematicBodyIgnoresGravityAndForcesAndMovesByMovePosition) {
    Rigidbody& lift = Kinematic(Box("Lift", Vec3(0.0f), Vec3(2, 0.2f, 2)));
    lift.AddForce(Vec3(0, 100, 0), ForceMode::Impulse);
    Step(5);
    EXPECT_EQ(lift.GetTransform().Position(), Vec3(0.0f));
    lift.MovePosition(Vec3(0, 1, 0));
    EXPECT_EQ(lift.GetTransform().Position(), Vec3(0.0f)) << "the move happens in the step";
    Step();
    // One step covers the whole move, however far the target is from the old position.
    EXPECT_NEAR(lift.GetTransform().Position().y, 1.0f, 1e-5f);
}

TEST_F(Rigidbodies, KinematicPlatformCarriesWhatRestsOnItUpward) {
    Rigidbody& lift = Kinematic(Box("Lift", Vec3(0.0f), Vec3(4, 0.2f, 4)));
    // The lift's top is at 0.1 and the ball's underside at 0.11, so it settles over a small gap
    // before its rest height is taken.
    SphereCollider& ball = Sphere("Ball", Vec3(0, 0.61f, 0), 0.5f);
    Dynamic(ball);
    Step(20);
    const float rest = ball.GetTransform().Position().y;
    for (int i = 1; i <= 25; ++i) {
        // Targets are absolute heights, 0.04 apart, adding up to 1.0 after 25 steps. The check
        // asks for a rise of 0.8 to leave room for contact lag.
        lift.MovePosition(Vec3(0, 0.04f * static_cast<float>(i), 0));
        Step();
    }
    EXPECT_GT(ball.GetTransform().Position().y, rest + 0.8f);
}

TEST_F(Rigidbodies, SwitchingOffKinematicLetsARagdollBoneFall) {
    Floor();
    Rigidbody& bone = Kinematic(Sphere("Bone", Vec3(0, 2, 0), 0.2f));
    Step(10);
    EXPECT_EQ(bone.GetTransform().Position().y, 2.0f);
    bone.SetIsKinematic(false);
    Step(10);
    EXPECT_LT(bone.GetTransform().Position().y, 1.9f);
}

TEST_F(Rigidbodies, TeleportingTheTransformMovesTheBodyKeepingItsVelocity) {
    Rigidbody& body = Dynamic(Sphere("Ball", Vec3(0.0f), 0.5f), 1.0f, false);
    body.SetVelocity(Vec3(1, 0, 0));
    Step();
    // The first step brought x to 0.02 and this puts it back to 0. The next step adds 0.02 again,
    // so a lost teleport would show as 0.04.
    body.GetTransform().SetPosition(Vec3(0, 10, 0));
    Step();
    EXPECT_NEAR(body.Position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(body.Position().x, kStep, 1e-4f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
}

TEST_F(Rigidbodies, DragSlowsByItsPerStepFactor) {
    Rigidbody& body = Dynamic(Sphere("Ball", Vec3(0.0f), 0.5f), 1.0f, false);
    body.SetDrag(5.0f);
    body.SetVelocity(Vec3(10, 0, 0));
    Step(3);
    // Drag divides the speed by 1 + 0.02 * 5 = 1.1 each step, so 10 becomes about 7.513 after
    // three. Multiplying by 1 - 0.1 instead would give 7.29 and fail.
    const float factor = 1.0f / (1.0f + kStep * 5.0f);
    EXPECT_NEAR(body.Velocity().x, 10.0f * factor * factor * factor, 1e-3f);
}

TEST_F(Rigidbodies, ChildBodyUnderAMovingParentKeepsItsOwnPose) {
    Floor();
    SphereCollider& parentShape = Sphere("Cart", Vec3(0, 1, 0), 0.5f);
    Dynamic(parentShape);
    SceneObject& child = world.CreateObject("Load", &parentShape.GetObject());
    child.GetTransform().SetLocalPosition(Vec3(3, 0, 0));
    child.AddComponent<SphereCollider>()->SetRadius(0.5f);
    // Its own body keeps the child's collider from becoming part of the parent's compound shape.
    child.AddComponent<Rigidbody>();
    Step(100);
    // Both fall on their own and rest on the floor; the parent's writes do not drag the child.
    EXPECT_NEAR(parentShape.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(child.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(child.GetTransform().Position().x, 3.0f, 0.02f);
}

TEST_F(Rigidbodies, InterpolatedBodyMovesBetweenStepsEveryFrame) {
    Rigidbody& body = Dynamic(Sphere("Ball", Vec3(0.0f), 0.5f), 1.0f, false);
    body.SetInterpolation(RigidbodyInterpolation::Interpolate);
    body.SetVelocity(Vec3(10, 0, 0));
    std::vector<float> xs;
    for (int frame = 0; frame < 12; ++frame) {
        // Four frames make up one step, so twelve frames cover about three. Without interpolation
        // the transform would change only on steps, far too seldom for more than 8 distinct
        // positions.
        world.Frame(kStep / 4.0f);
        xs.push_back(body.GetTransform().Position().x);
    }
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]);
    int distinct = 1;
    for (std::size_t i = 1; i < xs.size(); ++i) distinct += xs[i] > xs[i - 1] + 1e-6f ? 1 : 0;
    EXPECT_GT(distinct, 8) << "frames between steps should move the transform too";
    EXPECT_LE(xs.back(), body.Position().x + 1e-5f) << "interpolation trails the simulation";
}

TEST_F(Rigidbodies, SleepAndWakeUp) {
    Floor();
    Rigidbody& body = Dynamic(Box("Crate", Vec3(0, 0.5f, 0), Vec3(1.0f)));
    Step(5);
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    body.WakeUp();
    EXPECT_FALSE(body.IsSleeping());
    body.AddForce(Vec3(0, 0, 1), ForceMode::VelocityChange);
    EXPECT_FALSE(body.IsSleeping());
}

TEST_F(Rigidbodies, MassIsSpreadOverCollidersAndSetsTheCentreOfMass) {
    SceneObject& dumbbell = Object("Dumbbell", Vec3(0.0f));
    for (float x : {-1.0f, 3.0f}) {
        SceneObject& end = world.CreateObject("End", &dumbbell);
        end.GetTransform().SetLocalPosition(Vec3(x, 0, 0));
        end.AddComponent<BoxCollider>();
    }
    Rigidbody& body = *dumbbell.AddComponent<Rigidbody>();
    // Without gravity the body stays at y = 0, so the push at (1, 0, 0) still passes through its
    // centre after the step.
    body.SetUseGravity(false);
    Step();
    // Two equal boxes at -1 and 3 share the mass evenly: (-1 + 3) / 2 = 1.
    EXPECT_NEAR(body.WorldCenterOfMass().x, 1.0f, 1e-4f);
    body.AddForceAtPosition(Vec3(0, 0, 1), Vec3(1, 0, 0), ForceMode::Impulse);
    EXPECT_NEAR(glm::length(body.AngularVelocity()), 0.0f, 1e-5f) << "a push through the centre does not turn it";
}

}  // namespace
}  // namespace physics_test
