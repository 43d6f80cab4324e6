/*
 * Tests a NavWorld holding several posed meshes at once. Position queries pick the nearest enabled
 * surface, while paths and rays stay on the surface under their start. Obstacles and area costs
 * are set once on the world and reach the meshes it holds, with OnMeshCarved reporting which ones
 * were rebuilt.
 */
#include "engine/nav/NavWorld.h"

#include "tests/engine/nav/NavScenes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::NavMeshId;
using engine::NavPathStatus;
using engine::NavWorld;
using engine::Vec3;
using navtest::Bake;
using navtest::Floor;

// Bakes around the origin and then poses the result, so a default floor is walkable to about 2.5 m
// from the given position.
engine::NavMesh FloorAt(const Vec3& position, float halfSize = 3.0f) {
    engine::NavMesh mesh = Bake(Floor(halfSize));
    mesh.SetPose(position, 0.0f);
    return mesh;
}

TEST(NavWorldQueries, OnlyEnabledSurfacesAnswerAndTheNearestWins) {
    NavWorld world;
    NavMeshId low = world.AddMesh(FloorAt(Vec3(0, 0, 0)));
    NavMeshId high = world.AddMesh(FloorAt(Vec3(0, 2, 0)), false);

    NavMeshId on;
    // The probe is 1.8 above the low floor and 0.2 below the high one. Both are in reach, so the
    // enabled flag and then the distance decide.
    auto hit = world.SamplePosition(Vec3(0, 1.8f, 0), 2.5f, engine::kNavAllAreas, &on);
    ASSERT_TRUE(hit);
    EXPECT_EQ(on, low);  // the upper floor is switched off
    world.SetMeshEnabled(high, true);
    hit = world.SamplePosition(Vec3(0, 1.8f, 0), 2.5f, engine::kNavAllAreas, &on);
    ASSERT_TRUE(hit);
    EXPECT_EQ(on, high);
    EXPECT_NEAR(hit->position.y, 2.0f, 0.15f);

    EXPECT_EQ(world.FindMesh(Vec3(0, 0, 0)), low);
    EXPECT_FALSE(world.FindMesh(Vec3(0, 0, 20)));
    world.RemoveMesh(low);
    EXPECT_FALSE(world.HasMesh(low));
    // The upper floor is still enabled but 2 m away, beyond the 0.5 radius.
    EXPECT_FALSE(world.SamplePosition(Vec3(0, 0, 0), 0.5f));
}

TEST(NavWorldQueries, PathsStayOnTheSurfaceUnderTheStart) {
    NavWorld world;
    world.AddMesh(FloorAt(Vec3(0, 0, 0)));
    world.AddMesh(FloorAt(Vec3(20, 0, 0)));
    EXPECT_TRUE(world.HasCompletePath(Vec3(-2, 0, 0), Vec3(2, 0, 1)));
    engine::NavPath across = world.CalculatePath(Vec3(0, 0, 0), Vec3(20, 0, 0));
    EXPECT_EQ(across.status, NavPathStatus::Partial);  // separate surfaces are not linked
    // x = 10 is 7 m from either floor, so there is no surface to start on. The ray below reports a
    // hit for the same reason.
    EXPECT_EQ(world.CalculatePath(Vec3(10, 0, 0), Vec3(0, 0, 0)).status, NavPathStatus::Invalid);
    EXPECT_TRUE(world.Raycast(Vec3(10, 0, 0), Vec3(0, 0, 0)).hit);
    EXPECT_FALSE(world.Raycast(Vec3(20, 0, 0), Vec3(21, 0, 1)).hit);
}

TEST(NavWorldObstacles, CarveEverySurfaceIncludingLaterOnesAndReportTheChange) {
    NavWorld world;
    NavMeshId first = world.AddMesh(FloorAt(Vec3(0, 0, 0)));
    std::vector<NavMeshId> carved;
    engine::Subscription listening = world.OnMeshCarved.Subscribe([&](NavMeshId id) { carved.push_back(id); });

    engine::NavObstacleId box = world.AddObstacle(Vec3(1, 0.5f, 0), Vec3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(carved, std::vector<NavMeshId>{first});
    EXPECT_FALSE(world.SamplePosition(Vec3(1, 0, 0), 0.2f));

    // A surface added afterwards (moved under the box) is carved too.
    engine::NavMesh later = Bake(Floor(3.0f));
    later.SetPose(Vec3(0, 3, 0), 0.0f);
    NavMeshId second = world.AddMesh(std::move(later));
    // The box now spans y = 3 to 4. That carves the upper floor and leaves 3 m of headroom over
    // the lower one, whose hole closes.
    world.MoveObstacle(box, Vec3(1, 3.5f, 0), Vec3(0.5f, 0.5f, 0.5f), 0.0f);
    EXPECT_TRUE(world.SamplePosition(Vec3(1, 0, 0), 0.2f));
    EXPECT_FALSE(world.SamplePosition(Vec3(1, 3, 0), 0.2f));

    // Drops the reports from adding and moving, so only the disable is counted.
    carved.clear();
    world.SetObstacleEnabled(box, false);
    EXPECT_EQ(carved, std::vector<NavMeshId>{second});  // the lower floor had nothing to rebuild
    EXPECT_TRUE(world.SamplePosition(Vec3(1, 3, 0), 0.2f));
    EXPECT_TRUE(world.RemoveObstacle(box));
    EXPECT_FALSE(world.IsObstacleEnabled(box));
}

TEST(NavWorldObstacles, AreaCostsSteerPathsOnEverySurface) {
    engine::NavGeometry g;
    // A strip of area 2 across the straight way from -x to +x, and a bypass lane of area 0 beside it.
    g.AddQuad(Vec3(-3.5f, 0, 0), engine::Vec2(2.5f, 2), 0);
    g.AddQuad(Vec3(0, 0, 0), engine::Vec2(1, 2), 2);
    g.AddQuad(Vec3(3.5f, 0, 0), engine::Vec2(2.5f, 2), 0);
    g.AddQuad(Vec3(0, 0, 3.5f), engine::Vec2(6, 1.5f), 0);
    NavWorld world;
    world.AddMesh(Bake(g));
    const Vec3 from(-4, 0, 0), to(4, 0, 0);
    // All the pieces touch, so with no cost set the path runs straight through the strip.
    EXPECT_NEAR(world.CalculatePath(from, to).Length(), 8.0f, 0.1f);
    world.SetAreaCost(2, 20.0f);
    engine::NavPath detour = world.CalculatePath(from, to);
    // Straight through would cost about 6 + 2 * 20 = 46. Going round the strip's corners at z = 2
    // is about 3.6 + 2 + 3.6 = 9.2 m.
    EXPECT_GT(detour.Length(), 9.0f);  // round by the bypass
    for (const Vec3& corner : detour.corners) {
        // Corners level with the strip must lie in the bypass, which starts at z = 2; 1.9 leaves a
        // little slack.
        if (std::fabs(corner.x) < 1.0f) {
            EXPECT_GT(corner.z, 1.9f);
        }
    }
    EXPECT_EQ(world.AreaCost(2), 20.0f);
}

}  // namespace
