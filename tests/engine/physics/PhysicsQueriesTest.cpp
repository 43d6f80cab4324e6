/*
 * Checks ray casts, sphere casts and overlap tests against colliders built inside each test.
 * PhysicsQueries adds a lane of boxes to the shared world, and the ray parameter cases run over
 * that same lane. Apart from the check that follows a moved door, queries run with no physics step
 * after the objects are made, so new colliders must be visible at once. Expected distances run to
 * a collider's surface, not its centre.
 */
#include "PhysicsTestSupport.h"

#include "engine/base/Log.h"
#include "engine/physics/MeshCollider.h"

#include <optional>

namespace physics_test {
namespace {

class PhysicsQueries : public PhysicsTest {
protected:
    // Three unit boxes along +z at 5, 10 and 15 on layers 8, 9 and 0, made out of order.
    void MakeLane() {
        // Creation order differs from distance order, so hits returned in the order the boxes were
        // added would fail the sorting checks.
        far = &Box("Far", Vec3(0, 0, 15), Vec3(1.0f), 0);
        nearest = &Box("Near", Vec3(0, 0, 5), Vec3(1.0f), 8);
        middle = &Box("Middle", Vec3(0, 0, 10), Vec3(1.0f), 9);
        nearest->GetObject().SetTag("Crate");
    }
    BoxCollider* nearest = nullptr;
    BoxCollider* middle = nullptr;
    BoxCollider* far = nullptr;
};

// The name also becomes the test's suffix through CaseName, so it must be unique in the suite and
// hold only letters, digits or underscores.
struct RayCase {
    const char* name;
    std::uint32_t mask;
    float maxDistance;
    const char* expected;  // name of the object hit, or null for no hit
    float distance;
};

class PhysicsRaycastMask : public PhysicsQueries, public ::testing::WithParamInterface<RayCase> {};

TEST_P(PhysicsRaycastMask, HitsTheNearestColliderOnAllowedLayers) {
    const RayCase& c = GetParam();
    MakeLane();
    // The direction has length 2 but distances are expected in world units, so the near box must
    // give 4.5, not 2.25. The origin is off centre by 0.2 and 0.1, still inside the boxes' half
    // width of 0.5.
    const std::optional<RaycastHit> hit = physics.RaycastSingle(Vec3(0.2f, 0.1f, 0), Vec3(0, 0, 2), c.maxDistance, c.mask);
    if (!c.expected) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->Name(), c.expected);
    EXPECT_EQ(hit->collider->Name(), c.expected);
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.x, 0.2f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
}

// Each box is 1 deep, so its front face lies 0.5 before its centre: 5 - 0.5 = 4.5, then 9.5 and
// 14.5. TooShort ends at 4, before the first face.
INSTANTIATE_TEST_SUITE_P(Cases, PhysicsRaycastMask,
                         ::testing::Values(RayCase{"AllLayers", kAllLayers, 100.0f, "Near", 4.5f},
                                           RayCase{"SkipsLayer8", kAllLayers & ~LayerBit(8), 100.0f, "Middle", 9.5f},
                                           RayCase{"OnlyLayer0", LayerBit(0), kInfiniteDistance, "Far", 14.5f},
                                           RayCase{"NoLayers", 0u, 100.0f, nullptr, 0.0f},
                                           RayCase{"TooShort", kAllLayers, 4.0f, nullptr, 0.0f}),
                         CaseName());

TEST_F(PhysicsQueries, HitReportsTagAndLayer) {
    MakeLane();
    const auto hit = physics.RaycastSingle(Vec3(0.0f), Vec3(0, 0, 1), 100.0f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Tag(), "Crate");
    EXPECT_EQ(hit->Layer(), 8);
}

TEST_F(PhysicsQueries, TriggersAreHitOnlyWhenAsked) {
    MakeLane();
    // The zone's front face is at 1.5, ahead of the near box at 4.5, so the name returned shows
    // whether the trigger counted.
    Box("Zone", Vec3(0, 0, 2), Vec3(1.0f)).SetIsTrigger(true);
    auto name = [&](QueryTriggers t) {
        auto hit = physics.RaycastSingle(Vec3(0.0f), Vec3(0, 0, 1), 100.0f, kAllLayers, t);
        return hit ? hit->object->Name() : std::string("none");
    };
    EXPECT_EQ(name(QueryTriggers::Collide), "Zone");
    EXPECT_EQ(name(QueryTriggers::Ignore), "Near");
    EXPECT_EQ(name(QueryTriggers::UseGlobal), "Zone");
    // UseGlobal found the zone before this call, so the world's setting starts switched on.
    physics.SetQueriesHitTriggers(false);
    EXPECT_EQ(name(QueryTriggers::UseGlobal), "Near");
}

TEST_F(PhysicsQueries, RaycastAllListsEachColliderOnceNearestFirst) {
    MakeLane();
    std::vector<RaycastHit> hits;
    ASSERT_EQ(physics.RaycastAll(Vec3(0.0f), Vec3(0, 0, 1), 100.0f, kAllLayers, hits), 3u);
    EXPECT_EQ(hits[0].object->Name(), "Near");
    EXPECT_EQ(hits[1].object->Name(), "Middle");
    EXPECT_EQ(hits[2].object->Name(), "Far");
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_LT(hits[1].distance, hits[2].distance);
    // A mask leaves the others out; the vector is refilled, not appended to.
    EXPECT_EQ(physics.RaycastAll(Vec3(0.0f), Vec3(0, 0, 1), 100.0f, LayerBit(9), hits), 1u);
    EXPECT_EQ(hits[0].object->Name(), "Middle");
}

TEST_F(PhysicsQueries, RayStartingInsideAColliderDoesNotHitIt) {
    MakeLane();
    // The origin is the centre of the near box. Its far face at 5.5 must not count as a hit
    // either.
    const auto hit = physics.RaycastSingle(Vec3(0, 0, 5), Vec3(0, 0, 1), 100.0f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "Middle");
}

TEST_F(PhysicsQueries, RayNamesTheChildColliderOfACompoundBody) {
    SceneObject& cart = Object("Cart", Vec3(0, 0, 5));
    SceneObject& front = world.CreateObject("Front", &cart);
    front.GetTransform().SetLocalPosition(Vec3(-2, 0, 0));
    front.AddComponent<BoxCollider>();
    SceneObject& back = world.CreateObject("Back", &cart);
    back.GetTransform().SetLocalPosition(Vec3(2, 0, 0));
    back.AddComponent<BoxCollider>();
    // The body is added after the children's colliders, so it must take in shapes that already
    // exist below it. A hit then names the child as object and the parent's body as rigidbody.
    auto* body = cart.AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    for (float x : {-2.0f, 2.0f}) {
        const auto hit = physics.RaycastSingle(Vec3(x, 0, 0), Vec3(0, 0, 1), 100.0f, kAllLayers);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object->Name(), x < 0 ? "Front" : "Back");
        EXPECT_EQ(hit->rigidbody, body);
    }
}

