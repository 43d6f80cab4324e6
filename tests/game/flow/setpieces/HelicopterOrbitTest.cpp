// The helicopter orbit on a stepped clock: rooms served in order and the orbit disabled after the last,
// the first room reached at once, the start angle on the room's bearing, stop zones live only inside
// their room, the meshes back after the kill camera, and the spiral mover's end at its real goal height.
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Harness.h"
#include "framework/TriggerEventLauncher.h"
#include "game/GameModule.h"
#include "game/flow/Room.h"
#include "game/flow/setpieces/HelicopterOrbit.h"
#include "game/player/kit/KillCamera.h"
#include "tests/support/EventTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Dorvane::HellCopterMovement;
using Dorvane::Environment::Room;

// Checks the orbit, its stop zones and the spiral mover in small worlds built by hand, with no
// scene loaded. The tests wire rooms, a building centre and a helicopter together, step once so
// that the components start, and only then read their state. Room and trigger events are raised
// directly instead of being earned by a fight or a collision, and their effect is read straight
// after the call or after more stepped time. The builders return references into the harness's
// world, so these are good only while the fixture lives.
class OrbitRig : public ::testing::Test {
protected:
    OrbitRig() { Dorvane::RegisterGameTypes(); }
    // Current is shared by the whole process and may still point at a fake camera on a finished
    // test's stack. This body runs before the member h is destroyed, so neither the world's
    // teardown nor the next test meets a dangling pointer.
    ~OrbitRig() override { Tessaly::Brackwell::KillCamera::Current = nullptr; }

    // The room object keeps its default place; only the child standing point carries the position.
    // The orbit takes its radius and height from that point: {0, 10, -20} gives a radius of 20,
    // and {20, 25, 0} a target height of 25.
    Room& MakeRoom(const std::string& name, engine::Vec3 standing) {
        engine::SceneObject& object = h.GetWorld().CreateObject(name);
        auto* room = object.AddComponent<Room>();
        engine::SceneObject& stand = h.GetWorld().CreateObject("Standing", &object);
        stand.GetTransform().SetPosition(standing);
        room->SetStandingPosition(&stand);
        return *room;
    }

    // The centre keeps its default position, so the tests treat the origin as the axis. The
    // helicopter starts 30 units out at height 5, which is no test room's radius or height, so a
    // matching value must have come from the room. Rooms are served in the order given and have to
    // be listed before the first step.
    HellCopterMovement& MakeOrbit(const std::vector<Room*>& rooms) {
        engine::SceneObject& centre = h.GetWorld().CreateObject("Building");
        engine::SceneObject& helicopter = h.GetWorld().CreateObject("Helicopter");
        helicopter.GetTransform().SetPosition({30.0f, 5.0f, 0.0f});
        auto* orbit = helicopter.AddComponent<HellCopterMovement>();
        orbit->m_BuildingCenter.Reset(&centre);
        for (Room* room : rooms) orbit->m_Rooms.emplace_back(room);
        // The first value, 10 degrees a second, is the circling speed the tests expect back after
        // a halt.
        orbit->m_AngleSpeed = {10.0f, 20.0f};
        orbit->m_DisplacementSpeed = {1.0f, 2.0f};
        return *orbit;
    }

    engine::testing::Harness h;
};

