/*
 * Checks the helpers for transforms, tweens, time scale, prefab copies, debug shapes and
 * navigation paths against a real engine world. The fixture owns that world, and a test acts on it
 * by creating objects, calling a helper and, where the effect takes time, stepping frames by hand.
 * Nothing advances between those steps, so a check made without a frame in between proves that the
 * effect is immediate. Static engine state outlives a single test, so the fixture resets it on the
 * way out, and the destroy counter is zeroed by the test that reads it.
 */
#include "framework/GameObjectUtility.h"
#include "framework/HelperDebug.h"
#include "framework/HelperNav.h"
#include "framework/HelperPose.h"
#include "framework/HelperTime.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

namespace {

namespace Helper = KorvaKit::Utilities::Helper;
using engine::Vec3;

// Compares each axis on its own with an absolute tolerance of 0.001, enough to absorb the float
// error of rotations and tweens. The checks are non-fatal, so one call can report up to three
// differing axes.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// Counts OnDestroy calls in a static, because the components themselves are gone by the time a
// test wants the number. The count is shared by the whole process, so set it to zero before the
// action being measured.
class DestroyCounter : public engine::Component {
    DORVANE_OBJECT(DestroyCounter, engine::Component)
public:
    void OnDestroy() override { ++destroyed; }
    static inline int destroyed = 0;
};

class HelperPoseTest : public ::testing::Test {
protected:
    // A destructor body runs before the members are destroyed, so the statics are reset while the
    // world still exists.
    ~HelperPoseTest() override { engine::ResetAllStatics(); }
    // The default step is a tenth of a second, so Frames(5) covers about half of a one-second
    // tween.
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
    engine::World world;
};

TEST_F(HelperPoseTest, OffsetsCopyAndApplyLocalPoses) {
    engine::SceneObject& parent = world.CreateObject("Holder");
    // The parent sits away from the origin so that local and world positions differ. A helper that
    // mixed them up would give 1 instead of 11 on x further down.
    parent.GetTransform().SetPosition(Vec3(10, 0, 0));
    engine::SceneObject& source = world.CreateObject("Grip", &parent);
    source.GetTransform().SetLocalPosition(Vec3(1, 2, 3));
    source.GetTransform().SetLocalEulerAngles(Vec3(0, -90, 0));
    source.GetTransform().SetLocalScale(Vec3(2));

    Helper::TransformOffset offset;
    offset.CopyFrom.Reset(&source);
    offset.CopyValue();
    // CopyValue takes the pose once and then lets go of its source, which is why the second call
    // below must leave the stored values alone.
    EXPECT_FALSE(offset.CopyFrom.IsSet());
    ExpectNear(offset.Position, Vec3(1, 2, 3));
    ExpectNear(offset.Rotation, Vec3(0, 270, 0));  // brought into 0..360
    ExpectNear(offset.Scale, Vec3(2));
    offset.CopyValue();  // nothing to copy any more
    ExpectNear(offset.Position, Vec3(1, 2, 3));

    engine::SceneObject& target = world.CreateObject("Sight", &parent);
    // Comparing addresses shows that the transform passed in is the one handed back, not a copy,
    // so calls can be chained on it.
    EXPECT_EQ(&Helper::SetOffset(target.GetTransform(), offset), &target.GetTransform());
    // The stored local (1, 2, 3) is applied under the parent at x = 10, giving the world position
    // (11, 2, 3).
    ExpectNear(target.GetTransform().Position(), Vec3(11, 2, 3));
    ExpectNear(target.GetTransform().Forward(), source.GetTransform().Forward());
    EXPECT_EQ(Helper::FullObjectPath(target), "Holder/Sight");
}

TEST_F(HelperPoseTest, DeleteAllChildsDestroysThemAtOnce) {
    engine::SceneObject& list = world.CreateObject("List");
    for (int i = 0; i < 3; ++i) world.CreateObject("Row", &list).AddComponent<DestroyCounter>();
    // Zeroed after the rows are built and just before the call, so only destructions caused by the
    // helper are counted.
    DestroyCounter::destroyed = 0;
    Helper::DeleteAllChilds(list.GetTransform());
    // No frame has run since the call, so a destruction put off to the end of the frame would
    // still read 0 here.
    EXPECT_EQ(DestroyCounter::destroyed, 3);
    EXPECT_EQ(list.ChildCount(), 0u);
}

TEST_F(HelperPoseTest, SnapAndLookKeepsHeightAndFacesAlongTheFlatForward) {
    engine::SceneObject& player = world.CreateObject("Player");
    player.GetTransform().SetPosition(Vec3(0, 1.7f, 0));
    engine::SceneObject& spot = world.CreateObject("CoverSpot");
    spot.GetTransform().SetPosition(Vec3(5, 0, -2));
    spot.GetTransform().SetEulerAngles(Vec3(30, 90, 0));  // pitched; only the flat direction counts
    Helper::SnapAndLook(player.GetTransform(), spot.GetTransform());
    ExpectNear(player.GetTransform().Position(), Vec3(5, 1.7f, -2));
    // A yaw of 90 degrees turns forward from +z to +x. Had the 30 degree pitch been kept, y would
    // be about half a unit away from zero.
    ExpectNear(player.GetTransform().Forward(), Vec3(1, 0, 0));
}

TEST_F(HelperPoseTest, DoMoveDynamicEndsOnAMovingTargetAndDiesWithItsObject) {
    engine::SceneObject& mover = world.CreateObject("Card");
    engine::SceneObject& target = world.CreateObject("Slot");
    target.GetTransform().SetPosition(Vec3(10, 0, 0));
    Helper::DoMoveDynamic(mover.GetTransform(), target.GetTransform(), 1.0f);
    Frames(5);
    // The target jumps when the tween is about halfway. A tween that had stored its end point at
    // the start would finish at (10, 0, 0).
    target.GetTransform().SetPosition(Vec3(0, 0, 8));
    // Eleven steps of 0.1 make 1.1 seconds, one step beyond the duration, so rounding in the
    // summed time cannot leave the tween unfinished.
    Frames(6);
    ExpectNear(mover.GetTransform().Position(), Vec3(0, 0, 8));

    engine::SceneObject& doomed = world.CreateObject("Doomed");
    engine::Tween tween = Helper::DoMoveDynamic(doomed.GetTransform(), target.GetTransform(), 1.0f);
    Frames(2);
    world.Destroy(doomed);
    Frames(2);  // would touch freed memory if the tween outlived its object
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(HelperPoseTest, PauseEasesTimeToZeroOnUnscaledTimeAndUnpauseSkipsItsCallback) {
    int paused = 0;
    // The easing lasts 0.5 seconds: after three frames (0.3) the scale is still above zero, after
    // six (0.6) it is exactly zero. Driven by scaled time, the tween would slow itself down as it
    // went.
    Helper::PauseTime(0.5f, [&paused] { ++paused; });
    Frames(3);
    EXPECT_GT(world.GetTime().TimeScale(), 0.0f);
    Frames(3);
    EXPECT_EQ(world.GetTime().TimeScale(), 0.0f);
    EXPECT_EQ(paused, 1);

    Helper::PauseTime(0.5f, [&paused] { ++paused; });
    Frames(1);
    // Comes 0.1 seconds into a 0.5 second pause. The ten frames that follow reach well past the
    // moment when the pause would have ended, so an unchanged count shows that its callback was
    // dropped.
    Helper::UnPauseTime();
    Frames(10);
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(paused, 1);
}

// Carries one reflected field, so a test can tell whether a copy took over the value or merely has
// the default 0.
class Marker : public engine::Component {
    DORVANE_OBJECT(Marker, engine::Component)
public:
    int m_Value = 0;
    static void Reflect(engine::TypeBuilder<Marker>& t) { t.Field("m_Value", &Marker::m_Value); }
};

TEST_F(HelperPoseTest, InstantiatedCopiesKeepTheirLocalPoseUnderTheNewParent) {
    engine::AssetSettings settings;
    settings.contentFolder = DORVANE_CONTENT_DIR;
    world.AddSystem<engine::AssetSystem>(world, settings);

    engine::SceneObject& prefab = world.CreateObject("Badge");
    prefab.GetTransform().SetPosition(Vec3(1, 2, 0));
    Marker* original = prefab.AddComponent<Marker>();
    original->m_Value = 4;
    engine::SceneObject& panel = world.CreateObject("Panel");
    panel.GetTransform().SetPosition(Vec3(100, 0, 0));

    Marker* copy = KorvaKit::Utilities::GameObjectUtility::InstantiatePrefab(*original, &panel.GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->m_Value, 4);
    EXPECT_EQ(copy->GetObject().Parent(), &panel);
    // The local (1, 2, 0) is reused under the panel at x = 100, which gives 101. Keeping the world
    // position would have left x at 1.
    ExpectNear(copy->GetTransform().Position(), Vec3(101, 2, 0));
}

TEST_F(HelperPoseTest, DebugShapesArePlacedScaledAndColouredPrimitives) {
    engine::SceneObject& holder = world.CreateObject("Holder");
    holder.GetTransform().SetPosition(Vec3(0, 10, 0));
    engine::SceneObject& sphere =
        Helper::CreateDebugSphere(Vec3(1, 2, 3), 0.5f, engine::Color(1, 0, 0), &holder.GetTransform(), true);
    EXPECT_EQ(sphere.Parent(), &holder);
    // The position is a world position: the holder is at y = 10, yet the sphere ends at y = 2 and
    // not at 12.
    ExpectNear(sphere.GetTransform().Position(), Vec3(1, 2, 3));
    ExpectNear(sphere.GetTransform().LocalScale(), Vec3(0.5f));
    EXPECT_EQ(sphere.GetComponent<engine::MeshRenderer>()->Mesh(), engine::MeshShape::Sphere);
    EXPECT_EQ(sphere.GetComponent<engine::MeshRenderer>()->GetColor(), engine::Color(1, 0, 0));
    // The sphere was made with a trailing true and its collider is off; the cube below is made
    // without that argument and its collider stays on.
    EXPECT_FALSE(sphere.GetComponent<engine::SphereCollider>()->Enabled());

    engine::SceneObject& cube = Helper::CreateDebugCube(Vec3(0), Vec3(1, 2, 3), engine::Color::White());
    ExpectNear(cube.GetTransform().LocalScale(), Vec3(1, 2, 3));
    EXPECT_TRUE(cube.GetComponent<engine::BoxCollider>()->Enabled());
}

TEST_F(HelperPoseTest, PathLengthCountsOnlyCompletePaths) {
    EXPECT_EQ(Helper::GetNavPathLength(Vec3(0), Vec3(5, 0, 0)), 0.0f);  // no navigation at all

    engine::NavGeometry floor;
    floor.AddQuad(Vec3(0.0f), engine::Vec2(10.0f, 10.0f));
    floor.AddQuad(Vec3(22.0f, 0.0f, 0.0f), engine::Vec2(2.0f, 2.0f));  // an island nobody can walk to
    engine::NavMesh mesh;
    ASSERT_TRUE(mesh.Bake(floor, {}).IsOk());
    engine::NavigationSystem::Install(world).Navigation().AddMesh(std::move(mesh));

    EXPECT_NEAR(Helper::GetNavPathLength(Vec3(-5, 0, 0), Vec3(5, 0, 0)), 10.0f, 0.2f);
    EXPECT_EQ(Helper::GetNavPathLength(Vec3(0), Vec3(22, 0, 0)), 0.0f);

    engine::NavPath path;
    path.status = engine::NavPathStatus::Complete;
    path.corners = {Vec3(0), Vec3(3, 0, 0), Vec3(3, 0, 4)};
    // The segments are 3 and 4 long, 7 together. The same corners give 0 once the status is
    // Partial, so the status alone decides there.
    EXPECT_FLOAT_EQ(Helper::GetNavPathLength(path), 7.0f);
    path.status = engine::NavPathStatus::Partial;
    EXPECT_EQ(Helper::GetNavPathLength(path), 0.0f);
    path.status = engine::NavPathStatus::Complete;
    // A single corner has no segment to measure, so even a complete path has length 0.
    path.corners.resize(1);
    EXPECT_EQ(Helper::GetNavPathLength(path), 0.0f);
}

}  // namespace