TEST_F(PhysicsQueries, SphereCastTouchesWhatARayWouldMiss) {
    // The post spans x 0.6 to 1.0, so a ray at x = 0 passes it, radius 0.7 overlaps it by 0.1 and
    // radius 0.3 falls short. The sphere touches the edge at z 4.8 when its centre is near 4.44,
    // as sqrt(0.49 - 0.36) is about 0.36.
    Box("Post", Vec3(0.8f, 0, 5), Vec3(0.4f));
    EXPECT_FALSE(physics.RaycastSingle(Vec3(0.0f), Vec3(0, 0, 1), 20.0f, kAllLayers));
    const auto hit = physics.SphereCastSingle(Vec3(0.0f), 0.7f, Vec3(0, 0, 1), 20.0f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "Post");
    EXPECT_GT(hit->distance, 4.0f);
    EXPECT_LT(hit->distance, 5.0f);
    EXPECT_FALSE(physics.SphereCastSingle(Vec3(0.0f), 0.3f, Vec3(0, 0, 1), 20.0f, kAllLayers));
    EXPECT_FALSE(physics.SphereCastSingle(Vec3(0.0f), 0.7f, Vec3(0, 0, 1), 20.0f, LayerBit(3)));
}

TEST_F(PhysicsQueries, SphereCastAllIsSortedAndSkipsWhatItStartsIn) {
    MakeLane();
    // This box reaches from -1 to 1 and encloses the starting sphere, so the count stays at three.
    Box("Around", Vec3(0.0f), Vec3(2.0f));
    std::vector<RaycastHit> hits;
    ASSERT_EQ(physics.SphereCastAll(Vec3(0.0f), 0.25f, Vec3(0, 0, 1), 100.0f, kAllLayers, hits), 3u);
    EXPECT_EQ(hits[0].object->Name(), "Near");
    EXPECT_EQ(hits[2].object->Name(), "Far");
}

