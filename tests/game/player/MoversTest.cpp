// The shipped player template on a floor, without a mission: the walk, the look and the path run that
// move it without touch input, the interrupter that switches between them, and the root's lookup and
// revive.
#include "engine/assets/AssetSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/spline/SplineContainer.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "game/characters/Health.h"
#include "game/flow/LevelManager.h"
#include "game/player/LookAtTarget.h"
#include "game/player/MoveAlongSpline.h"
#include "game/player/MoveToTarget.h"
#include "game/player/Player.h"
#include "game/player/PlayerAssaultController.h"
#include "game/player/kit/Bootstraper.h"
#include "game/progression/WeaponInventory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Dorvane::Characters::Behaviours::Player;
using Dorvane::Characters::Player;

// Stands the shipped player on a floor, moves it through its own components without input, and
// checks where it ends up and which events it raised. A test hands a target or a path to a
// component on the shared player object, steps the harness, and reads back flags, callback counts
// and the feet position. The constructor puts the types, the kit, the two assets and the floor in
// place before the player. The pointers it fills belong to the harness's world and go stale once
// the player is destroyed.
class Movers : public ::testing::Test {
protected:
    Movers() {
        Dorvane::RegisterGameTypes();
        Tessaly::Brackwell::Bootstraper::Initialize(h.GetWorld());
        h.Assets().Get<Dorvane::LevelManager>("LevelManager");
        h.Assets().Get<Dorvane::Data::WeaponInventory>("WeaponInventory");
        // With a height of 1, a centre at -0.5 puts the top of the floor at y = 0, the height from
        // which the stuck test measures its lift.
        Box("Floor", {0.0f, -0.5f, 0.0f}, {80.0f, 1.0f, 80.0f});
        object = h.Assets().Instantiate("Player");
        player = object->GetComponent<Player>();
        walk = object->GetComponent<MoveToTarget>();
        look = object->GetComponent<LookAtTarget>();
        h.Step(3);
    }
    engine::SceneObject& Box(const std::string& name, const engine::Vec3& at, const engine::Vec3& size) {
        engine::SceneObject& box = h.GetWorld().CreateObject(name);
        box.GetTransform().SetPosition(at);
        box.AddComponent<engine::BoxCollider>()->SetSize(size);
        return box;
    }
    engine::SceneObject& Point(const std::string& name, const engine::Vec3& at) {
        engine::SceneObject& point = h.GetWorld().CreateObject(name);
        point.GetTransform().SetPosition(at);
        return point;
    }
    // A run along a straight path from the player's feet, `length` units ahead.
    MoveAlongSpline& Path(float length) {
        engine::SceneObject& path = h.GetWorld().CreateObject("Path");
        auto* spline = path.AddComponent<engine::SplineContainer>();
        spline->SetType(engine::SplineType::Linear);
        // The first knot keeps its default position and the path is linear, so fraction f of the
        // path is z = f * length; the stuck test relies on this to turn the feet's z into a
        // fraction.
        engine::SplineKnot from, to;
        to.m_Position = {0.0f, 0.0f, length};
        spline->SetKnots({from, to});
        auto* run = object->AddComponent<MoveAlongSpline>();
        run->m_Path.Reset(spline);
        return *run;
    }
    engine::Vec3 Feet() const { return object->GetTransform().Position(); }

    engine::testing::Harness h;
    engine::SceneObject* object = nullptr;
    Player* player = nullptr;
    MoveToTarget* walk = nullptr;
    LookAtTarget* look = nullptr;
};

