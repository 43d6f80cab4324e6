/*
 * Tests the crowd directly on a NavWorld, without scene objects or components. Each test bakes a
 * small mesh, adds agents, gives them destinations and advances the crowd in fixed steps of
 * simulated time. A destination is only a request until the next Update plans the path, so tests
 * step before they look at path or status. Changes to meshes go through the NavWorld, and the
 * crowd reacts to them: agents are carried, turned, dropped or moved to another mesh without a
 * call to the crowd. The later tests, on platforms and road tiles, are about that link.
 */
#include "engine/nav/NavCrowd.h"

#include "engine/nav/NavWorld.h"
#include "tests/engine/nav/NavScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using engine::NavAgentId;
using engine::NavAgentParams;
using engine::NavCrowd;
using engine::NavMeshId;
using engine::NavPathStatus;
using engine::NavWorld;
using engine::Vec2;
using engine::Vec3;
using engine::math::Distance;
using navtest::Bake;
using navtest::Floor;

// Fifty steps a second. Speeds in the tests follow from it: 0.1 a step is 5 a second.
constexpr float kStep = 0.02f;

float Flat(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
// Mesh heights sit up to a cell above the floor, so positions compare across the ground.
float Apart(const Vec3& a, const Vec3& b) { return Flat(a - b); }

// Steps until `done` holds or `seconds` of simulated time pass; `each` runs after every step.
bool StepUntil(NavCrowd& crowd, float seconds, const std::function<bool()>& done,
               const std::function<void()>& each = {}) {
    // `done` is asked after the step and after `each`, so a watcher also sees the position in
    // which the agent arrives. A false return means that the time ran out.
    for (float t = 0.0f; t < seconds; t += kStep) {
        crowd.Update(kStep);
        if (each) each();
        if (done()) return true;
    }
    return false;
}

void Step(NavCrowd& crowd, float seconds) {
    StepUntil(crowd, seconds, [] { return false; });
}

// With the default of 0 the agent walks right up to its destination; the other parameters keep
// their own defaults.
NavAgentParams Walker(float stoppingDistance = 0.0f) {
    NavAgentParams p;
    p.stoppingDistance = stoppingDistance;
    return p;
}

class CrowdOnFloor : public ::testing::Test {
protected:
    // By the time this body runs both members exist, so the crowd is already attached when the
    // mesh is added. The world must stay declared before the crowd, which is built from it and
    // destroyed first.
    CrowdOnFloor() { floor = world.AddMesh(Bake(navtest::FloorWithIsland())); }
    NavWorld world;
    NavMeshId floor;
    NavCrowd crowd{world};
};

TEST_F(CrowdOnFloor, WalksAroundABoxAndStopsWithinItsStoppingDistance) {
    // Obstacles take a centre and half extents here, so this box covers x -3 to 3 and z -0.5 to
    // 0.5 and blocks the straight way. The enteredBox check uses the same bounds.
    world.AddObstacle(Vec3(0, 0.5f, 0), Vec3(3, 0.5f, 0.5f));
    NavAgentId agent = crowd.AddAgent(Vec3(0, 0, -6), Walker(0.5f));
    ASSERT_TRUE(crowd.IsOnNavMesh(agent));
    int arrivals = 0;
    engine::Subscription counting = crowd.OnArrived.Subscribe([&](NavAgentId id) { arrivals += id == agent; });
    const Vec3 goal(0, 0, 6);
    ASSERT_TRUE(crowd.SetDestination(agent, goal));

    bool enteredBox = false;
    bool arrived = StepUntil(
        crowd, 20.0f, [&] { return crowd.HasArrived(agent); },
        [&] {
            Vec3 p = crowd.Position(agent);
            enteredBox |= std::fabs(p.x) < 3.0f && std::fabs(p.z) < 0.5f;
        });
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(enteredBox);
    EXPECT_LE(crowd.RemainingDistance(agent), 0.5f);
    EXPECT_TRUE(crowd.HasPath(agent));
    EXPECT_EQ(crowd.PathStatus(agent), NavPathStatus::Complete);
    // Runs on past the arrival, so that the count below also shows that standing at the goal does
    // not raise OnArrived again.
    Step(crowd, 1.5f);
    EXPECT_LT(Flat(crowd.Velocity(agent)), 0.05f);  // brakes to a stop and stays
    EXPECT_LE(Apart(crowd.Position(agent), goal), 0.5f + 0.05f);
    EXPECT_GT(Apart(crowd.Position(agent), goal), 0.2f);  // stopped short, not at the point
    EXPECT_EQ(arrivals, 1);
}

// Far from the end the crowd knows only the next few corners; the length asked for is still the whole way.
TEST_F(CrowdOnFloor, RemainingDistanceIsTheWholeWindingPath) {
    // Three walls, each 12 long, with the wide gap on alternating sides: the outer two cover x -8
    // to 4 and the middle one x -4 to 8. On a floor that ends at 10, the agent has to weave
    // between them.
    for (float z : {-3.0f, 0.0f, 3.0f}) world.AddObstacle(Vec3(z == 0.0f ? 2.0f : -2.0f, 0.5f, z), Vec3(6, 0.5f, 0.25f));
    NavAgentId agent = crowd.AddAgent(Vec3(0, 0, -6), Walker());
    ASSERT_TRUE(crowd.SetDestination(agent, Vec3(0, 0, 6)));
    for (int check = 0; check < 3; ++check) {
        Step(crowd, 0.5f);
        const engine::NavPath path = crowd.Path(agent);
        ASSERT_GT(path.corners.size(), 5u) << "the walls make the path wind";
        float length = 0.0f;
        // Adds up the legs between corners, starting at 1 because a leg needs the corner before
        // it. An empty or single-corner path would give 0.
        for (std::size_t i = 1; i < path.corners.size(); ++i) length += Distance(path.corners[i - 1], path.corners[i]);
        EXPECT_NEAR(crowd.RemainingDistance(agent), length, 0.05f);
    }
}

TEST_F(CrowdOnFloor, AnObstacleSwitchedOnAheadReroutesTheWalkingAgent) {
    NavAgentId agent = crowd.AddAgent(Vec3(-3, 0, -6), Walker());
    ASSERT_TRUE(crowd.SetDestination(agent, Vec3(-3, 0, 6)));
    Step(crowd, 0.5f);
    EXPECT_EQ(crowd.Path(agent).corners.size(), 2u);  // straight ahead
    float straightLeft = crowd.RemainingDistance(agent);

    engine::NavObstacleId wall = world.AddObstacle(Vec3(0, 0.5f, 0), Vec3(8, 0.5f, 0.25f));
    // The destination is not set again. Five steps must be enough for the crowd to notice that its
    // path is cut and to plan a new one round the wall, which covers x -8 to 8.
    Step(crowd, 0.1f);
    engine::NavPath around = crowd.Path(agent);
    EXPECT_GT(around.corners.size(), 2u);
    EXPECT_GT(crowd.RemainingDistance(agent), straightLeft + 4.0f);

    bool crossed = false;
    ASSERT_TRUE(StepUntil(
        crowd, 30.0f, [&] { return crowd.HasArrived(agent); },
        [&] {
            Vec3 p = crowd.Position(agent);
            crossed |= std::fabs(p.x) < 8.0f && std::fabs(p.z) < 0.25f;
        }));
    EXPECT_FALSE(crossed);

    // With the wall gone the way back is straight again.
    world.SetObstacleEnabled(wall, false);
    ASSERT_TRUE(crowd.SetDestination(agent, Vec3(-3, 0, -6)));
    Step(crowd, 0.1f);
    EXPECT_EQ(crowd.Path(agent).corners.size(), 2u);
}

TEST_F(CrowdOnFloor, TheIslandIsAPartialPathThatEndsAtTheFloorEdge) {
    NavAgentId agent = crowd.AddAgent(Vec3(0, 0, 0), Walker());
    ASSERT_TRUE(crowd.SetDestination(agent, Vec3(22, 0, 0)));
    EXPECT_TRUE(crowd.PathPending(agent));
    EXPECT_FALSE(crowd.HasPath(agent));
    // Until the path is planned the distance is infinite, not 0, so a waiting agent cannot be
    // taken for one that has arrived.
    EXPECT_TRUE(std::isinf(crowd.RemainingDistance(agent)));
    Step(crowd, 0.1f);
    EXPECT_FALSE(crowd.PathPending(agent));
    EXPECT_TRUE(crowd.HasPath(agent));
    EXPECT_EQ(crowd.PathStatus(agent), NavPathStatus::Partial);
    EXPECT_FALSE(world.HasCompletePath(Vec3(0, 0, 0), Vec3(22, 0, 0)));
    // Arriving means reaching the end of the path, even of a partial one. A caller that needs the
    // real goal has to look at PathStatus as well. Here the path ends just inside the floor's edge
    // at x = 10.
    ASSERT_TRUE(StepUntil(crowd, 10.0f, [&] { return crowd.HasArrived(agent); }));
    EXPECT_GT(crowd.Position(agent).x, 8.5f);
    EXPECT_LT(crowd.Position(agent).x, 10.0f);
}

TEST_F(CrowdOnFloor, ADestinationRepeatedEveryStepStillArrives) {
    NavAgentId agent = crowd.AddAgent(Vec3(-5, 0, 0), Walker(0.3f));
    ASSERT_TRUE(StepUntil(crowd, 10.0f, [&] {
        // The request is repeated from inside the condition, once after each step. If every repeat
        // started over with a pending path, the agent would never get to x 4.7, which is 5 less
        // the stopping distance.
        crowd.SetDestination(agent, Vec3(5, 0, 0));
        return crowd.HasArrived(agent);
    }));
    EXPECT_NEAR(crowd.Position(agent).x, 5.0f - 0.3f, 0.15f);
}

TEST_F(CrowdOnFloor, StopHoldsThePathAndResumeFinishesIt) {
    NavAgentId agent = crowd.AddAgent(Vec3(-6, 0, 0), Walker());
    crowd.SetDestination(agent, Vec3(6, 0, 0));
    Step(crowd, 1.0f);
    crowd.SetStopped(agent, true);
    // Gives the agent time to brake before its place is noted; the half second after that shows
    // that it does not creep.
    Step(crowd, 1.0f);
    Vec3 held = crowd.Position(agent);
    EXPECT_LT(Flat(crowd.Velocity(agent)), 0.01f);
    EXPECT_TRUE(crowd.HasPath(agent));
    EXPECT_FALSE(crowd.HasArrived(agent));
    Step(crowd, 0.5f);
    EXPECT_LT(Distance(crowd.Position(agent), held), 0.01f);
    crowd.SetStopped(agent, false);
    EXPECT_TRUE(StepUntil(crowd, 10.0f, [&] { return crowd.HasArrived(agent); }));
    EXPECT_NEAR(crowd.Position(agent).x, 6.0f, 0.05f);
    EXPECT_LE(crowd.RemainingDistance(agent), 0.0f);
}

TEST_F(CrowdOnFloor, WarpAndDisableDropThePathAndOffMeshAgentsTakeNoDestination) {
    NavAgentId agent = crowd.AddAgent(Vec3(0, 0, 0), Walker());
    crowd.SetDestination(agent, Vec3(5, 0, 5));
    Step(crowd, 0.2f);

    // At this level a warp forgets the destination, and the new position counts at once, without a
    // step.
    ASSERT_TRUE(crowd.Warp(agent, Vec3(-5, 0, -5)));
    EXPECT_LT(Apart(crowd.Position(agent), Vec3(-5, 0, -5)), 0.01f);
    EXPECT_FALSE(crowd.HasPath(agent));

    EXPECT_FALSE(crowd.Warp(agent, Vec3(0, 0, 40)));  // nothing there
    EXPECT_FALSE(crowd.IsOnNavMesh(agent));
    EXPECT_FALSE(crowd.SetDestination(agent, Vec3(0, 0, 0)));
    // Off the mesh the agent keeps exactly the place it was given and is not pulled back to the
    // nearest floor.
    EXPECT_EQ(crowd.Position(agent), Vec3(0, 0, 40));
    Step(crowd, 0.1f);  // stays put, off the mesh
    EXPECT_EQ(crowd.Position(agent), Vec3(0, 0, 40));

    ASSERT_TRUE(crowd.Warp(agent, Vec3(2, 0, 2)));
    crowd.SetDestination(agent, Vec3(5, 0, 5));
    crowd.SetEnabled(agent, false);
    EXPECT_FALSE(crowd.IsOnNavMesh(agent));
    EXPECT_FALSE(crowd.HasPath(agent));
    EXPECT_FALSE(crowd.SetDestination(agent, Vec3(5, 0, 5)));
    // Switching it back on finds the mesh again from the kept position, without a warp or a step,
    // but the path stays dropped.
    crowd.SetEnabled(agent, true);
    EXPECT_TRUE(crowd.IsOnNavMesh(agent));
    EXPECT_LT(Apart(crowd.Position(agent), Vec3(2, 0, 2)), 0.01f);
    EXPECT_TRUE(crowd.RemoveAgent(agent));
    EXPECT_FALSE(crowd.Contains(agent));
    // A removed id is still accepted as an argument and simply refused.
    EXPECT_FALSE(crowd.SetDestination(agent, Vec3(0, 0, 0)));
}

TEST_F(CrowdOnFloor, RotationFollowsTheWalkAtTheAngularSpeedUnlessTheCallerTurns) {
    NavAgentParams turning = Walker();
    turning.angularSpeed = 90.0f;
    NavAgentParams fixed = Walker();
    fixed.updateRotation = false;
    NavAgentId a = crowd.AddAgent(Vec3(-6, 0, 2), turning);
    // The two walk 10 apart in z, so neither gets in the other's way and the turning is all that
    // differs.
    NavAgentId b = crowd.AddAgent(Vec3(-6, 0, -8), fixed);
    crowd.SetDestination(a, Vec3(6, 0, 2));  // heading +x: yaw 90
    crowd.SetDestination(b, Vec3(6, 0, -8));
    Step(crowd, 0.5f);
    EXPECT_GT(crowd.Yaw(a), 10.0f);
    EXPECT_LE(crowd.Yaw(a), 45.0f + 0.01f);  // 0.5 s at 90 degrees a second
    // That makes 1.5 seconds in all, enough for 135 degrees, so the turn to 90 must be finished
    // and must not overshoot.
    Step(crowd, 1.0f);
    EXPECT_NEAR(crowd.Yaw(a), 90.0f, 1.0f);
    EXPECT_EQ(crowd.Yaw(b), 0.0f);
    crowd.SetYaw(b, 30.0f);
    EXPECT_EQ(crowd.Yaw(b), 30.0f);
}

TEST_F(CrowdOnFloor, CrossingAgentsKeepApart) {
    NavAgentId a = crowd.AddAgent(Vec3(-6, 0, 0), Walker());
    // Nearly head-on: the lanes are only 0.1 apart, and each agent walks to the place the other
    // came from, so one of them has to give way.
    NavAgentId b = crowd.AddAgent(Vec3(6, 0, 0.1f), Walker());
    crowd.SetDestination(a, Vec3(6, 0, 0));
    crowd.SetDestination(b, Vec3(-6, 0, 0));
    // Starts above the first distance of 12, so the first step already replaces it.
    float closest = 100.0f;
    StepUntil(
        crowd, 10.0f, [&] { return crowd.HasArrived(a) && crowd.HasArrived(b); },
        [&] { closest = std::min(closest, Distance(crowd.Position(a), crowd.Position(b))); });
    EXPECT_GT(closest, 0.8f);  // two radii of 0.5, give or take a step of overlap
    EXPECT_TRUE(crowd.HasArrived(a) && crowd.HasArrived(b));
}

// ---- surfaces ---------------------------------------------------------------------------------------------

TEST(CrowdSurfaces, AMovingSurfaceCarriesStandingAndWalkingAgents) {
    NavWorld world;
    NavMeshId platform = world.AddMesh(Bake(Floor(4.0f)));
    NavCrowd crowd(world);
    NavAgentId rider = crowd.AddAgent(Vec3(-2, 0, 2), Walker());
    NavAgentId walker = crowd.AddAgent(Vec3(-2, 0, -2), Walker());
    Vec3 riderStart = crowd.Position(rider);
    crowd.SetDestination(walker, Vec3(2, 0, 2));  // a point of the platform: it moves with it

    // 200 steps carry the platform 20 along x and 4 along z, far beyond its own size. The walker's
    // destination of 2,0,2 was set once and has to end up at 22,0,6.
    const Vec3 delta(0.1f, 0.0f, 0.02f);  // 5 m/s along x
    Vec3 moved(0.0f);
    for (int i = 0; i < 200; ++i) {
        // The mesh moves before the crowd's step, so Update works with agents that have already
        // been carried along.
        world.MoveMesh(platform, delta);
        moved += delta;
        crowd.Update(kStep);
    }
    EXPECT_LT(Distance(crowd.Position(rider), riderStart + moved), 0.01f);
    EXPECT_LT(Flat(crowd.Velocity(rider)), 0.01f);  // still, relative to the platform
    EXPECT_TRUE(crowd.HasArrived(walker));
    EXPECT_LT(Apart(crowd.Position(walker), Vec3(2, 0, 2) + moved), 0.05f);
    EXPECT_LT(Apart(crowd.Destination(walker), Vec3(2, 0, 2) + moved), 0.05f);

    // A turned surface turns its riders.
    world.SetMeshPose(platform, moved, 90.0f);
    EXPECT_NEAR(crowd.Yaw(rider), 90.0f, 1e-3f);
    EXPECT_LT(Distance(crowd.Position(rider), moved + engine::math::AngleAxis(90.0f, engine::math::Up) * riderStart),
              0.01f);
}

// Two 4 x 10 road tiles end to end, baked apart, switched on one at a time.
class RoadTiles : public ::testing::Test {
protected:
    RoadTiles() {
        engine::NavGeometry road;
        // Half extents, so tile A covers z -5 to 5. The same bake placed at z = 10 covers 5 to 15,
        // and the two only touch at z = 5.
        road.AddQuad(Vec3(0.0f), Vec2(2.0f, 5.0f));
        tileA = world.AddMesh(Bake(road), true);
        engine::NavMesh second = Bake(road);
        second.SetPose(Vec3(0, 0, 10), 0.0f);
        // The mesh is moved in, so its pose has to be set before this call. It starts switched
        // off.
        tileB = world.AddMesh(std::move(second), false);
    }
    NavWorld world;
    NavMeshId tileA, tileB;
    NavCrowd crowd{world};
};

TEST_F(RoadTiles, AnAgentStrandedByASwitchedOffTileTakesTheNextOneAndItsDestination) {
    NavAgentId car = crowd.AddAgent(Vec3(0, 0, 4), Walker());
    ASSERT_TRUE(crowd.SetDestination(car, Vec3(0, 0, 12)));  // on the tile still switched off
    // With tile B off the path can only run to the end of tile A, hence partial.
    Step(crowd, 0.1f);
    EXPECT_EQ(crowd.PathStatus(car), NavPathStatus::Partial);

    world.SetMeshEnabled(tileA, false);  // nothing to step onto yet
    EXPECT_FALSE(crowd.IsOnNavMesh(car));
    Step(crowd, 0.2f);
    // The car has been off any mesh for 0.2 seconds. Switching B on must pick it up at once, and
    // as SetDestination is not called again, its arrival at z 12 shows that the destination was
    // kept.
    world.SetMeshEnabled(tileB, true);
    ASSERT_TRUE(crowd.IsOnNavMesh(car));
    EXPECT_EQ(crowd.MeshOf(car), tileB);
    ASSERT_TRUE(StepUntil(crowd, 5.0f, [&] { return crowd.HasArrived(car); }));
    EXPECT_EQ(crowd.PathStatus(car), NavPathStatus::Complete);
    EXPECT_LT(Apart(crowd.Position(car), Vec3(0, 0, 12)), 0.05f);

    // Leapfrog: tile A jumps ahead and comes on before B goes off, so the switch is immediate.
    world.SetMeshPose(tileA, Vec3(0, 0, 20), 0.0f);
    world.SetMeshEnabled(tileA, true);
    crowd.Warp(car, Vec3(0, 0, 14.4f));
    crowd.SetDestination(car, Vec3(0, 0, 18));
    world.SetMeshEnabled(tileB, false);
    EXPECT_EQ(crowd.MeshOf(car), tileA);
    EXPECT_TRUE(StepUntil(crowd, 5.0f, [&] { return crowd.HasArrived(car); }));

    world.RemoveMesh(tileA);
    EXPECT_FALSE(crowd.IsOnNavMesh(car));
    // One more step with no mesh left switched on, to show that the crowd can still be updated.
    Step(crowd, 0.1f);
}

TEST(CrowdSurfaces, AgentsAddedOffTheMeshJoinASurfaceSwitchedOnUnderThem) {
    NavWorld world;
    engine::NavMesh mesh = Bake(Floor(5.0f));
    NavMeshId id = world.AddMesh(std::move(mesh), false);
    NavCrowd crowd(world);
    NavAgentId agent = crowd.AddAgent(Vec3(1, 0, 1), Walker());
    EXPECT_FALSE(crowd.IsOnNavMesh(agent));
    // The agent was added while nothing lay under it; switching the mesh on takes it in without a
    // step.
    world.SetMeshEnabled(id, true);
    EXPECT_TRUE(crowd.IsOnNavMesh(agent));
    // Rebaking in place keeps agents on it.
    ASSERT_TRUE(world.ReplaceMesh(id, Bake(Floor(6.0f))));
    EXPECT_TRUE(crowd.IsOnNavMesh(agent));
    // 5.2 lies outside the old floor, which ended at 5, so getting there shows that the agent uses
    // the new mesh under the same id.
    EXPECT_TRUE(crowd.SetDestination(agent, Vec3(5.2f, 0, 0)));
    EXPECT_TRUE(StepUntil(crowd, 5.0f, [&] { return crowd.HasArrived(agent); }));
}

}  // namespace
