/*
 * Exercises a single NavMesh from baking through to queries. Most tests bake a small floor and
 * then probe it with positions, paths or rays whose answers follow from the floor's size and the
 * agent radius. Failed bakes must name the fault and leave an earlier mesh usable. Obstacles are
 * added to a baked mesh, and the tests query straight after each change, with no update call in
 * between. Distances are compared with some slack because the walkable edge falls only roughly one
 * radius inside the geometry.
 */
#include "engine/nav/NavMesh.h"

#include "tests/engine/nav/NavScenes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::NavBuildSettings;
using engine::NavGeometry;
using engine::NavMesh;
using engine::NavPathStatus;
using engine::Vec2;
using engine::Vec3;
using navtest::Bake;
using navtest::Floor;
using navtest::FloorWithIsland;

// ---- baking -----------------------------------------------------------------------------------------------

TEST(NavMeshBake, FloorBecomesWalkableInsideTheAgentRadius) {
    NavMesh mesh = Bake(Floor(10.0f));
    ASSERT_TRUE(mesh.IsBaked());
    EXPECT_GT(mesh.PolygonCount(), 0);
    // Walkable space stops one agent radius (0.5) short of the floor's edge.
    EXPECT_TRUE(mesh.SamplePosition(Vec3(9.3f, 0.0f, 0.0f), 0.15f));
    // The point lies on the floor, but a 0.15 reach gets back only to x = 9.8, still beyond the
    // walkable limit near 9.5.
    EXPECT_FALSE(mesh.SamplePosition(Vec3(9.95f, 0.0f, 0.0f), 0.15f));
}

TEST(NavMeshBake, SlopesSteeperThanTheLimitAndUnwalkableAreasStayOut) {
    NavGeometry g = Floor(5.0f);
    // A 60 degree ramp beside the floor, and a flat pad tagged as not walkable.
    g.AddTriangle(Vec3(6, 0, -2), Vec3(6, 0, 2), Vec3(9, 5.2f, 2));
    // The ramp rises 5.2 over a run of 3, and atan(5.2 / 3) is about 60 degrees.
    g.AddTriangle(Vec3(6, 0, -2), Vec3(9, 5.2f, 2), Vec3(9, 5.2f, -2));
    g.AddQuad(Vec3(-12, 0, 0), Vec2(3, 3), engine::kNavAreaNotWalkable);
    NavMesh mesh = Bake(g);
    // This is the middle of the ramp, and the floor ends at x = 5, so only ramp surface could
    // answer within 0.3.
    EXPECT_FALSE(mesh.SamplePosition(Vec3(7.5f, 2.6f, 0.0f), 0.3f));
    EXPECT_FALSE(mesh.SamplePosition(Vec3(-12.0f, 0.0f, 0.0f), 0.5f));
    EXPECT_TRUE(mesh.SamplePosition(Vec3(0.0f, 0.0f, 0.0f), 0.5f));
}

// Each case breaks one setting and expects its name in the error. The NaN height matters because
// NaN compares false with everything, so a plain "too small" test would let it through.
TEST(NavMeshBake, BadSettingsNameTheField) {
    struct Case {
        const char* field;
        void (*change)(NavBuildSettings&);
    };
    const Case cases[] = {
        {"cellSize", [](NavBuildSettings& s) { s.cellSize = 0.0f; }},
        {"agentHeight", [](NavBuildSettings& s) { s.agentHeight = std::nanf(""); }},
        {"agentMaxSlope", [](NavBuildSettings& s) { s.agentMaxSlope = 95.0f; }},
        {"tileSize", [](NavBuildSettings& s) { s.tileSize = 4; }},
        {"tileSize", [](NavBuildSettings& s) {  // a 5 m radius needs a border that no longer fits
             // At 0.2 m per cell, a 5 m radius is already 25 cells, which the border has to cover
             // on top of the 220-cell tile.
             s.tileSize = 220;
             s.agentRadius = 5.0f;
         }},
        {"maxObstacles", [](NavBuildSettings& s) { s.maxObstacles = 0; }},
    };
    for (const Case& c : cases) {
        // Fresh defaults for each case keep one bad value from masking the next.
        NavBuildSettings settings;
        c.change(settings);
        NavMesh mesh;
        engine::NavResult result = mesh.Bake(Floor(5.0f), settings);
        EXPECT_FALSE(result.IsOk()) << c.field;
        EXPECT_NE(result.error.find(c.field), std::string::npos) << result.error;
        EXPECT_FALSE(mesh.IsBaked());
    }
}

