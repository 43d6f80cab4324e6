// The helicopter ride on a stepped clock: the boarding timeline under slow motion (door 1 on game time,
// doors 2 and 1 on arrival, take-off on real time), the transfer onto a path in distance / speed, the
// follower's end events for both speed signs and the passenger view's signed yaw.
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/spline/SplineContainer.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "game/flow/LevelController.h"
#include "game/flow/setpieces/HelicopterOrbit.h"
#include "game/flow/setpieces/HelicopterRide.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Dorvane;

// Tests the ride's parts separately and then as one chain from boarding to following. Paths are
// straight two-point splines, so distances, end points and travel times can be worked out by hand.
// In the chain, control passes from the mission start to the doors, then to the take-off, the path
// change and last the follower, which moves the helicopter along the spline. Most time checks come
// in pairs, one just before an event is due and one just after, so both the step lengths and the
// time scale in force matter.
class RideRig : public ::testing::Test {
protected:
    RideRig() { RegisterGameTypes(); }

    // Linear knots keep the path an exact straight segment, so its length is simply the distance
    // between the two points.
    engine::SplineContainer& StraightPath(engine::Vec3 from, engine::Vec3 to) {
        auto* spline = h.GetWorld().CreateObject("Path").AddComponent<engine::SplineContainer>();
        spline->SetType(engine::SplineType::Linear);
        spline->SetKnots({engine::SplineKnot{from}, engine::SplineKnot{to}});
        return *spline;
    }

    // The follower lives on an object of its own and moves the helicopter through a reference, so
    // destroying one does not remove the other. Following is off until SetFollow or a path change
    // turns it on.
    HelicopterMoveAlongPath& Follower(engine::SceneObject& helicopter, engine::SplineContainer& path, float speed) {
        auto* follower = h.GetWorld().CreateObject("Follower").AddComponent<HelicopterMoveAlongPath>();
        follower->m_Helicopter.Reset(&helicopter);
        follower->m_Spline.Reset(&path);
        follower->m_Speed = speed;
        return *follower;
    }

    engine::testing::Harness h;
};

TEST_F(RideRig, TheFollowerRaisesEachEndOnceForBothSpeedSigns) {
    struct Case {
        float speed;
        bool matchRotation;
        float endZ;
        float yaw;  // of the helicopter at the end, degrees
    };
    // The helicopter starts halfway along a 20 unit path, and 3 seconds at speed 10 cover 30
    // units, enough to run out of path in either direction. Positive speed ends at z = 20,
    // negative at z = 0. Only the case that matches rotation while going backwards turns the
    // helicopter, to 180 degrees, so that it faces the way it travels.
    for (const Case c : {Case{10.0f, false, 20.0f, 0.0f}, Case{-10.0f, false, 0.0f, 0.0f}, Case{-10.0f, true, 0.0f, 180.0f}}) {
        engine::SplineContainer& path = StraightPath({0.0f, 5.0f, 0.0f}, {0.0f, 5.0f, 20.0f});
        engine::SceneObject& helicopter = h.GetWorld().CreateObject("Helicopter");
        helicopter.GetTransform().SetPosition({0.0f, 5.0f, 10.0f});
        HelicopterMoveAlongPath& follower = Follower(helicopter, path, c.speed);
        follower.m_MatchRotation = c.matchRotation;
        follower.SetFollow(true);
        int ends = 0;
        int beginnings = 0;
        // No frame passes between SetFollow and these subscriptions, so the counters see whatever
        // the stepped time raises.
        engine::Subscription a = follower.RecheadEnd.Subscribe([&] { ++ends; });
        engine::Subscription b = follower.ReachedBeginning.Subscribe([&] { ++beginnings; });
        h.StepSeconds(3.0);
        EXPECT_FALSE(follower.Follow()) << "speed " << c.speed;
        EXPECT_EQ(ends, c.speed > 0 ? 1 : 0) << "speed " << c.speed;
        EXPECT_EQ(beginnings, c.speed < 0 ? 1 : 0) << "speed " << c.speed;
        EXPECT_NEAR(helicopter.GetTransform().Position().z, c.endZ, 1e-3f);
        // Adding 360 before fmod brings a negative yaw into 0 to 360. Taking the smaller of yaw
        // and 360 - yaw then gives the turn away from 0 whatever its side: 359.9 becomes 0.1 and
        // passes as 0, while 180 and -180 both give 180.
        const float yaw = std::fmod(helicopter.GetTransform().EulerAngles().y + 360.0f, 360.0f);
        EXPECT_NEAR(std::min(yaw, 360.0f - yaw), std::min(c.yaw, 360.0f - c.yaw), 0.5f) << "speed " << c.speed;
        // Each case builds its own path, helicopter and follower, so the old ones are removed
        // before the next case starts.
        h.GetWorld().Destroy(helicopter);
        h.GetWorld().Destroy(path.GetObject());
        h.GetWorld().Destroy(follower.GetObject());
        h.Step();
    }
}

