/*
 * Drives a character controller through small scenes and checks where its feet end up, whether it
 * counts as grounded and which surfaces it reports. The fixture lays a floor and stands a player
 * just above it, then each test adds its own obstacles. Movement goes through Walk, or through
 * direct Move and SimpleMove calls where a test needs one exact displacement or gravity. Most
 * tests first walk a couple of frames at zero velocity, so that the player rests on the floor
 * before the part being measured.
 */
#include "PhysicsTestSupport.h"

#include "engine/physics/CharacterController.h"

namespace physics_test {
namespace {

// Counting entries, rather than setting a flag, lets a test tell a single entry from one repeated
// on every step inside the zone.
class EnterCounter : public Component {
    DORVANE_OBJECT(EnterCounter, Component)

public:
    int enters = 0;
    Collider* last = nullptr;
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        last = &other;
    }
};

class Controllers : public PhysicsTest {
protected:
    Controllers() {
        // Centred at -0.5 and 1 thick, the floor has its top at height 0, so Feet().y reads
        // directly as height above the floor.
        Box("Floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
        SceneObject& o = Object("Player", Vec3(0, 0.1f, 0));
        cc = o.AddComponent<CharacterController>();
        cc->SetCenter(Vec3(0, 1, 0));  // feet at the object's position
    }
    // Walks `velocity` for `frames` frames with a small downward pull, as gameplay does.
    void Walk(const Vec3& velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            // velocity.y is ignored. The pull is a fixed 0.05 per frame, not scaled by kStep, and
            // keeps pressing the capsule onto the floor while it walks on the level.
            cc->Move(Vec3(velocity.x, 0, velocity.z) * kStep + Vec3(0, -0.05f, 0));
            Step();
        }
    }
    Vec3 Feet() const { return cc->GetTransform().Position(); }