// Covers input that is malformed as well as input that is well formed but has nothing to walk on.
// The errors are expected to point at the exact element, such as indices[4], where there is one.
TEST(NavMeshBake, BadGeometryIsAnErrorAndKeepsThePreviousMesh) {
    struct Case {
        const char* fragment;
        NavGeometry geometry;
    };
    NavGeometry badIndex = Floor(5.0f);
    badIndex.indices[4] = 99;
    NavGeometry badCount = Floor(5.0f);
    // Leaves the last triangle one index short.
    badCount.indices.pop_back();
    NavGeometry badAreas = Floor(5.0f);
    // One area for a floor of two triangles: the count is wrong, so the error names the array and
    // not an element.
    badAreas.areas = {0};
    NavGeometry badArea = Floor(5.0f);
    // The count now fits but the value does not: area ids are used as bit positions in 32-bit
    // masks, where 40 has no bit.
    badArea.areas = {0, 40};
    NavGeometry badVertex = Floor(5.0f);
    badVertex.vertices[1].y = std::numeric_limits<float>::infinity();
    NavGeometry nothingWalkable;
    nothingWalkable.AddQuad(Vec3(0.0f), Vec2(5, 5), engine::kNavAreaNotWalkable);
    const Case cases[] = {
        {"indices[4]", badIndex},         {"multiple of 3", badCount}, {"areas:", badAreas},
        {"areas[1]", badArea},            {"vertices[1]", badVertex},  {"no triangles", NavGeometry{}},
        {"no walkable surface", nothingWalkable},
    };
    // One mesh goes through all the cases, so it has to survive repeated failures. A bake that
    // wrongly succeeded would replace it, hence the ASSERT in the loop.
    NavMesh mesh = Bake(Floor(3.0f));
    for (const Case& c : cases) {
        engine::NavResult result = mesh.Bake(c.geometry);
        ASSERT_FALSE(result.IsOk()) << c.fragment;
        EXPECT_NE(result.error.find(c.fragment), std::string::npos) << result.error;
        EXPECT_TRUE(mesh.SamplePosition(Vec3(0.0f), 0.5f)) << "previous mesh lost after: " << c.fragment;
    }
}

// ---- sampling ---------------------------------------------------------------------------------------------

TEST(NavMeshSample, FindsTheFloorWithinTheRadiusOnly) {
    NavMesh mesh = Bake(FloorWithIsland());
    struct Case {
        Vec3 point;
        float radius;
        bool found;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, 0.1f, true},    // on the floor
        {{2.0f, 0.6f, 1.0f}, 1.0f, true},    // above it, in reach
        {{2.0f, 0.6f, 1.0f}, 0.3f, false},   // above it, out of reach
        {{9.5f, 0.0f, 0.0f}, 1.0f, true},    // just past the walkable edge
        {{14.0f, 0.0f, 0.0f}, 1.0f, false},  // in the gap to the island
        {{22.0f, 0.0f, 0.0f}, 0.1f, true},   // on the island
    };
    for (const Case& c : cases) {
        auto hit = mesh.SamplePosition(c.point, c.radius);
        ASSERT_EQ(hit.has_value(), c.found) << c.point.x << "," << c.point.y << " r=" << c.radius;
        if (!hit) continue;
        EXPECT_LE(hit->distance, c.radius);
        EXPECT_NEAR(hit->position.y, 0.0f, 0.15f);
        // The reported distance must be the straight line from the query point to the returned
        // position, not a horizontal one.
        EXPECT_NEAR(hit->distance, engine::math::Distance(hit->position, c.point), 1e-4f);
    }
}