TEST_F(RideRig, ThePassengerViewTakesTheSignedYaw) {
    // The heading is 30 degrees from forward towards +x. Comparing with the engine's own signed
    // angle about the up axis checks the sign convention as well as the size.
    EXPECT_NEAR(Helicopter::SignedYaw({0, 0, 1}, {std::sin(glm::radians(30.0f)), 0, std::cos(glm::radians(30.0f))}),
                engine::math::SignedAngle({0, 0, 1}, {std::sin(glm::radians(30.0f)), 0, std::cos(glm::radians(30.0f))}, engine::math::Up),
                1e-4f);
    // A zero vector has no heading; the answer has to be a plain 0, not the NaN that normalising
    // it could give.
    EXPECT_FLOAT_EQ(Helicopter::SignedYaw({0, 0, 0}, {0, 0, 1}), 0.0f);

    engine::SceneObject& body = h.GetWorld().CreateObject("Helicopter");
    auto* helicopter = body.AddComponent<Helicopter>();
    // This step lets the component take its starting heading, so that the first turn is measured
    // from a known direction.
    h.Step();
    // The second turn undoes the first, so the delta must be measured from the previous frame:
    // from the starting heading it would come out as 0, not 30.
    for (float turn : {30.0f, -30.0f}) {
        const engine::Vec3 before = body.GetTransform().Forward();
        body.GetTransform().SetEulerAngles(body.GetTransform().EulerAngles() + engine::Vec3(0.0f, turn, 0.0f));
        h.Step();
        EXPECT_NEAR(std::abs(helicopter->LastYawDelta()), 30.0f, 1e-2f);
        EXPECT_NEAR(helicopter->LastYawDelta(), engine::math::SignedAngle(before, body.GetTransform().Forward(), engine::math::Up), 1e-3f);
    }
    // A frame without a turn brings the value back to 0; it does not keep or add up earlier turns.
    h.Step();
    EXPECT_FLOAT_EQ(helicopter->LastYawDelta(), 0.0f);
}