TEST_F(OrbitRig, RoomsAreServedInOrderAndTheOrbitStopsAfterTheLast) {
    Room& first = MakeRoom("Room 1", {0.0f, 10.0f, -20.0f});
    Room& second = MakeRoom("Room 2", {20.0f, 25.0f, 0.0f});
    Room& third = MakeRoom("Room 3", {-15.0f, 40.0f, 0.0f});
    HellCopterMovement& orbit = MakeOrbit({&first, &second, &third});
    h.Step();
    EXPECT_EQ(orbit.RoomIndex(), 0);
    EXPECT_TRUE(orbit.HasReachedDesiredLevel()) << "the first room counts as reached at once";
    EXPECT_NEAR(orbit.m_SpiralRadius, 20.0f, 1e-3f);
    // The start angle puts the circle point on the room's bearing from the axis.
    const float radians = glm::radians(orbit.Angle());
    // The circle point is (-r cos a, r sin a) in x and z. For a room at x 0, z -20 and r = 20 the
    // cosine must be 0 and the sine -1, so the angle is -90 degrees or 270. One frame at 10
    // degrees a second moves the point by about 0.06 units, well within the 0.2 allowed.
    EXPECT_NEAR(-20.0f * std::cos(radians), 0.0f, 0.2f) << "one frame of circling past it";
    EXPECT_NEAR(20.0f * std::sin(radians), -20.0f, 0.2f);

    // The orbit reacts inside the call, so the new index and target height are read without a step
    // in between.
    engine::EventTestAccess::Raise(first.OnRoomComplete);
    EXPECT_EQ(orbit.RoomIndex(), 1);
    EXPECT_FALSE(orbit.HasReachedDesiredLevel());
    EXPECT_FLOAT_EQ(orbit.m_TargetHeight, 25.0f);
    // The height closes by t squared a frame (t = 2 per second on the way): a third of the climb in 6 s.
    h.StepSeconds(6.0);
    // The climb is 20 units, from 5 to 25. At 60 frames a second t is 2/60, so a frame closes
    // about 0.0011 of the gap that remains; after 360 frames some 0.67 of it is left and 0.33
    // climbed. Closing by t instead of t squared would have finished the climb and broken the
    // upper bound.
    const float climbed = (orbit.GetTransform().Position().y - 5.0f) / 20.0f;
    EXPECT_GT(climbed, 0.25f);
    EXPECT_LT(climbed, 0.45f);

    // Room 2 completes while the helicopter is still on its way up, so the index has to advance on
    // completion alone, not on having reached the level.
    engine::EventTestAccess::Raise(second.OnRoomComplete);
    EXPECT_EQ(orbit.RoomIndex(), 2);
    engine::EventTestAccess::Raise(third.OnRoomComplete);
    EXPECT_FALSE(orbit.Enabled()) << "disabled after the last room";
    const engine::Vec3 parked = orbit.GetTransform().Position();
    h.StepSeconds(1.0);
    EXPECT_EQ(orbit.GetTransform().Position(), parked);
}

TEST_F(OrbitRig, AStopZoneHaltsTheCirclingOnlyWhileItsRoomRuns) {
    Room& first = MakeRoom("Room 1", {0.0f, 10.0f, -20.0f});
    Room& second = MakeRoom("Room 2", {20.0f, 25.0f, 0.0f});
    // Being a child of the room's object is what ties this zone to room 1; the loose zone below
    // has no parent and so no room.
    engine::SceneObject& zone = h.GetWorld().CreateObject("Stop", &first.GetObject());
    auto* launcher = zone.AddComponent<KorvaKit::Utilities::TriggerEventLauncher>();
    zone.AddComponent<Dorvane::HellCopterMovementStopper>();
    engine::SceneObject& looseZone = h.GetWorld().CreateObject("Loose stop");
    auto* looseLauncher = looseZone.AddComponent<KorvaKit::Utilities::TriggerEventLauncher>();
    looseZone.AddComponent<Dorvane::HellCopterMovementStopper>();
    HellCopterMovement& orbit = MakeOrbit({&first, &second});
    // The trigger events carry this collider, which sits on a child of the helicopter, so the halt
    // has to find the orbit from a part of its hull.
    engine::SceneObject& hull = h.GetWorld().CreateObject("Hull", &orbit.GetObject());
    auto* hullCollider = hull.AddComponent<engine::BoxCollider>();
    h.Step();
    EXPECT_FALSE(zone.ActiveSelf()) << "asleep until its room is reached";
    EXPECT_TRUE(looseZone.ActiveSelf()) << "outside any room it is live from the start";

    engine::EventTestAccess::Raise(first.OnRoomReached);
    EXPECT_TRUE(zone.ActiveSelf());
    engine::EventTestAccess::Raise(launcher->OnTriggerEnterEvent, zone, *hullCollider);
    EXPECT_FLOAT_EQ(orbit.CirclingSpeed(), 0.0f);
    const float angle = orbit.Angle();
    h.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(orbit.Angle(), angle) << "the circling halts";

    engine::EventTestAccess::Raise(first.OnRoomComplete);
    EXPECT_FALSE(zone.ActiveSelf());
    EXPECT_FLOAT_EQ(orbit.CirclingSpeed(), 10.0f) << "the next room restores the circling";
    // Room 1 is over and its own zone asleep, yet the loose zone still halts the orbit. The speed
    // was back at 10 just before, so the 0 can only come from this event.
    engine::EventTestAccess::Raise(looseLauncher->OnTriggerEnterEvent, looseZone, *hullCollider);
    EXPECT_FLOAT_EQ(orbit.CirclingSpeed(), 0.0f);
}