// The two quads meet at x = 0, with area 0 on the left and area 5 on the right. Bit n of a mask
// admits area n.
TEST(NavMeshSample, AreaIdsSurviveTheBakeAndMasksFilterThem) {
    NavGeometry g;
    g.AddQuad(Vec3(-3, 0, 0), Vec2(3, 3), 0);
    g.AddQuad(Vec3(3, 0, 0), Vec2(3, 3), 5);
    NavMesh mesh = Bake(g);
    auto left = mesh.SamplePosition(Vec3(-3, 0, 0), 0.5f);
    auto right = mesh.SamplePosition(Vec3(3, 0, 0), 0.5f);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->area, 0);
    EXPECT_EQ(right->area, 5);
    // Clearing bit 5 leaves area 0 as the closest candidate, about 3 m away and well out of reach.
    EXPECT_FALSE(mesh.SamplePosition(Vec3(3, 0, 0), 0.5f, ~(1u << 5)));
    // Walking only area 0, the right half cannot be reached.
    EXPECT_FALSE(mesh.HasCompletePath(Vec3(-4, 0, 0), Vec3(4, 0, 0), 1u << 0));
    // With the default mask the same route completes, so it was the mask, not a break between the
    // quads, that stopped it above.
    EXPECT_TRUE(mesh.HasCompletePath(Vec3(-4, 0, 0), Vec3(4, 0, 0)));
}

// ---- paths ------------------------------------------------------------------------------------------------

TEST(NavMeshPath, StatusAcrossTheFloorToTheIslandAndFromNowhere) {
    NavMesh mesh = Bake(FloorWithIsland());
    engine::NavPath across = mesh.CalculatePath(Vec3(-8, 0, -8), Vec3(8, 0, 8));
    EXPECT_EQ(across.status, NavPathStatus::Complete);
    EXPECT_TRUE(across.HasCompletePath());
    ASSERT_GE(across.corners.size(), 2u);
    // The straight diagonal covers 16 m on each axis, about 22.63 m in all.
    EXPECT_NEAR(across.Length(), std::sqrt(2.0f) * 16.0f, 0.3f);
    EXPECT_NEAR(across.corners.back().x, 8.0f, 0.05f);

    engine::NavPath island = mesh.CalculatePath(Vec3(0, 0, 0), Vec3(22, 0, 0));
    EXPECT_EQ(island.status, NavPathStatus::Partial);
    EXPECT_FALSE(island.HasCompletePath());
    ASSERT_FALSE(island.corners.empty());
    EXPECT_LT(island.corners.back().x, 10.0f);  // ends at the floor's edge

    // The start is 30 m off the floor. A start with no surface gives Invalid and no corners,
    // whereas the unreachable target below still gives Partial.
    engine::NavPath offMesh = mesh.CalculatePath(Vec3(0, 0, 40), Vec3(0, 0, 0));
    EXPECT_EQ(offMesh.status, NavPathStatus::Invalid);
    EXPECT_TRUE(offMesh.corners.empty());

    engine::NavPath toNowhere = mesh.CalculatePath(Vec3(0, 0, 0), Vec3(0, 0, 14));
    EXPECT_EQ(toNowhere.status, NavPathStatus::Partial);
}