TEST_F(RideRig, BoardingUnderSlowMotionThenTakeOffTransferAndFollowing) {
    auto* controller = h.GetWorld().CreateObject("Mission").AddComponent<LevelController>();
    engine::SceneObject& helicopter = h.GetWorld().CreateObject("Helicopter");
    engine::SceneObject& leaf1 = h.GetWorld().CreateObject("Door 1", &helicopter);
    engine::SceneObject& leaf2 = h.GetWorld().CreateObject("Door 2", &helicopter);
    auto* door1 = leaf1.AddComponent<HelicopterDoor>();
    auto* door2 = leaf2.AddComponent<HelicopterDoor>();
    for (HelicopterDoor* door : {door1, door2}) {
        door->m_XDisplacement = 1.0f;
        door->m_XDuration = 0.2f;
        door->m_ZDuration = 0.2f;
    }
    leaf1.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    // Boarding, take-off and path change get no references to each other here; sitting on the same
    // object is all that links them.
    auto* boarding = helicopter.AddComponent<CallPlayerToHelicopter>();
    boarding->m_Door1.Reset(door1);
    boarding->m_Door2.Reset(door2);
    auto* takeOff = helicopter.AddComponent<HelicopterTakeOff>();
    auto* change = helicopter.AddComponent<HelicopterChangePath>();
    change->m_Speed = 10.0f;
    engine::SplineContainer& path = StraightPath({0.0f, 20.0f, 0.0f}, {0.0f, 20.0f, 100.0f});
    HelicopterMoveAlongPath& follower = Follower(helicopter, path, 5.0f);
    // Despite its name this field takes the follower, not the spline container; the path is
    // reached through the follower.
    takeOff->m_Spline.Reset(&follower);
    takeOff->m_TakeOffDuration = 1.0f;
    int takeOffEnds = 0;
    engine::Subscription ended = takeOff->m_OnTakeOffEnd.Subscribe([&] { ++takeOffEnds; });
    // One frame at normal speed lets the components start before the mission event is raised.
    h.Step();

    h.GetTime().SetTimeScale(0.25f);
    controller->TutorialMissionStarted();  // any start raises the mission-started event
    ASSERT_TRUE(controller->IsMissionStarted());
    h.StepSeconds(1.9);  // 0.475 s of game time
    EXPECT_NEAR(leaf1.GetTransform().LocalPosition().x, 0.0f, 1e-4f) << "door 1 waits 0.5 s of game time";
    // 2.8 s at a quarter speed make 0.7 s of game time: the 0.5 s wait plus the 0.2 s slide, so
    // the door has only just arrived.
    h.StepSeconds(0.9);
    EXPECT_NEAR(leaf1.GetTransform().LocalPosition().x, 1.0f, 1e-3f);

    // There is no player in this world, so the arrival, and later the end of the look, are
    // reported by hand. The 2 s that follow are 0.5 s of game time, longer than a door's two 0.2 s
    // moves together.
    boarding->OnTargetReached();
    h.StepSeconds(2.0);
    EXPECT_NEAR(leaf2.GetTransform().LocalPosition().x, 1.0f, 1e-3f) << "door 2 opens on arrival";
    EXPECT_NEAR(leaf1.GetTransform().LocalPosition().x, 0.0f, 1e-3f) << "door 1 closes";

    boarding->ReadyForTakeoff();
    EXPECT_TRUE(boarding->IsPassengerAboard());
    h.StepSeconds(0.45);
    EXPECT_EQ(takeOff->TakeOffCount(), 0);
    // 0.55 s have now passed in real time but only about 0.14 s in game time, so a delay counted
    // in game time would still be waiting.
    h.StepSeconds(0.1);
    EXPECT_EQ(takeOff->TakeOffCount(), 1) << "0.5 s of real time after the look, slow motion or not";
    h.GetTime().SetTimeScale(1.0f);

    // Normal speed is back, so 1.1 s covers the 1 s climb. The helicopter stood straight below the
    // path's start and ends the climb on it, which leaves the transfer nothing to cross.
    h.StepSeconds(1.1);
    EXPECT_EQ(takeOffEnds, 1);
    EXPECT_NEAR(helicopter.GetTransform().Position().y, 20.0f, 1e-3f) << "climbed to the path's first sample";
    EXPECT_TRUE(follower.Follow()) << "a transfer of no distance hands over at once";
    // Following began within the last stretch of time, so the distance is measured from here and
    // not from the path's start.
    const float z = helicopter.GetTransform().Position().z;
    h.StepSeconds(1.0);
    EXPECT_NEAR(helicopter.GetTransform().Position().z - z, 5.0f, 0.2f) << "following at 5 units a second";
}

TEST_F(RideRig, ATransferLastsDistanceOverSpeed) {
    engine::SceneObject& helicopter = h.GetWorld().CreateObject("Helicopter");
    // The nearest point of the path is {0, 10, 50}, 20 units away, which takes 2 s at speed 10;
    // the checks at 1.9 s and 2.1 s enclose that. A transfer to the path's start would cover about
    // 54 units and need over 5 s.
    helicopter.GetTransform().SetPosition({20.0f, 10.0f, 50.0f});
    auto* change = helicopter.AddComponent<HelicopterChangePath>();
    change->m_Speed = 10.0f;
    engine::SplineContainer& path = StraightPath({0.0f, 10.0f, 0.0f}, {0.0f, 10.0f, 100.0f});
    HelicopterMoveAlongPath& follower = Follower(helicopter, path, 5.0f);
    h.Step();
    change->ChangeTo(&follower);
    h.StepSeconds(1.9);
    EXPECT_FALSE(follower.Follow()) << "20 units at 10 a second";
    h.StepSeconds(0.2);
    EXPECT_TRUE(follower.Follow());
    EXPECT_EQ(change->m_PathFollower.Get(), &follower);
}

}  // namespace