TEST_F(PhysicsQueries, OverlapSphereFillsASmallBufferWithoutRepeats) {
    // The farthest crate faces are at x = 2.25 either way, inside the radius of 3. Only the last
    // crate is on layer 7, so masking that layer out leaves four.
    for (int i = 0; i < 5; ++i) Box("Crate" + std::to_string(i), Vec3(static_cast<float>(i) - 2.0f, 0, 0), Vec3(0.5f), i == 4 ? 7 : 0);
    Box("Distant", Vec3(0, 0, 20), Vec3(0.5f));
    Collider* buffer[8] = {};
    // The result is the number written, capped by the buffer size, not the number that overlap:
    // three here although five match.
    EXPECT_EQ(physics.OverlapSphere(Vec3(0.0f), 3.0f, kAllLayers, buffer, 3), 3u);
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) EXPECT_NE(buffer[i], buffer[j]);
    EXPECT_EQ(physics.OverlapSphere(Vec3(0.0f), 3.0f, kAllLayers, buffer, 8), 5u);
    EXPECT_EQ(physics.OverlapSphere(Vec3(0.0f), 3.0f, ~LayerBit(7), buffer, 8), 4u);
    EXPECT_EQ(physics.OverlapSphere(Vec3(0.0f), 3.0f, kAllLayers, buffer, 0), 0u);
    // The distant box's front face is at 19.75. This sphere reaches 20 and touches it; the next
    // reaches only 17.5.
    EXPECT_TRUE(physics.CheckSphere(Vec3(0, 0, 19.5f), 0.5f, kAllLayers));
    EXPECT_FALSE(physics.CheckSphere(Vec3(0, 0, 17.0f), 0.5f, kAllLayers));
}

TEST_F(PhysicsQueries, MovedStaticColliderIsFoundWhereItWentAfterTheStep) {
    BoxCollider& door = Box("Door", Vec3(0, 0, 5), Vec3(1.0f));
    EXPECT_TRUE(physics.RaycastSingle(Vec3(0.0f), Vec3(0, 0, 1), 20.0f, kAllLayers));
    door.GetTransform().SetPosition(Vec3(5, 0, 5));
    // The step carries a transform set by hand over to a collider that has no body. Disabling the
    // collider below must work without one.
    Step();
    EXPECT_FALSE(physics.RaycastSingle(Vec3(0.0f), Vec3(0, 0, 1), 20.0f, kAllLayers));
    EXPECT_TRUE(physics.RaycastSingle(Vec3(5, 0, 0), Vec3(0, 0, 1), 20.0f, kAllLayers));
    door.SetEnabled(false);
    EXPECT_FALSE(physics.RaycastSingle(Vec3(5, 0, 0), Vec3(0, 0, 1), 20.0f, kAllLayers));
}

TEST_F(PhysicsQueries, MeshFloorIsHitFromAboveOnly) {
    SceneObject& ground = Object("Ground", Vec3(0.0f));
    ground.AddComponent<MeshCollider>()->SetPrimitive(PrimitiveMesh::Plane);
    const auto down = physics.RaycastSingle(Vec3(1, 5, 1), Vec3(0, -1, 0), 20.0f, kAllLayers);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->distance, 5.0f, 1e-3f);
    EXPECT_NEAR(down->normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(physics.RaycastSingle(Vec3(1, -5, 1), Vec3(0, 1, 0), 20.0f, kAllLayers));
}

TEST_F(PhysicsQueries, MeshWithABadIndexIsLeftOutWithAnErrorNamingIt) {
    LogCapture capture;
    SceneObject& room = Object("Room", Vec3(0.0f));
    SceneObject& wall = world.CreateObject("Wall", &room);
    // Three vertices allow indices 0 to 2, so 7 is out of range. The error must give its place in
    // the index array, [2], and the object's path from its root.
    wall.AddComponent<MeshCollider>()->SetMesh({{-1, -1, 2}, {1, -1, 2}, {0, 1, 2}}, {0, 1, 7});
    EXPECT_FALSE(physics.RaycastSingle(Vec3(0.0f), Vec3(0, 0, 1), 20.0f, kAllLayers));
    EXPECT_TRUE(capture.Contains("Room/Wall", LogLevel::Error));
    EXPECT_TRUE(capture.Contains("MeshCollider.m_Triangles[2]", LogLevel::Error));
}

TEST_F(PhysicsQueries, DegenerateArgumentsFindNothing) {
    MakeLane();
    Collider* buffer[2];
    EXPECT_FALSE(physics.RaycastSingle(Vec3(0.0f), Vec3(0.0f), 100.0f, kAllLayers));
    EXPECT_FALSE(physics.RaycastSingle(Vec3(0.0f), Vec3(0, 0, 1), -1.0f, kAllLayers));
    EXPECT_FALSE(physics.SphereCastSingle(Vec3(0.0f), 0.0f, Vec3(0, 0, 1), 100.0f, kAllLayers));
    // The centre lies in the near box, so the zero has to come from the bad argument and not from
    // an empty spot.
    EXPECT_EQ(physics.OverlapSphere(Vec3(0, 0, 5), -1.0f, kAllLayers, buffer, 2), 0u);
    EXPECT_EQ(physics.OverlapSphere(Vec3(0, 0, 5), 1.0f, kAllLayers, nullptr, 2), 0u);
}

}  // namespace
}  // namespace physics_test