// A ray that meets no edge reports its full length as the distance. One that leaves the mesh stops
// at the walkable edge, with a normal pointing back against the ray.
TEST(NavMeshPath, RaycastStopsAtTheWalkableEdge) {
    NavMesh mesh = Bake(Floor(10.0f));
    engine::NavRaycastHit inside = mesh.Raycast(Vec3(0, 0, 0), Vec3(5, 0, 0));
    EXPECT_FALSE(inside.hit);
    EXPECT_NEAR(inside.distance, 5.0f, 0.05f);
    engine::NavRaycastHit out = mesh.Raycast(Vec3(0, 0, 0), Vec3(20, 0, 0));
    EXPECT_TRUE(out.hit);
    EXPECT_GT(out.position.x, 9.0f);  // the walkable edge, a radius and a cell or two inside the floor
    EXPECT_LT(out.position.x, 9.6f);
    EXPECT_NEAR(out.normal.x, -1.0f, 0.05f);
}

// ---- obstacles --------------------------------------------------------------------------------------------

// A wall 16 m long and 0.5 m thick across the middle of the 20 x 20 floor, gaps at both ends.
struct WallCase {
    // In degrees. At 0 the wall runs along x and crosses the lane at x = -3; at 90 it runs along
    // z, about 2.75 m away from that lane.
    float yaw;
    bool blocksLeftLane;
};

TEST(NavMeshObstacle, ToggledWallChangesThePathAndYawTurnsIt) {
    NavMesh mesh = Bake(Floor(10.0f));
    const Vec3 from(-3, 0, -5), to(-3, 0, 5);
    const float straight = mesh.CalculatePath(from, to).Length();
    EXPECT_NEAR(straight, 10.0f, 0.1f);

    for (WallCase c : {WallCase{0.0f, true}, WallCase{90.0f, false}}) {
        // The second argument holds half extents: 8 gives the 16 m length and 0.25 the 0.5 m
        // thickness.
        engine::NavObstacleId wall = mesh.AddObstacle(Vec3(0, 0.5f, 0), Vec3(8, 0.5f, 0.25f), c.yaw);
        ASSERT_TRUE(wall);
        engine::NavPath around = mesh.CalculatePath(from, to);
        EXPECT_EQ(around.status, NavPathStatus::Complete);
        if (c.blocksLeftLane) {
            // Passing the end at x = -8 with a 0.5 m radius means turning near (-8.5, -0.75) and
            // (-8.5, 0.75). Two legs of about 6.95 m plus 1.5 m make roughly 15.4 m, against 10 m
            // straight.
            EXPECT_GT(around.Length(), straight + 5.0f);
            // Start, a turn on each side of the wall's end, and the target.
            ASSERT_GE(around.corners.size(), 4u);
            // Leaves out the first and last corners, which are the start and target at x = -3.
            for (std::size_t i = 1; i + 1 < around.corners.size(); ++i)
                EXPECT_GE(std::fabs(around.corners[i].x), 8.0f);  // turns past the wall's end
        } else {
            EXPECT_NEAR(around.Length(), straight, 0.1f);
        }

        ASSERT_TRUE(mesh.SetObstacleEnabled(wall, false));
        EXPECT_NEAR(mesh.CalculatePath(from, to).Length(), straight, 0.1f);
        ASSERT_TRUE(mesh.SetObstacleEnabled(wall, true));
        // Enabling the wall again must carve the same hole, so the detour comes back at the same
        // length.
        EXPECT_NEAR(mesh.CalculatePath(from, to).Length(), around.Length(), 0.05f);
        ASSERT_TRUE(mesh.RemoveObstacle(wall));
        EXPECT_NEAR(mesh.CalculatePath(from, to).Length(), straight, 0.1f);
        EXPECT_FALSE(mesh.SetObstacleEnabled(wall, true));  // a removed id stays dead
    }
}