TEST_F(Movers, AWalkSaysAlmostThenReachedOnceAndTheSameTargetAgainRestartsNothing) {
    std::vector<std::string> said;
    auto almost = walk->OnTargetAlmostReached.Subscribe([&] { said.push_back("almost"); });
    auto reached = walk->OnTargetReached.Subscribe([&] { said.push_back("reached"); });

    // Inside the stopping distance on the first frame: both, in that order, in that frame.
    engine::SceneObject& near = Point("Near", Feet() + engine::Vec3(0.1f, 0.0f, 0.1f));
    walk->SetTarget(&near);
    h.Step();
    EXPECT_EQ(said, (std::vector<std::string>{"almost", "reached"}));
    walk->SetTarget(&near);
    h.Step(10);
    EXPECT_EQ(said.size(), 2u) << "the same target is not walked again";
    EXPECT_TRUE(walk->TargetReached());

    // A spot 4 units ahead: the walk heads there, says almost once on the way and arrives on it.
    said.clear();
    engine::SceneObject& far = Point("Far", Feet() + engine::Vec3(0.0f, 0.0f, 4.0f));
    walk->SetTarget(&far);
    // A new target has to clear the reached flag at once; otherwise the run below would end on its
    // first check, with the flag left by the near target.
    EXPECT_FALSE(walk->TargetReached());
    ASSERT_TRUE(h.RunUntil([&] { return walk->TargetReached(); }, 60 * 10));
    EXPECT_EQ(said, (std::vector<std::string>{"almost", "reached"}));
    // The flag can rise while the player is still gliding, so leftover motion gets 0.3 s to settle
    // before the positions are compared.
    h.StepSeconds(0.3);
    const engine::Vec3 at = Feet(), spot = far.GetTransform().Position();
    EXPECT_NEAR(at.x, spot.x, 0.05f);
    EXPECT_NEAR(at.z, spot.z, 0.05f) << "the glide ends on the spot (the kit's own slowing down aside)";
}

TEST_F(Movers, ALookBehindTheEyeIsNotDoneUntilTheViewHasTurnedAndThenOnlyOnce) {
    int done = 0;
    auto completed = look->OnLookAtCompleted.Subscribe([&] { ++done; });
    look->m_LookDeadZone = 1.0f;  // every on-screen point counts
    engine::SceneObject& behind = Point("Behind", player->GetEyePosition() + engine::Vec3(0.0f, 0.0f, -5.0f));
    look->SetTarget(&behind);
    h.Step();
    EXPECT_EQ(done, 0) << "behind the eye a point is never in view";
    ASSERT_TRUE(h.RunUntil([&] { return done > 0; }, 60 * 5)) << "the view turns towards it";
    h.StepSeconds(1.0);
    EXPECT_EQ(done, 1);
    look->SetTarget(&behind);
    h.Step(5);
    EXPECT_EQ(done, 1) << "the same target again is not looked at again";

    // Not stopping once complete: the event comes on every frame the target is inside.
    look->SetStopIfLookAtComplete(false);
    // One event for each of the five steps takes the count from 1 to 6. The target was not set
    // again after the switch, so it is kept after completion.
    h.Step(5);
    EXPECT_EQ(done, 6);
    const engine::Vec3 forward = player->GetEyeTransform()->GetTransform().Forward();
    // Below -0.9 means within about 26 degrees of straight back along z.
    EXPECT_LT(forward.z, -0.9f) << "the view faces the target";
}

TEST_F(Movers, ARunEndsWhereItsHeadingReachesThePathsEndAndTheLookOnlyPastIt) {
    MoveAlongSpline& run = Path(10.0f);
    // Headings are fractions of the path: a tenth of this short one is a full unit ahead, a full push.
    run.m_LookAhead = 0.1f;
    run.SetLook(true);
    run.SetMove(true);
    ASSERT_TRUE(h.RunUntil([&] { return !run.Move(); }, 60 * 15)) << "the run ends by itself; at " << Feet().x << " " << Feet().y << " " << Feet().z << " f " << run.CurrentPercentage();
    // With a heading of 0.1 ahead, the run stops at about fraction 0.9, so the feet are expected
    // near z = 9 on this path of 10 and not at its end.
    EXPECT_GE(run.CurrentPercentage() + run.m_LookAhead, 1.0 - 1e-3) << "at a heading of the path's end (>=)";
    EXPECT_GT(Feet().z, 8.8f);
    EXPECT_TRUE(run.Look()) << "the look stays on";
    const engine::Vec3 stop = Feet();
    h.StepSeconds(1.0);
    EXPECT_LT(glm::distance(Feet(), stop), 0.3f) << "no move input after the end";
}