TEST_F(OrbitRig, AHaltBeforeTheOrbitsFirstFrameIsNotTheSpeedTheNextRoomRestores) {
    Room& first = MakeRoom("Room 1", {0.0f, 10.0f, -20.0f});
    Room& second = MakeRoom("Room 2", {20.0f, 25.0f, 0.0f});
    HellCopterMovement& orbit = MakeOrbit({&first, &second});
    // Disabling comes before the first step, so the halt arrives while the orbit has not yet run a
    // frame. If the orbit took its current speed of 0 as the one to restore, both speed checks
    // below would read 0 instead of 10.
    orbit.SetEnabled(false);  // enabled by the opening flight, which may pass a stop zone first
    orbit.HaltCircling();
    h.Step();
    orbit.SetEnabled(true);
    h.Step();
    EXPECT_EQ(orbit.RoomIndex(), 0);
    EXPECT_FLOAT_EQ(orbit.CirclingSpeed(), 10.0f) << "the first room starts at the scene's circling speed";
    orbit.HaltCircling();
    engine::EventTestAccess::Raise(first.OnRoomComplete);
    EXPECT_FLOAT_EQ(orbit.CirclingSpeed(), 10.0f) << "and so does the next";
}

// One flag answers both queries, so a test switches the kill camera on and off by hand; following
// a projectile does nothing here.
class FakeKillCamera : public Tessaly::Brackwell::IKillCamera {
public:
    bool HasStartedOnce() const override { return active; }
    bool IsActive() const override { return active; }
    void StartFollowing(Tessaly::Brackwell::Legacy::Projectile&, const engine::Vec3&, engine::Transform*,
                        std::function<void()>) override {}
    bool active = false;
};

TEST_F(OrbitRig, TheHelicopterIsHiddenOnlyWhileTheKillCameraRuns) {
    Room& first = MakeRoom("Room 1", {0.0f, 10.0f, -20.0f});
    HellCopterMovement& orbit = MakeOrbit({&first});
    auto* mesh = h.GetWorld().CreateObject("Body", &orbit.GetObject()).AddComponent<engine::MeshRenderer>();
    orbit.m_HelicopterMeshList.emplace_back(mesh);
    FakeKillCamera killCamera;
    Tessaly::Brackwell::KillCamera::Current = &killCamera;
    h.Step();
    EXPECT_TRUE(mesh->Enabled());
    // The orbit is not told of the change: it has to look at the camera again in each step, which
    // is why every flip of the flag is followed by one.
    killCamera.active = true;
    h.Step();
    EXPECT_FALSE(mesh->Enabled());
    killCamera.active = false;
    h.Step();
    EXPECT_TRUE(mesh->Enabled()) << "back once the kill camera ends";
}

TEST_F(OrbitRig, TheSpiralEndsAtItsGoalHeightAboveARaisedCentre) {
    engine::SceneObject& centre = h.GetWorld().CreateObject("Centre");
    centre.GetTransform().SetPosition({0.0f, 50.0f, 0.0f});
    engine::SceneObject& mover = h.GetWorld().CreateObject("Mover");
    mover.GetTransform().SetPosition({5.0f, 80.0f, 0.0f});
    auto* spiral = mover.AddComponent<Dorvane::SpiralMovement>();
    spiral->m_BuildingCenter.Reset(&centre);
    // The target height counts from the centre, not from the world's zero: 50 + 10 puts the end at
    // 60, and the mover comes down to it from 80.
    spiral->m_TargetHeight = 10.0f;
    spiral->m_TransitionSpeed = 2.0f;
    int reached = 0;
    engine::Subscription watch = spiral->OnDestinationReached.Subscribe([&] { ++reached; });
    h.Step();
    EXPECT_EQ(reached, 0) << "30 units above the goal height of 60 is not there yet";
    ASSERT_TRUE(h.RunUntil([&] { return reached > 0; }, 2000));
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(spiral->Enabled());
    EXPECT_NEAR(mover.GetTransform().Position().y, 60.0f, 0.02f);
}

}  // namespace
