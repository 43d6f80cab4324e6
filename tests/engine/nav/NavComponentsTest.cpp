/*
 * Runs the navigation components inside a whole world: surfaces bake the colliders below them,
 * agents walk the result, and obstacles and modifiers change it. The fixture builds small levels
 * out of box slabs and steps the world at 50 frames a second. A level is put together between
 * BeginBatch and EndBatch, so that the surface finds its colliders and settings complete when it
 * bakes. After that, tests either check at once, where a change has to work immediately, or run a
 * Frame first, where the world has to pick the change up. The last test needs no world and checks
 * that the components can be created and filled by name.
 */
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/nav/RegisterNavTypes.h"
#include "engine/reflect/LoadContext.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cmath>

namespace {

using engine::NavMeshAgent;
using engine::NavMeshObstacle;
using engine::NavMeshSurface;
using engine::SceneObject;
using engine::Vec3;
using engine::World;

// Stand-ins with the reflected fields of the physics colliders, which the surface reads by name.
class StandInBox : public engine::Component {
    // The registered name, not the C++ class name, is what lets this pass for the physics
    // collider. The field names must match in the same way.
    DORVANE_OBJECT_NAMED(StandInBox, engine::Component, "BoxCollider")
public:
    bool m_IsTrigger = false;
    Vec3 m_Center{0.0f};
    Vec3 m_Size{1.0f};
    static void Reflect(engine::TypeBuilder<StandInBox>& t) {
        t.Field("m_IsTrigger", &StandInBox::m_IsTrigger);
        t.Field("m_Center", &StandInBox::m_Center);
        t.Field("m_Size", &StandInBox::m_Size);
    }
};

class StandInMesh : public engine::Component {
    DORVANE_OBJECT_NAMED(StandInMesh, engine::Component, "MeshCollider")
public:
    // The bake test sets only this number and leaves the vertex and triangle lists empty, so the
    // shape comes from the primitive alone.
    int m_Primitive = 0;
    std::vector<Vec3> m_Vertices;
    std::vector<int> m_Triangles;
    static void Reflect(engine::TypeBuilder<StandInMesh>& t) {
        t.Field("m_Primitive", &StandInMesh::m_Primitive);
        t.Field("m_Vertices", &StandInMesh::m_Vertices);
        t.Field("m_Triangles", &StandInMesh::m_Triangles);
    }
};

class StandInCapsule : public engine::Component {
    DORVANE_OBJECT_NAMED(StandInCapsule, engine::Component, "CapsuleCollider")
public:
    // The pillar test uses these defaults as they are: radius 0.5 and height 2, so an object
    // placed at y = 1 stands on the ground at y = 0.
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    int m_Direction = 1;
    static void Reflect(engine::TypeBuilder<StandInCapsule>& t) {
        t.Field("m_Radius", &StandInCapsule::m_Radius);
        t.Field("m_Height", &StandInCapsule::m_Height);
        t.Field("m_Direction", &StandInCapsule::m_Direction);
    }
};

// Length across the ground, leaving out height, so a small height difference between mesh and
// floor does not count as distance.
float Flat(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

class NavScene : public ::testing::Test {
protected:
    NavScene() { world.CreateScene("Level"); }

    // A box collider child of `parent`, its top face at `top`.
    SceneObject& Slab(SceneObject& parent, const char* name, const Vec3& centre, const Vec3& size) {
        // The size goes into the collider and not into the transform's scale. The top face lies
        // half the height above the centre: the ground at y -0.5 with height 1 ends at 0, and a
        // crate at y 1 with height 2 reaches from 0 to 2.
        SceneObject& slab = world.CreateObject(name, &parent);
        slab.GetTransform().SetPosition(centre);
        slab.AddComponent<StandInBox>()->m_Size = size;
        return slab;
    }
    // A surface object with a 20 x 20 ground whose top is at y = 0.
    NavMeshSurface& Level(const Vec3& at = Vec3(0.0f), float half = 10.0f) {
        // Call this inside a batch: the surface is added before its ground exists, and tests still
        // set fields and add crates after this returns. The side is twice `half`, so the moving
        // platform with half 5 is 10 x 10.
        SceneObject& level = world.CreateObject("Level");
        level.GetTransform().SetPosition(at);
        NavMeshSurface* surface = level.AddComponent<NavMeshSurface>();
        Slab(level, "Ground", at + Vec3(0, -0.5f, 0), Vec3(half * 2.0f, 1.0f, half * 2.0f));
        return *surface;
    }
    NavMeshAgent& Agent(const Vec3& at, float stoppingDistance = 0.0f, SceneObject* parent = nullptr) {
        SceneObject& object = world.CreateObject("Bandit", parent);
        object.GetTransform().SetPosition(at);
        NavMeshAgent* agent = object.AddComponent<NavMeshAgent>();
        // Set after the component is added, which is one more reason for the tests to create
        // agents inside a batch.
        agent->m_StoppingDistance = stoppingDistance;
        return *agent;
    }
    void Frame() { world.Frame(1.0 / 50.0); }
    // Frames until `done` or `seconds` run out; `each` runs after every frame.
    bool RunUntil(float seconds, const std::function<bool()>& done, const std::function<void()>& each = {}) {
        // 15 seconds make 750 frames. `done` is asked only after a frame, so at least one runs
        // even if the condition already holds. With a `done` that stays false this is a plain
        // wait, and the false it returns means nothing.
        for (int i = 0; i < static_cast<int>(seconds * 50.0f); ++i) {
            Frame();
            if (each) each();
            if (done()) return true;
        }
        return false;
    }
    // The result of GetSystem is used without a null check, and the fixture does not add the
    // system itself, so call this only once a level with navigation components has been built.
    engine::NavWorld& Navigation() { return world.GetSystem<engine::NavigationSystem>()->Navigation(); }

    World world;
};

TEST_F(NavScene, SurfaceBakesItsCollidersAndAnAgentWalksAroundACrateToItsStop) {
    world.BeginBatch();
    NavMeshSurface& surface = Level();
    // The crate covers x -2 to 2 and z -0.5 to 0.5, right across the straight line from z -6 to z
    // 6. The intoCrate check below uses these same bounds.
    Slab(surface.GetObject(), "Crate", Vec3(0, 1, 0), Vec3(4, 2, 1));
    NavMeshAgent& bandit = Agent(Vec3(0, 0, -6), 0.5f);
    world.EndBatch();

    ASSERT_NE(surface.Mesh(), nullptr);
    ASSERT_TRUE(bandit.IsOnNavMesh());
    ASSERT_TRUE(bandit.SetDestination(Vec3(0, 0, 6)));
    EXPECT_TRUE(bandit.PathPending());
    // SetDestination only files the request; the path itself is there after the next frame.
    Frame();
    EXPECT_EQ(bandit.PathStatus(), engine::NavPathStatus::Complete);
    EXPECT_GT(bandit.Path().corners.size(), 2u);  // round the crate

    bool intoCrate = false;
    Vec3 start = bandit.GetTransform().Position();
    ASSERT_TRUE(RunUntil(
        15.0f, [&] { return bandit.HasArrived(); },
        [&] {
            Vec3 p = bandit.GetTransform().Position();
            intoCrate |= std::fabs(p.x) < 2.0f && std::fabs(p.z) < 0.5f;
        }));
    EXPECT_FALSE(intoCrate);
    EXPECT_LE(bandit.RemainingDistance(), 0.5f);
    Vec3 end = bandit.GetTransform().Position();
    EXPECT_GT(Flat(end - start), 10.0f);
    // The stopping distance of 0.5 plus a little slack, measured to the goal itself and not along
    // the path.
    EXPECT_LE(Flat(end - Vec3(0, 0, 6)), 0.55f);
    EXPECT_NEAR(end.y, 0.0f, 0.15f);
    // Facing the way it walked in: heading about +z.
    Vec3 forward = bandit.GetTransform().Forward();
    EXPECT_GT(forward.z, 0.8f);
}

TEST_F(NavScene, LayerMaskModifiersAndTriggersShapeTheBake) {
    world.BeginBatch();
    NavMeshSurface& surface = Level();
    // Takes in layer 0 alone, so the pad on layer 5 drops out.
    surface.m_LayerMask = 1 << 0;
    SceneObject& level = surface.GetObject();
    // The pads lie around x or z of 20 or -20, well outside the ground, which ends at 10. Their
    // tops are at y = 1. A sample with a reach of 0.3 can therefore only hit the pad it is aimed
    // at, and a miss proves that this pad was left out of the bake.
    Slab(level, "OtherLayerPad", Vec3(20, 0.5f, 0), Vec3(4, 1, 4)).SetLayer(5);
    SceneObject& ignored = Slab(level, "IgnoredPad", Vec3(-20, 0.5f, 0), Vec3(4, 1, 4));
    ignored.AddComponent<engine::NavMeshModifier>()->m_IgnoreFromBuild = true;
    SceneObject& sand = Slab(level, "SandPad", Vec3(0, 0.5f, 20), Vec3(4, 1, 4));
    auto* modifier = sand.AddComponent<engine::NavMeshModifier>();
    modifier->m_OverrideArea = true;
    modifier->m_Area = 3;
    Slab(level, "TriggerPad", Vec3(0, 0.5f, -20), Vec3(4, 1, 4)).GetComponent<StandInBox>()->m_IsTrigger = true;
    SceneObject& plane = world.CreateObject("Plane", &level);
    plane.GetTransform().SetPosition(Vec3(20, 0, 20));
    // Centred on 20,20 the plane covers 15 to 25 both ways, so the sample at 22,22 falls inside it
    // and far from the other pads.
    plane.AddComponent<StandInMesh>()->m_Primitive = 5;  // 10 x 10, facing up
    SceneObject& pillar = world.CreateObject("Pillar", &level);
    pillar.GetTransform().SetPosition(Vec3(5, 1, 5));
    pillar.AddComponent<StandInCapsule>();
    world.EndBatch();

    engine::NavWorld& nav = Navigation();
    EXPECT_TRUE(nav.SamplePosition(Vec3(0, 0, 0), 0.3f));
    EXPECT_FALSE(nav.SamplePosition(Vec3(20, 1, 0), 0.3f));
    EXPECT_FALSE(nav.SamplePosition(Vec3(-20, 1, 0), 0.3f));
    EXPECT_FALSE(nav.SamplePosition(Vec3(0, 1, -20), 0.3f));
    auto sandHit = nav.SamplePosition(Vec3(0, 1, 20), 0.3f);
    ASSERT_TRUE(sandHit);
    EXPECT_EQ(sandHit->area, 3);
    EXPECT_TRUE(nav.SamplePosition(Vec3(22, 0, 22), 0.3f));
    EXPECT_FALSE(nav.SamplePosition(Vec3(5, 0, 5), 0.3f));  // the pillar stands there
    // 1.5 from the pillar's centre and so 1.0 from its side, which leaves room for an agent to
    // stand.
    EXPECT_TRUE(nav.SamplePosition(Vec3(6.5f, 0, 5), 0.3f));
}

TEST_F(NavScene, AnObstacleComponentCarvesWhileEnabledAndFollowsItsObject) {
    world.BeginBatch();
    Level();
    SceneObject& wreck = world.CreateObject("Wreck");
    NavMeshObstacle* obstacle = wreck.AddComponent<NavMeshObstacle>();
    // A full size, so the wreck spans x -8 to 8 and lies across the lane at x = -3. The straight
    // way is 10 long; going round the end past x = -8 takes more than 15.
    obstacle->m_Size = Vec3(16, 1, 0.5f);
    wreck.GetTransform().SetPosition(Vec3(0, 0.5f, 0));
    world.EndBatch();

    engine::NavWorld& nav = Navigation();
    const Vec3 from(-3, 0, -5), to(-3, 0, 5);
    EXPECT_GT(nav.CalculatePath(from, to).Length(), 15.0f);
    // Switching the obstacle changes the next path at once, with no frame in between.
    obstacle->SetEnabled(false);
    EXPECT_NEAR(nav.CalculatePath(from, to).Length(), 10.0f, 0.2f);
    obstacle->SetEnabled(true);
    EXPECT_GT(nav.CalculatePath(from, to).Length(), 15.0f);

    // Turned a quarter and moved aside, the wreck no longer blocks the lane.
    wreck.GetTransform().SetPositionAndRotation(Vec3(5, 0.5f, 0), engine::math::Euler(Vec3(0, 90, 0)));
    // A new pose does need a frame before the carved area follows. The long side now runs along z
    // at x = 5, so 5,0,4 is blocked while the lane at x = -3 is open.
    Frame();
    EXPECT_NEAR(nav.CalculatePath(from, to).Length(), 10.0f, 0.2f);
    EXPECT_FALSE(nav.SamplePosition(Vec3(5, 0, 4), 0.2f));
}

TEST_F(NavScene, AMovingSurfaceCarriesAgentsWhetherOrNotTheyAreItsChildren) {
    world.BeginBatch();
    NavMeshSurface& platform = Level(Vec3(0.0f), 5.0f);
    NavMeshAgent& loose = Agent(Vec3(-2, 0, -2));
    NavMeshAgent& child = Agent(Vec3(2, 0, -2), 0.0f, &platform.GetObject());
    world.EndBatch();
    ASSERT_TRUE(loose.IsOnNavMesh() && child.IsOnNavMesh());
    child.SetDestination(Vec3(2, 0, 3));

    Vec3 looseStart = loose.GetTransform().Position();
    // 0.05 a frame for 150 frames makes 7.5 in three seconds. The child should end at x = 2 + 7.5
    // = 9.5, although its destination was set once, before the platform moved.
    const Vec3 step(0.05f, 0.0f, 0.0f);
    bool childLostPath = false;
    for (int i = 0; i < 150; ++i) {
        platform.GetTransform().Translate(step, true);
        Frame();
        // Arriving may end the path, so having none counts as lost only for an agent that has not
        // arrived.
        childLostPath |= !child.HasPath() && !child.HasArrived();
    }
    Vec3 moved = step * 150.0f;
    EXPECT_LT(Flat(loose.GetTransform().Position() - (looseStart + moved)), 0.01f);
    EXPECT_FALSE(childLostPath);  // carried by its parent, never mistaken for a teleport
    EXPECT_TRUE(child.HasArrived());
    EXPECT_LT(Flat(child.GetTransform().Position() - (Vec3(2, 0, 3) + moved)), 0.05f);
}

TEST_F(NavScene, MovingTheObjectWarpsTheAgentAndKeepsItsDestination) {
    world.BeginBatch();
    Level();
    NavMeshAgent& bandit = Agent(Vec3(-6, 0, 0));
    world.EndBatch();
    bandit.SetDestination(Vec3(6, 0, 0));
    // Just lets it walk for 25 frames, so that the jump below happens in the middle of a path.
    RunUntil(0.5f, [] { return false; });
    // Moves the object and not the agent. The next frame has to notice the jump, put the agent
    // there and plan again from the new place to the old destination.
    bandit.GetTransform().SetPosition(Vec3(-6, 0, 6));
    Frame();
    EXPECT_LT(Flat(bandit.NextPosition() - Vec3(-6, 0, 6)), 0.2f);
    EXPECT_TRUE(bandit.HasPath() || bandit.PathPending());
    ASSERT_TRUE(RunUntil(10.0f, [&] { return bandit.HasArrived(); }));
    EXPECT_LT(Flat(bandit.GetTransform().Position() - Vec3(6, 0, 0)), 0.05f);

    // Off the mesh, then put back by code (what a patrol does for a lost agent).
    EXPECT_FALSE(bandit.Warp(Vec3(40, 0, 0)));
    EXPECT_FALSE(bandit.IsOnNavMesh());
    EXPECT_FALSE(bandit.SetDestination(Vec3(0, 0, 0)));
    bandit.GetTransform().SetPosition(Vec3(1, 0, 1));
    Frame();
    EXPECT_TRUE(bandit.IsOnNavMesh());
}

TEST_F(NavScene, SwitchingTheSurfaceOffAndOnTakesItsAgentsOffAndBack) {
    world.BeginBatch();
    NavMeshSurface& surface = Level();
    NavMeshAgent& bandit = Agent(Vec3(1, 0, 1));
    world.EndBatch();
    EXPECT_TRUE(bandit.IsOnNavMesh());
    // No frame runs between a switch and its check here: agents and queries must see the surface
    // come and go immediately.
    surface.SetEnabled(false);
    EXPECT_FALSE(bandit.IsOnNavMesh());
    EXPECT_FALSE(Navigation().SamplePosition(Vec3(1, 0, 1), 0.3f));
    surface.SetEnabled(true);
    EXPECT_TRUE(bandit.IsOnNavMesh());

    // A disabled agent leaves the crowd and keeps its settings.
    bandit.SetSpeed(5.0f);
    bandit.SetEnabled(false);
    EXPECT_FALSE(bandit.IsOnNavMesh());
    EXPECT_FALSE(bandit.SetDestination(Vec3(0, 0, 0)));
    bandit.SetEnabled(true);
    EXPECT_TRUE(bandit.IsOnNavMesh());
    EXPECT_EQ(bandit.Speed(), 5.0f);

    world.Destroy(surface.GetObject());
    // Unlike the switches above, the removal is checked only after a frame has run.
    Frame();
    EXPECT_FALSE(bandit.IsOnNavMesh());
}

TEST_F(NavScene, ABadBakedFileOrNoGeometryIsReportedWithTheObjectPath) {
    // The capture has to exist before EndBatch, because the surfaces bake and report there; no
    // frame runs in this test.
    engine::LogCapture log;
    world.BeginBatch();
    NavMeshSurface& withFile = Level();
    withFile.m_BakedFile = "/nonexistent/level.nav";
    SceneObject& empty = world.CreateObject("EmptyRoom");
    // This surface has no collider below it, so it has nothing to bake.
    empty.AddComponent<NavMeshSurface>();
    world.EndBatch();
    EXPECT_TRUE(log.Contains("Level: NavMeshSurface m_BakedFile", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("/nonexistent/level.nav"));
    EXPECT_NE(withFile.Mesh(), nullptr);  // baked from the scene instead
    EXPECT_TRUE(log.Contains("EmptyRoom: NavMeshSurface: no walkable geometry", engine::LogLevel::Error));
}

TEST_F(NavScene, ASavedBakeIsLoadedUntilTheLevelChangesThenReportedAsStaleAndBakedAgain) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "dorvane-nav-stamp-test" / "level.nav";
    // A file left by a run that stopped early would be loaded in the first round, where none may
    // exist, so the folder is cleared at the start as well as at the end.
    std::filesystem::remove_all(file.parent_path());
    // Builds the same level each time except for the crate's place, which is the change the saved
    // file has to be checked against. The file name is set before the batch ends, in time for the
    // surface to look for it.
    auto surfaceWith = [&](const Vec3& crateAt) -> NavMeshSurface& {
        world.BeginBatch();
        NavMeshSurface& surface = Level();
        surface.m_BakedFile = file.string();
        Slab(surface.GetObject(), "Crate", crateAt, Vec3(2.0f, 1.0f, 2.0f));
        world.EndBatch();
        return surface;
    };
    {
        engine::LogCapture log;
        NavMeshSurface& first = surfaceWith(Vec3(3, 0.5f, 0));
        EXPECT_TRUE(log.Contains("is missing", engine::LogLevel::Error)) << "no bake yet: reported, and baked at load";
        EXPECT_TRUE(log.Contains("dorvane-tools bake-navmesh"));
        EXPECT_FALSE(first.LoadedFromFile());
        ASSERT_TRUE(first.Mesh() && first.Mesh()->IsBaked());
        // Nothing in the test creates the folder, so the save has to do it.
        ASSERT_TRUE(first.SaveBake()) << "the tool's save";
        // The old level must be gone before the next round, or its mesh would still answer the
        // position samples there.
        world.Destroy(first.GetObject());
        Frame();
    }
    {
        engine::LogCapture log;
        NavMeshSurface& same = surfaceWith(Vec3(3, 0.5f, 0));
        EXPECT_TRUE(same.LoadedFromFile());
        EXPECT_FALSE(log.Contains("m_BakedFile", engine::LogLevel::Error));
        // The crate covers x 2 to 4 and its top is at y = 1, out of reach of a 0.3 sample at
        // ground height.
        EXPECT_FALSE(Navigation().SamplePosition(Vec3(3, 0, 0), 0.3f)) << "the crate's cut is in the loaded mesh";
        world.Destroy(same.GetObject());
        Frame();
    }
    {
        engine::LogCapture log;
        // With the crate moved from x 3 to -3 the file no longer fits. The two samples below tell
        // the meshes apart: a loaded old one would be open at -3 and cut at 3.
        NavMeshSurface& moved = surfaceWith(Vec3(-3, 0.5f, 0));
        EXPECT_TRUE(log.Contains("is stale", engine::LogLevel::Error));
        EXPECT_TRUE(log.Contains(file.string()));
        EXPECT_FALSE(moved.LoadedFromFile());
        EXPECT_TRUE(Navigation().SamplePosition(Vec3(3, 0, 0), 0.3f)) << "baked from the level as it is now";
        EXPECT_FALSE(Navigation().SamplePosition(Vec3(-3, 0, 0), 0.3f));
    }
    std::filesystem::remove_all(file.parent_path());
}

TEST(NavContent, ComponentsReadTheirFieldsByName) {
    // There is no fixture here to set up a world, so the types are registered by hand before the
    // lookup.
    engine::RegisterNavTypes();
    const engine::TypeInfo* type = engine::TypeRegistry::Global().Find("NavMeshAgent");
    ASSERT_NE(type, nullptr);
    auto object = type->Create();
    auto* agent = dynamic_cast<NavMeshAgent*>(object.get());
    ASSERT_NE(agent, nullptr);
    engine::LoadContext ctx("scenes/test.scene.json", nullptr);
    type->ReadFields(agent,
                     engine::Json{{"m_Speed", 2.0}, {"m_StoppingDistance", 0.15}, {"m_ObstacleAvoidance", "Low"},
                                  {"m_UpdateRotation", false}},
                     ctx);
    EXPECT_EQ(agent->m_Speed, 2.0f);
    EXPECT_EQ(agent->m_ObstacleAvoidance, engine::NavAvoidance::Low);
    EXPECT_FALSE(agent->m_UpdateRotation);
    // Enum values are read by name, and an unknown name must throw instead of leaving the old
    // value in place.
    EXPECT_THROW(type->ReadFields(agent, engine::Json{{"m_ObstacleAvoidance", "Sideways"}}, ctx), engine::ContentError);
    for (const char* name : {"NavMeshSurface", "NavMeshObstacle", "NavMeshModifier"})
        EXPECT_NE(engine::TypeRegistry::Global().Find(name), nullptr) << name;
}

}  // namespace