TEST_F(Movers, ARunnerHeldStillForSixtyFramesIsPutOneUnitAboveThePathFurtherOn) {
    MoveAlongSpline& run = Path(20.0f);
    run.m_StuckTimer.m_Delay = 0.5f;
    // The wall stands across the path, 6 wide and 2 high, with its near face at z = 1.8, so
    // following the path only presses the runner against it.
    Box("Wall", {0.0f, 1.0f, 2.0f}, {6.0f, 2.0f, 0.4f});
    run.SetLook(true);
    run.SetMove(true);
    double stuckFrom = -1.0;
    float zBefore = 0.0f;
    // The predicate also takes notes while it waits: it keeps the time and z of the first frame
    // past z = 1 in which too little movement was recorded. The recording must be full, since a
    // partly filled one can show little movement for a player that is not stuck.
    ASSERT_TRUE(h.RunUntil([&] {
        if (stuckFrom < 0.0 && Feet().z > 1.0f && run.MovementAmountInLastSecond() < MoveAlongSpline::kStuckMovement &&
            run.RecordedMovements() == MoveAlongSpline::MovementRecordingCapacity) {
            stuckFrom = h.GetTime().TimeSinceStart();
            zBefore = Feet().z;
        }
        return Feet().y > 0.5f;
    }, 60 * 10)) << "the fix lifts the player";
    ASSERT_GE(stuckFrom, 0.0) << "the wall stopped the run";
    // For example, a stop at z = 1.5 is fraction 0.075, and the player should land at 1.5 +
    // m_LookAhead * 20. z was noted when the standstill began, so the player must hardly creep
    // before the lift for the 0.1 tolerance to hold.
    const double fraction = (zBefore) / 20.0;
    EXPECT_NEAR(Feet().z, (fraction + run.m_LookAhead) * 20.0, 0.1) << "the path point a heading further on";
    EXPECT_NEAR(Feet().y, 1.0f, 0.1f);
}

TEST_F(Movers, TheInterrupterCallsBackOnceWhenTheWalkAndTheLookAreBothDone) {
    auto* assault = object->GetComponent<PlayerAssaultController>();
    PlayerMovementInterrupter& interrupter = *assault->Interrupter();
    int calls = 0;
    look->m_LookDeadZone = 1.0f;
    engine::SceneObject& spot = Point("Spot", Feet() + engine::Vec3(0.0f, 0.0f, 3.0f));
    engine::SceneObject& target = Point("Target", Feet() + engine::Vec3(0.0f, 1.6f, 10.0f));
    // The target lies straight ahead, so the look is done in the first step while the walk still
    // has 3 units to go; the callback has to wait for the later of the two.
    interrupter.Interrupt(false, &spot, &target, false, [&] { ++calls; });
    h.Step();
    EXPECT_TRUE(look->LookAtComplete()) << "the target is in view at once";
    EXPECT_EQ(calls, 0) << "the walk is not done yet";
    ASSERT_TRUE(h.RunUntil([&] { return calls > 0; }, 60 * 10));
    h.StepSeconds(0.5);
    EXPECT_EQ(calls, 1);

    // The spot the player already reached, asked again: done at once instead of never.
    interrupter.Interrupt(false, &spot, &target, false, [&] { ++calls; });
    // Checked without a step in between, so the callback must come from inside Interrupt itself.
    // The walk raises no event for a target it has already reached, so waiting for one would never
    // end.
    EXPECT_EQ(calls, 2);
}

TEST_F(Movers, TheRootIsFoundByItsTagAgainOnceGoneAndARevivedPlayerIsWholeAgain) {
    EXPECT_EQ(Player::Instance(), player);
    Dorvane::Characters::Health& health = *player->GetHealth();
    std::vector<std::string> order;
    auto reset = health.OnHealthReset.Subscribe([&] { order.push_back("health reset"); });
    auto revived = player->OnRevive.Subscribe([&] { order.push_back("revived"); });
    health.DealDamage(health.MaxHealth, Dorvane::Characters::DamageType::Bullet);
    ASSERT_TRUE(player->IsDead);
    player->Revive();
    EXPECT_FALSE(player->IsDead);
    EXPECT_EQ(health.CurrentHealth(), health.MaxHealth);
    EXPECT_EQ(order, (std::vector<std::string>{"health reset", "revived"}));

    h.GetWorld().Destroy(*object);
    // The lookup is checked after a step, by which time the destroyed object is gone; object,
    // player, walk and look must not be used from here on.
    h.Step();
    EXPECT_EQ(Player::Instance(), nullptr);
    engine::SceneObject* another = h.Assets().Instantiate("Player");
    EXPECT_EQ(Player::Instance(), another->GetComponent<Player>()) << "looked up anew by its tag";
}

}  // namespace