TEST(NavMeshObstacle, YawTurnsTheBoxTheWayEngineRotationsDo) {
    NavMesh mesh = Bake(Floor(10.0f));
    const float yaw = 30.0f;
    mesh.AddObstacle(Vec3(0, 0.5f, 0), Vec3(8, 0.5f, 0.25f), yaw);
    // Six metres along a wall of half length 8, turned by 30 degrees: about 5.2 on x and 3 on z.
    // Taking the point from AngleAxis ties the carving to the engine's sense of rotation, and a
    // wall turned the other way would cover the mirrored point instead.
    Vec3 alongWall = engine::math::AngleAxis(yaw, engine::math::Up) * Vec3(6, 0, 0);
    EXPECT_FALSE(mesh.SamplePosition(alongWall, 0.2f));
    EXPECT_TRUE(mesh.SamplePosition(Vec3(alongWall.x, 0, -alongWall.z), 0.2f));  // the mirror image is open
}

TEST(NavMeshObstacle, ABoxLargerThanATileIsCarvedWhole) {
    NavBuildSettings settings;
    settings.tileSize = 16;  // 3.2 m tiles: the 12 m box spans many
    NavMesh mesh = Bake(Floor(10.0f), settings);
    // 12 / 3.2 = 3.75, so the box touches at least four tiles on each axis, and some of them lie
    // entirely inside it.
    mesh.AddObstacle(Vec3(0, 0.5f, 0), Vec3(6, 0.5f, 6));
    // The probes run along a slanted line through the box, from (-5, -2.5) to (5.5, 2.75), to land
    // in different tiles on both axes.
    for (float x : {-5.0f, -2.0f, 0.0f, 3.0f, 5.5f}) EXPECT_FALSE(mesh.SamplePosition(Vec3(x, 0, x * 0.5f), 0.2f)) << x;
    EXPECT_TRUE(mesh.SamplePosition(Vec3(8.5f, 0, 8.5f), 0.2f));
}

TEST(NavMeshObstacle, ObstaclesOutliveARebakeAndSurviveAnObstacleHigherThanTheAgent) {
    NavMesh mesh = Bake(Floor(10.0f));
    // Hanging 3 m up, an agent of height 2 walks under it: no hole.
    engine::NavObstacleId high = mesh.AddObstacle(Vec3(0, 3.5f, 0), Vec3(1, 0.4f, 1));
    EXPECT_TRUE(mesh.SamplePosition(Vec3(0, 0, 0), 0.2f));
    // The box now fills y = 0 to 1 instead of 3.1 to 3.9, which leaves no headroom. The id stays
    // the same.
    mesh.MoveObstacle(high, Vec3(0, 0.5f, 0), Vec3(1, 0.5f, 1), 0.0f);
    EXPECT_FALSE(mesh.SamplePosition(Vec3(0, 0, 0), 0.2f));
    // The bake replaces the surface but not the obstacle list, so the hole must show up in the new
    // floor without adding the box again.
    ASSERT_TRUE(mesh.Bake(Floor(9.0f)).IsOk());
    EXPECT_FALSE(mesh.SamplePosition(Vec3(0, 0, 0), 0.2f));
    EXPECT_TRUE(mesh.IsObstacleEnabled(high));
}

// ---- pose -------------------------------------------------------------------------------------------------

TEST(NavMeshPose, QueriesFollowThePose) {
    NavMesh mesh = Bake(Floor(2.0f));
    // The bake was centred on the origin. Turning a square by 90 degrees covers the same ground,
    // so the floor now spans x = 98 to 102 and z = -2 to 2 at height 5.
    mesh.SetPose(Vec3(100, 5, 0), 90.0f);
    auto hit = mesh.SamplePosition(Vec3(100, 5, 1), 0.2f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->position.y, 5.0f, 0.15f);
    // Queries take world positions, so the spot where the floor was baked no longer answers.
    EXPECT_FALSE(mesh.SamplePosition(Vec3(0, 0, 0), 1.0f));
    engine::NavPath path = mesh.CalculatePath(Vec3(99, 5, -1), Vec3(101, 5, 1));
    EXPECT_TRUE(path.HasCompletePath());
    // Corners come back in world space too.
    EXPECT_NEAR(path.corners.back().x, 101.0f, 0.05f);
}

}  // namespace