    CharacterController* cc = nullptr;
};

TEST_F(Controllers, SettlesOntoTheFloorAndStaysGrounded) {
    Walk(Vec3(0.0f), 5);
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_TRUE(HasFlag(cc->Flags(), CollisionFlags::Below));
    // The resting height is measured, not assumed, so the walk below is compared with where the
    // player really settled.
    const float y = Feet().y;
    EXPECT_GE(y, 0.0f);
    EXPECT_LT(y, 0.1f);  // within the skin width
    Walk(Vec3(3, 0, 0), 20);
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(Feet().y, y, 1e-3f);
    EXPECT_NEAR(Feet().x, 3.0f * 20 * kStep, 0.01f);
    EXPECT_NEAR(cc->Velocity().x, 3.0f, 0.05f);
}

TEST_F(Controllers, SlidesAlongAWallInsteadOfStopping) {
    Box("Wall", Vec3(0, 1, 2), Vec3(20, 2, 0.2f));
    Walk(Vec3(0.0f), 2);
    Walk(Vec3(2, 0, 2), 60);  // diagonally into the wall
    // The wall is 0.2 thick around z = 2, so its near face is at 1.9. Less the capsule's radius of
    // 0.5, the centre may reach 1.4, plus 0.01 of tolerance.
    EXPECT_LT(Feet().z, 1.9f - 0.5f + 0.01f) << "went through the wall";
    EXPECT_GT(Feet().z, 1.2f) << "should press against the wall";
    EXPECT_GT(Feet().x, 1.5f) << "should keep sliding along the wall";
    EXPECT_TRUE(HasFlag(cc->Flags(), CollisionFlags::Sides));
    EXPECT_TRUE(cc->IsGrounded());
}

struct StepCase {
    const char* name;
    float height;
    bool climbs;
};

class ControllerSteps : public Controllers, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ControllerSteps, ClimbsOnlyStepsWithinTheStepOffset) {
    const float h = GetParam().height;
    // Centring the box at half its height rests it on the floor with its top at h. Its front face
    // is at z = 3 - 1 = 2.
    Box("Step", Vec3(0, h * 0.5f, 3), Vec3(4, h, 2));
    Walk(Vec3(0.0f), 2);
    // At 0.02 seconds a step, 50 frames at 3 units per second cover 3 units, enough to stand on
    // the middle of the step if it can be climbed.
    Walk(Vec3(0, 0, 3), 50);
    if (GetParam().climbs) {
        EXPECT_GT(Feet().z, 2.5f);
        EXPECT_NEAR(Feet().y, h, 0.1f);
        EXPECT_TRUE(cc->IsGrounded());
    } else {
        EXPECT_LT(Feet().z, 2.0f - 0.5f + 0.01f);
        EXPECT_LT(Feet().y, 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ControllerSteps,
                         ::testing::Values(StepCase{"Low", 0.2f, true}, StepCase{"AtTheOffset", 0.28f, true},
                                           StepCase{"TooHigh", 0.5f, false}),
                         CaseName());

TEST_F(Controllers, RefusesARampSteeperThanTheSlopeLimit) {
    auto ramp = [&](const char* name, float degrees, float x) {
        BoxCollider& r = Box(name, Vec3(x, 0, 3), Vec3(2, 0.2f, 6));
        // The negative pitch lifts the far end. The box is centred at floor height, so its near
        // half sinks below the floor and the slope emerges just before z = 3.
        r.GetTransform().SetRotation(math::Euler(Vec3(-degrees, 0, 0)));
    };
    ramp("Gentle", 20.0f, -3.0f);
    ramp("Steep", 60.0f, 3.0f);
    cc->GetTransform().SetPosition(Vec3(-3, 0.1f, 0));
    Walk(Vec3(0.0f), 2);
    Walk(Vec3(0, 0, 3), 80);
    EXPECT_GT(Feet().y, 0.5f) << "walks up the gentle ramp";
    cc->GetTransform().SetPosition(Vec3(3, 0.1f, 0));  // a teleport
    Walk(Vec3(0.0f), 2);
    // The teleport has to hold: the settling moves must carry on from the new place and not pull
    // the player back to the first ramp.
    EXPECT_NEAR(Feet().x, 3.0f, 1e-3f);
    Walk(Vec3(0, 0, 3), 80);
    EXPECT_LT(Feet().y, 0.4f) << "the steep ramp acts as a wall";
    EXPECT_GT(Feet().z, 1.5f) << "but it is reached";
}

TEST_F(Controllers, ReportsEachSurfaceItHitsAndSurvivesAHandlerDestroyingIt) {
    BoxCollider& wall = Box("Wall", Vec3(0, 1, 1.5f), Vec3(4, 2, 0.2f));
    Walk(Vec3(0.0f), 2);
    std::vector<std::string> hits;
    auto token = cc->OnControllerColliderHit.Subscribe([&](const ControllerColliderHit& hit) {
        // The name is copied before the wall is destroyed below, so the list stays valid once the
        // object is gone.
        hits.push_back(hit.object->Name());
        if (hit.collider == &wall) {
            EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
            EXPECT_EQ(hit.controller, cc);
            // This destroys the wall while Move is still running, so the rest of that move has to
            // cope without it.
            world.DestroyImmediate(hit.collider->GetObject());
        }
    });
    // The wall's near face is at z = 1.4, so this one move of 2 units meets the floor and the wall
    // in the same call.
    cc->Move(Vec3(0, -0.05f, 2.0f));
    EXPECT_NE(std::find(hits.begin(), hits.end(), "Wall"), hits.end());
    EXPECT_NE(std::find(hits.begin(), hits.end(), "Floor"), hits.end());
    hits.clear();
    cc->Move(Vec3(0, -0.05f, 2.0f));
    EXPECT_EQ(std::find(hits.begin(), hits.end(), "Wall"), hits.end());
    EXPECT_GT(Feet().z, 2.0f) << "the wall is gone";
}

TEST_F(Controllers, DisabledControllerDoesNotMoveOrBlock) {
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move(Vec3(1, 0, 0)), CollisionFlags::None);
    EXPECT_NEAR(Feet().x, 0.0f, 1e-6f);
    // The ray passes through the player at height 1, so an empty result means the disabled
    // controller is absent from queries too.
    EXPECT_FALSE(physics.RaycastSingle(Vec3(-5, 1, 0), Vec3(1, 0, 0), 10.0f, kAllLayers).has_value());
    cc->SetEnabled(true);
    const auto hit = physics.RaycastSingle(Vec3(-5, 1, 0), Vec3(1, 0, 0), 10.0f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, cc);
}

TEST_F(Controllers, TriggersReportTheController) {
    BoxCollider& zone = Box("Zone", Vec3(0, 1, 3), Vec3(2.0f));
    zone.SetIsTrigger(true);
    auto* counter = zone.GetObject().AddComponent<EnterCounter>();
    Walk(Vec3(0, 0, 3), 50);
    EXPECT_EQ(counter->enters, 1);
    EXPECT_EQ(counter->last, cc);
}

TEST_F(Controllers, SimpleMoveFallsUnderGravityAndLands) {
    cc->GetTransform().SetPosition(Vec3(0, 2, 0));
    for (int i = 0; i < 10; ++i) {
        // SimpleMove takes a speed, not a displacement: 70 calls at 1 unit per second end near x =
        // 70 * kStep.
        cc->SimpleMove(Vec3(1, 0, 0));
        Step();
    }
    EXPECT_LT(Feet().y, 2.0f);
    EXPECT_FALSE(cc->IsGrounded());
    for (int i = 0; i < 60; ++i) {
        cc->SimpleMove(Vec3(1, 0, 0));
        Step();
    }
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_LT(Feet().y, 0.1f);
    EXPECT_NEAR(Feet().x, 70 * kStep, 0.05f);
}

TEST_F(Controllers, PushesOutOfAnOverlapBeforeMoving) {
    // The crate spans x from -0.2 to 0.8 and so covers the player at 0. Pushed out to the left,
    // the centre must pass -0.2 - 0.5 = -0.7, give or take 0.02.
    Box("Crate", Vec3(0.3f, 1, 0), Vec3(1.0f));  // dropped into the capsule's side
    // The move has no sideways part, so a change in x can come only from resolving the overlap.
    cc->Move(Vec3(0, -0.01f, 0));
    EXPECT_LT(Feet().x, 0.3f - 0.5f - 0.5f + 0.02f);
}

}  // namespace
}  // namespace physics_test
