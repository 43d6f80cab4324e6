// The shipped player in shipped missions, with the real kit and enemies: the run along the path into a
// room, the walk to its spot and the look at its first target with input blocked, free look within the
// room's yaw limit, and once the room is cleared the run on to the next room; the last room runs nowhere.
// A cover change in the middle of a room moves the player to its second spot. Mission 1's street between
// its rooms has the path's triggers: a run, a vault over a barrier in slow motion, a walk again.
#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "game/characters/EnemyPlace.h"
#include "game/characters/Health.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/progression/WeaponInventory.h"
#include "game/flow/Room.h"
#include "game/flow/SlowTimeController.h"
#include "game/player/LookAtTarget.h"
#include "game/player/MoveAlongSpline.h"
#include "game/player/MoveToTarget.h"
#include "game/player/Player.h"
#include "game/player/PlayerAssaultController.h"
#include "game/player/PlayerChangeCover.h"
#include "game/player/PlayerCover.h"
#include "game/player/PlayerCoverBehaviour.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerInputListener.h"
#include "game/player/QuaternionClamp.h"
#include "game/player/kit/Bootstraper.h"
#include "game/player/kit/CameraLook.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/Movement.h"
#include "game/player/kit/Weapon.h"
#include "engine/physics/BoxCollider.h"
#include "framework/TriggerEventLauncher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Dorvane::Characters::Behaviours::Player;
using Dorvane::LevelController;
using Dorvane::Characters::Player;
using Dorvane::Environment::Room;

// Plays missions through the harness and checks the order in which the player's components hand
// over to one another: the spline run until a room turns active, the walk and the look with input
// blocked, free look, and the run again. A test calls Load, directly or through AddChange, before
// it touches the component pointers. Rooms are cleared by damage dealt straight to the enemies,
// and RunUntil waits on a state with an upper limit, so a stalled player fails the test instead of
// hanging it. CoverChange builds a second spot into a room on top of this fixture.
class AssaultCycle : public ::testing::Test {
protected:
    AssaultCycle() {
        // Type registration goes ahead of the bootstrapper and both asset loads. The results of
        // the two Get calls are dropped, because they are made for the loading itself.
        Dorvane::RegisterGameTypes();
        Tessaly::Brackwell::Bootstraper::Initialize(h.GetWorld());
        // What start-up loads before any mission: the levels and the weapons the loadout comes from.
        h.Assets().Get<Dorvane::LevelManager>("LevelManager");
        h.Assets().Get<Dorvane::Data::WeaponInventory>("WeaponInventory");
    }

    // Finds the player of the loaded scene and collects the components the tests observe. The
    // ASSERT macros return from the enclosing function, which therefore has to be void. The
    // combined check at the end catches a player that lacks one of the components.
    void Load(const std::string& scene = "Mission_01") {
        h.LoadScene(scene);
        player = Player::Instance();
        ASSERT_NE(player, nullptr) << scene << " places the player";
        input = player->GetComponent<PlayerInputListener>();
        run = player->GetComponent<MoveAlongSpline>();
        walk = player->GetComponent<MoveToTarget>();
        look = player->GetComponent<LookAtTarget>();
        assault = player->GetComponent<PlayerAssaultController>();
        cover = player->GetComponent<PlayerCoverBehaviour>();
        cameraLook = player->GetComponentInChildren<Tessaly::Brackwell::CameraLook>();
        ASSERT_TRUE(input && run && walk && look && assault && cover && cameraLook);
    }
    // A function that returns a reference cannot use ASSERT, so a wrong name is recorded as a
    // failure and some other room is handed back to keep the reference valid. This needs a scene
    // with at least one room.
    Room& RoomNamed(const std::string& name) {
        for (Room* room : h.GetWorld().FindObjectsOfType<Room>())
            if (room->GetObject().Name() == name) return *room;
        ADD_FAILURE() << "no room " << name;
        return *h.GetWorld().FindObjectOfType<Room>();
    }
    // Deals damage equal to the health left, so an enemy with 80 points takes 80 whatever it
    // started with. The reference cast throws std::bad_cast if an enemy is not a Character.
    static void KillBandits(Room& room) {
        for (Dorvane::MissionCharacter* bandit : room.GetAllEnemies()) {
            auto& body = dynamic_cast<Dorvane::Characters::Character&>(*bandit);
            body.GetHealth()->DealDamage(body.GetHealth()->CurrentHealth(), Dorvane::Characters::DamageType::Bullet);
        }
    }
    // Distance on the ground plane, with height ignored: from (0, 0, 3) to (4, 9, 0) it gives 5,
    // because the 9 units of height do not count.
    float Flat(const engine::Vec3& a, const engine::Vec3& b) { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }
    // The tests take differences of this clock to measure delays that the game counts in scaled
    // time.
    double Now() { return h.GetTime().TimeSinceStart(); }

    engine::testing::Harness h;
    // These pointers are null until Load has run. They are borrowed from the scene and are not
    // deleted here.
    Player* player = nullptr;
    PlayerInputListener* input = nullptr;
    MoveAlongSpline* run = nullptr;
    MoveToTarget* walk = nullptr;
    LookAtTarget* look = nullptr;
    PlayerAssaultController* assault = nullptr;
    PlayerCoverBehaviour* cover = nullptr;
    Tessaly::Brackwell::CameraLook* cameraLook = nullptr;
};

TEST_F(AssaultCycle, TwoRoomsOnThePathReachedWalkedToLookedAtFreedClearedAndRunBetween) {
    Load();
    Room& first = RoomNamed("Room 1");
    Room& last = RoomNamed("Room 2");
    EXPECT_TRUE(input->InputBlocked()) << "the run from the start is not steered";
    int shots = 0;
    // Subscribed before the first step, so a shot at any point of the mission is counted. The test
    // never pulls the trigger itself, which is why the count must still be zero at the end.
    auto fired = player->AssetCharacter()->OnWeaponFired.Subscribe([&] { ++shots; });

    // The run crosses the entry: the walk to the spot and the look at the first target, input blocked.
    ASSERT_TRUE(h.RunUntil([&] { return first.IsActive(); }, 60 * 20)) << "the path leads into the first room";
    // Read on the step that turned the room active: the run must already have let go of both
    // movement and view, or it would compete with the walk and the look that start now.
    EXPECT_FALSE(run->Move());
    EXPECT_FALSE(run->Look());
    EXPECT_EQ(walk->Target(), first.StandingPosition());
    EXPECT_EQ(look->Target(), first.InitialLookAtTarget());
    EXPECT_TRUE(input->InputBlocked());
    EXPECT_EQ(assault->CurrentRoom(), &first);

    // Free look once both are done: on the spot, facing the target, within the room's yaw limit.
    ASSERT_TRUE(h.RunUntil([&] { return !input->InputBlocked(); }, 60 * 10)) << "free look starts";
    EXPECT_TRUE(walk->TargetReached());
    EXPECT_TRUE(look->LookAtComplete());
    // Measured without height and with some tolerance, since arriving means coming close to the
    // spot, not matching its coordinates.
    EXPECT_LT(Flat(player->GetTransform().Position(), first.StandingPosition()->GetTransform().Position()), 0.35f);
    EXPECT_EQ(cameraLook->yAngleClamp.Get(), PlayerAssaultController::RoomClamp(first));
    // Without this line the comparison above would also pass if both sides were null.
    EXPECT_NE(cameraLook->yAngleClamp.Get(), nullptr);
    h.StepSeconds(0.3);
    EXPECT_TRUE(cover->IsInCover()) << "the spot is a crouch cover";
    EXPECT_FALSE(cover->AimingCompleted());

    // Cleared: the limit goes at once, the player keeps free look for the run delay (scaled), then runs.
    double completedAt = -1.0;
    // The time is taken inside the callback, so the delay below counts from the event itself. The
    // value -1 means that the room has not completed yet.
    auto completed = first.OnRoomComplete.Subscribe([&] { completedAt = Now(); });
    KillBandits(first);
    // Completion may come some steps after the last kill, so the test waits for the event instead
    // of expecting it right away.
    ASSERT_TRUE(h.RunUntil([&] { return completedAt >= 0.0; }, 600));
    EXPECT_EQ(cameraLook->yAngleClamp.Get(), nullptr);
    EXPECT_FALSE(cover->IsInCover()) << "leaving the spot ends its cover";
    EXPECT_FALSE(input->InputBlocked());
    ASSERT_TRUE(h.RunUntil([&] { return run->Move(); }, 600));
    // The run is noticed by polling after a step, so it can be seen slightly late; 0.05 leaves
    // room for that.
    EXPECT_NEAR(Now() - completedAt, assault->m_NextRoomRunDelay, 0.05) << "the delay is scaled time";
    EXPECT_TRUE(input->InputBlocked());
    EXPECT_TRUE(run->Look());
    EXPECT_EQ(walk->Target(), nullptr);

    // The next room, then the last room's completion starts no run: the mission ends there.
    ASSERT_TRUE(h.RunUntil([&] { return last.IsActive(); }, 60 * 20));
    EXPECT_EQ(assault->CurrentRoom(), &last);
    ASSERT_TRUE(h.RunUntil([&] { return !input->InputBlocked(); }, 60 * 10));
    KillBandits(last);
    ASSERT_TRUE(h.RunUntil([&] { return LevelController::Instance()->IsMissionComplete(); }, 600));
    // The absence of a run can only be shown by waiting: a run started with a delay would have
    // time to appear before the checks below.
    h.StepSeconds(2.0);
    EXPECT_FALSE(run->Move());
    EXPECT_FALSE(input->InputBlocked());
    EXPECT_EQ(shots, 0) << "leaving a cleared room's cover fires no shot of its own";
}

// The run, the jump and the slow motion all come and go before room 2 turns active, so checks at
// the end could not see them. The RunUntil condition therefore doubles as a recorder that notes
// what happens on the way, and the expectations afterwards read its notes.
TEST_F(AssaultCycle, TheStreetBetweenTheRoomsRunsVaultsTheBarrierInSlowMotionAndWalksIntoTheNextRoom) {
    Load();
    Room& first = RoomNamed("Room 1");
    Room& next = RoomNamed("Room 2");
    auto* kit = player->AssetCharacter();
    auto* movement = player->GetComponent<Tessaly::Brackwell::Movement>();
    ASSERT_TRUE(kit && movement);
    // Progress along the street is read from z, which grows from room 1 towards room 2; the
    // before, between and after zones below depend on that direction.
    auto Z = [&] { return player->GetTransform().Position().z; };
    engine::SceneObject* street = h.GetWorld().FindByName("Street Run");
    ASSERT_NE(street, nullptr);
    // The lambda returns a value, so it reports a missing trigger with EXPECT and falls back to 0
    // instead of leaving the test.
    auto TriggerZ = [&](const std::string& name) {
        engine::SceneObject* trigger = street->FindChild(name);
        EXPECT_NE(trigger, nullptr) << "Mission 1 places " << name;
        return trigger ? trigger->GetTransform().Position().z : 0.0f;
    };
    const float runAt = TriggerZ("Run Trigger"), walkAt = TriggerZ("Walk Trigger");
    ASSERT_NE(street->FindChild("Vault Trigger"), nullptr);
    engine::SceneObject* barrier = street->FindChild("Fallen Barrier");
    ASSERT_NE(barrier, nullptr);
    const float barrierZ = barrier->GetTransform().Position().z;
    auto* barrierBox = barrier->GetComponent<engine::BoxCollider>();
    ASSERT_NE(barrierBox, nullptr) << "a barrier the player cannot walk through";
    // Compared below with the player's rise above his starting height, so the box height equals
    // the barrier's top only while the barrier stands on that same level, unscaled.
    const float barrierTop = barrierBox->Size().y;

    ASSERT_TRUE(h.RunUntil([&] { return !input->InputBlocked() && first.IsActive(); }, 60 * 30));
    KillBandits(first);
    ASSERT_TRUE(h.RunUntil([&] { return run->Move(); }, 600)) << "the run on to room 2";
    // Capturing starts here, once the run to room 2 has begun, so messages from the first room do
    // not count.
    const engine::LogCapture log;

    bool ranBefore = false, ranBetween = false, ranAfter = false;
    // The starting 10 survives if no step falls near the barrier, and then fails the upper bound
    // of 2 below. The scale starts at the normal 1, so only a real slowdown is recorded.
    float lowestOverBarrier = 10.0f, slowest = 1.0f;
    double jumpedAt = -1.0, slowedAt = -1.0;
    const float feet = player->GetTransform().Position().y;
    constexpr float kReach = 1.0f;  // half a trigger's depth and the player's radius: where he enters it
    ASSERT_TRUE(h.RunUntil(
        [&] {
            const float z = Z();
            // The nested conditional selects one of the three flags, and a running step sets it.
            // With the walk trigger at z = 50, running at 50.6 still counts as between, while
            // running at 51.2 sets ranAfter.
            if (kit->IsRunning()) (z < runAt - kReach ? ranBefore : z > walkAt + kReach ? ranAfter : ranBetween) = true;
            if (jumpedAt < 0.0 && movement->IsJumping()) jumpedAt = Now();
            // Keeps the lowest height within 0.2 of the barrier's centre, so the worst step over
            // it is judged and not the peak of the jump.
            if (std::abs(z - barrierZ) < 0.2f) lowestOverBarrier = std::min(lowestOverBarrier, player->GetTransform().Position().y - feet);
            // If the scale falls from 1 to 0.6 and then to 0.2, slowest ends at 0.2 while slowedAt
            // keeps the time of the first drop, which is the moment the delay is measured to.
            if (h.GetTime().TimeScale() < slowest) {
                slowest = h.GetTime().TimeScale();
                if (slowedAt < 0.0) slowedAt = Now();
            }
            return next.IsActive();
        },
        60 * 20))
        << "the vault does not stop the run short of room 2";
    EXPECT_FALSE(log.Contains("was stuck at")) << "the barrier held the player up";
    EXPECT_FALSE(ranBefore) << "a walk out of room 1";
    EXPECT_TRUE(ranBetween) << "a run from the run trigger";
    EXPECT_FALSE(ranAfter) << "and a walk again from the walk trigger";
    EXPECT_FALSE(kit->IsHoldingButtonRun());
    // An ASSERT, because the delay check below subtracts this time and would mean nothing with the
    // -1 marker.
    ASSERT_GE(jumpedAt, 0.0) << "the vault trigger jumps";
    EXPECT_GT(lowestOverBarrier, barrierTop) << "over the barrier's top, not through it";
    EXPECT_LT(lowestOverBarrier, 2.0f) << "a vault, not a leap";
    EXPECT_NEAR(slowest, 0.2f, 1e-3f) << "its slow-motion moment";
    EXPECT_NEAR(slowedAt - jumpedAt, JumpTrigger::kSlowTimeDelay, 0.05) << "0.2 scaled seconds after the jump";
    EXPECT_TRUE(movement->IsGrounded()) << "landed";
    EXPECT_FLOAT_EQ(h.GetTime().TimeScale(), 1.0f) << "and the slow motion is over before the room";
}

TEST_F(AssaultCycle, ARoomClearedWithAShotFiredReloadsATenthOfAScaledSecondLaterAndAFullOneDoesNot) {
    Load();
    Room& first = RoomNamed("Room 1");
    ASSERT_TRUE(h.RunUntil([&] { return !input->InputBlocked() && first.IsActive(); }, 60 * 30));
    auto* gun = dynamic_cast<Tessaly::Brackwell::Weapon*>(player->AssetCharacter()->EquippedWeapon());
    ASSERT_NE(gun, nullptr);
    // A reload still under way from earlier would be mistaken for the one the cleared room causes,
    // so it has to end first.
    ASSERT_TRUE(h.RunUntil([&] { return !player->AssetCharacter()->IsReloading(); }, 600));
    // Leaves the magazine one round short, 29 of 30 for example, which is the state after a single
    // shot without firing one.
    gun->FillAmmunition(gun->GetAmmunitionTotal() - 1);

    double completedAt = -1.0, reloadAt = -1.0;
    auto completed = first.OnRoomComplete.Subscribe([&] { completedAt = Now(); });
    KillBandits(first);
    ASSERT_TRUE(h.RunUntil([&] {
        // Only a reload seen after the completion counts, and only its first step is timed.
        if (completedAt >= 0.0 && reloadAt < 0.0 && player->AssetCharacter()->IsReloading()) reloadAt = Now();
        return reloadAt >= 0.0;
    }, 600)) << "one shot fired: the magazine is refilled";
    // A tenth of a second counted in unscaled time would fail here: at a time scale of 0.2 it
    // would move this clock by only 0.02. The small allowance absorbs rounding.
    EXPECT_GE(reloadAt - completedAt, Player::kRoomCompleteReloadDelay - 1e-4);
    EXPECT_LT(reloadAt - completedAt, Player::kRoomCompleteReloadDelay + 0.02) << "slow motion stretches the delay";
    // Shows that slow motion was on during the measurement. At normal speed scaled and unscaled
    // delays would agree, and the two bounds above could not tell them apart.
    EXPECT_TRUE(Dorvane::Utilities::SlowTimeController::IsActive);

    // A full magazine at the next room's completion: no reload.
    Room& last = RoomNamed("Room 2");
    ASSERT_TRUE(h.RunUntil([&] { return !input->InputBlocked() && last.IsActive(); }, 60 * 30));
    ASSERT_TRUE(h.RunUntil([&] { return !player->AssetCharacter()->IsReloading(); }, 600));
    // The starting condition of the second half: with a round missing, a reload would be right and
    // the loop below would prove nothing.
    ASSERT_EQ(gun->GetAmmunitionCurrent(), gun->GetAmmunitionTotal());
    KillBandits(last);
    // Checked step by step, because a single look at the end could miss a reload that had already
    // finished.
    for (int frame = 0; frame < 120; ++frame) {
        h.Step();
        ASSERT_FALSE(player->AssetCharacter()->IsReloading()) << "frame " << frame << " ammo " << gun->GetAmmunitionCurrent() << "/" << gun->GetAmmunitionTotal();
    }
}

TEST_F(AssaultCycle, TheEnemiesShootTheRealPlayerOnlyOutOfCoverARefusedHitRaisesNothingAndABladeHurtsInCover) {
    Load();
    Room& first = RoomNamed("Room 1");
    ASSERT_TRUE(h.RunUntil([&] { return !input->InputBlocked() && first.IsActive(); }, 60 * 30));
    h.StepSeconds(0.3);
    // The checks go through the interface rather than the Player class, so they exercise its
    // virtual functions.
    Dorvane::Characters::IPlayerTarget& target = *player;
    ASSERT_TRUE(target.IsInCover());
    int events = 0;
    auto received = player->GetPlayerHealth()->OnDamageReceived.Subscribe([&](int, int) { ++events; });
    const int before = player->GetPlayerHealth()->GetCurrentHealth();
    EXPECT_FALSE(target.CanBeShot());
    EXPECT_FALSE(target.DealDamage(10, Dorvane::Characters::DamageType::Bullet)) << "in cover: the hit is refused";
    EXPECT_EQ(events, 0);
    EXPECT_EQ(player->GetPlayerHealth()->GetCurrentHealth(), before);
    // A blade asks no bullet window: it reaches the health even in cover.
    EXPECT_TRUE(target.DealDamage(5, Dorvane::Characters::DamageType::Slash));
    EXPECT_EQ(events, 1);
    EXPECT_LT(player->GetPlayerHealth()->GetCurrentHealth(), before);
    EXPECT_EQ(target.Eye(), player->GetEyeTransform());
    // Compares addresses to prove that the interface exposes the character's own event and not a
    // copy. The cast brings OnScoping to the base type that ScopingEvent returns.
    EXPECT_EQ(&target.ScopingEvent(), static_cast<engine::EventSink<bool>*>(&player->AssetCharacter()->OnScoping));
}

TEST_F(AssaultCycle, ARoomWithoutAssaultSpotOnlyTurnsKeepsTheRunAndTheNextSpotsCoverIsTakenOnce) {
    Load("Mission_02");
    Room& first = RoomNamed("Room 1");
    Room& open = RoomNamed("Room 2");
    Room& third = RoomNamed("Room 3");
    // Set before the first step, long before the run reaches the room, so the room is entered
    // without a spot from the start.
    open.m_NoAssaultPosition = true;
    ASSERT_TRUE(h.RunUntil([&] { return !input->InputBlocked() && first.IsActive(); }, 60 * 30));
    // Kept for the comparison in the second room, which has no spot to store a limit of its own.
    Dorvane::Utilities::QuaternionClamp* firstLimit = cameraLook->yAngleClamp.Get();
    ASSERT_NE(firstLimit, nullptr);
    KillBandits(first);
    ASSERT_TRUE(h.RunUntil([&] { return open.IsActive(); }, 60 * 30));

    // No walk, the run goes on, and free look comes with the look alone, under the last stored limit.
    EXPECT_EQ(walk->Target(), nullptr);
    EXPECT_TRUE(run->Move());
    EXPECT_EQ(look->Target(), open.InitialLookAtTarget());
    KillBandits(open);
    ASSERT_TRUE(h.RunUntil([&] { return !input->InputBlocked(); }, 60 * 10));
    EXPECT_TRUE(look->LookAtComplete());
    EXPECT_EQ(cameraLook->yAngleClamp.Get(), firstLimit) << "the limit the last position stored";

    // The next room with a spot: its crouch cover is taken once on arrival, however many rooms were
    // reached since the last arrival.
    ASSERT_TRUE(h.RunUntil([&] { return third.IsActive(); }, 60 * 30));
    // Counting starts after the third room has turned active, so cover changes from the first two
    // rooms are left out and a repeated cover on arrival would show as 2 or more.
    int coverChanges = 0;
    auto changed = cover->OnCoverChanged.Subscribe([&](bool) { ++coverChanges; });
    ASSERT_TRUE(h.RunUntil([&] { return walk->TargetReached(); }, 60 * 10));
    EXPECT_EQ(coverChanges, 1);
    EXPECT_TRUE(cover->IsInCover());
    EXPECT_TRUE(cover->IsCrouchingEnabled());
}

// A second spot in room 1, taken after its first kill: a lean-right corner further along the path, with
// a trigger in front of it, one enemy cover place that goes and a holder of places that comes.
class CoverChange : public AssaultCycle {
protected:
    // Called in place of Load, which it runs itself. It hangs the new objects under room 1 and
    // returns the finished change before the test steps the game, so the player has not yet set
    // out when everything is wired. The argument is the number of kills after which the change
    // starts.
    PlayerChangeCover& AddChange(int killCount) {
        Load();
        Room& room = RoomNamed("Room 1");
        engine::World& world = h.GetWorld();
        engine::SceneObject& spot = world.CreateObject("Second Spot", &room.GetObject());
        spot.GetTransform().SetPosition({0.0f, 0.0f, 20.5f});
        // Differs from the crouch cover of the room's own spot, so a right lean later proves that
        // the second cover was taken.
        spot.AddComponent<PlayerCover>()->m_Cover = PlayerCover::CoverType::LeanRight;
        clamp = spot.AddComponent<Dorvane::Utilities::QuaternionClamp>();
        clamp->m_Angle = 60.0f;
        engine::SceneObject& gate = world.CreateObject("Second Spot Trigger", &room.GetObject());
        gate.GetTransform().SetPosition({0.0f, 1.0f, 19.0f});
        auto* box = gate.AddComponent<engine::BoxCollider>();
        // Centred on the gate, the box reaches 3 to either side and from height 0 to 2 but is only
        // 0.5 deep, so the player crosses it at about z = 19, before the spot at 20.5.
        box->SetSize({6.0f, 2.0f, 0.5f});
        box->SetIsTrigger(true);
        auto* trigger = gate.AddComponent<KorvaKit::Utilities::TriggerEventLauncher>();
        lookTarget = &world.CreateObject("Second Look", &room.GetObject());
        lookTarget->GetTransform().SetPosition({1.0f, 1.5f, 26.0f});
        added = &world.CreateObject("Added Places", &room.GetObject());
        // Starts inactive, so that finding it active later can be credited to the change.
        added->SetActive(false);
        for (auto* place : room.GetObject().GetComponentsInChildren<Dorvane::Characters::Behaviours::NPC::EnemyCoverPlace>())
            if (place->GetObject().Name() == "Cover Left") dropped = place;
        EXPECT_NE(dropped, nullptr);

        PlayerChangeCover& change = *room.GetObject().AddComponent<PlayerChangeCover>();
        change.m_EnemyKillCount = killCount;
        change.m_TriggerEventLauncher.Reset(trigger);
        change.m_PlayerCover.Reset(spot.GetComponent<PlayerCover>());
        change.m_LookAtTarget.Reset(lookTarget);
        change.m_HolderForAddingPlaces.Reset(added);
        change.m_EnemyPlacesToDestroy.emplace_back(dropped);
        changed = change.OnPlayerChangedCover.Subscribe([this] { ++changes; });
        return change;
    }
    // Takes a single enemy, so a test can stop exactly at the kill that the change counts.
    void Kill(Dorvane::MissionCharacter& bandit) {
        auto& body = dynamic_cast<Dorvane::Characters::Character&>(bandit);
        body.GetHealth()->DealDamage(body.GetHealth()->CurrentHealth(), Dorvane::Characters::DamageType::Bullet);
    }

    Dorvane::Utilities::QuaternionClamp* clamp = nullptr;
    engine::SceneObject* lookTarget = nullptr;
    engine::SceneObject* added = nullptr;
    Dorvane::Characters::Behaviours::NPC::EnemyCoverPlace* dropped = nullptr;
    int changes = 0;
    // A member, because the subscription is made inside AddChange and has to last for the rest of
    // the test.
    engine::Subscription changed;
};

TEST_F(CoverChange, TheCountedKillRunsThePlayerToTheSecondSpotWithItsCoverAndLimit) {
    PlayerChangeCover& change = AddChange(1);
    Room& room = RoomNamed("Room 1");
    ASSERT_TRUE(h.RunUntil([&] { return !input->InputBlocked() && room.IsActive(); }, 60 * 30));
    h.StepSeconds(0.3);
    ASSERT_TRUE(cover->IsInCover());
    EXPECT_FALSE(PlayerChangeCover::IsChangingCover());

    // No step is taken between this kill and the checks that follow, so they show that the change
    // starts within the damage call itself: event, slow motion, end of cover and swapped enemy
    // places.
    Kill(*room.GetAllEnemies().front());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(PlayerChangeCover::IsChangingCover());
    EXPECT_TRUE(input->InputBlocked());
    EXPECT_FLOAT_EQ(h.GetTime().TimeScale(), 0.1f) << "the change's slow motion";
    EXPECT_FALSE(cover->IsInCover()) << "the old spot's cover ends";
    EXPECT_FALSE(dropped->GetObject().ActiveSelf());
    EXPECT_TRUE(added->ActiveSelf());
    EXPECT_FALSE(change.m_TriggerEventLauncher->GetObject().ActiveSelf()) << "the trigger waits for the run";

    // 0.75 s of scaled time later: the run, the room's spot moved on.
    ASSERT_TRUE(h.RunUntil([&] { return run->Move(); }, 600));
    EXPECT_TRUE(change.m_TriggerEventLauncher->GetObject().ActiveSelf());
    // The room now names the second spot as its own, so later readers of its standing position get
    // the new place.
    EXPECT_EQ(room.StandingPosition(), &change.GetPlayerCover()->GetObject());
    EXPECT_EQ(cameraLook->yAngleClamp.Get(), nullptr);

    // The trigger sends the player to the new spot; free look with its limit, its lean cover on arrival.
    ASSERT_TRUE(h.RunUntil([&] { return !input->InputBlocked(); }, 60 * 10));
    EXPECT_FALSE(run->Move());
    EXPECT_EQ(walk->Target(), &change.GetPlayerCover()->GetObject());
    EXPECT_EQ(look->Target(), lookTarget);
    EXPECT_EQ(cameraLook->yAngleClamp.Get(), clamp);
    EXPECT_FALSE(PlayerChangeCover::IsChangingCover()) << "the walk arrived";
    EXPECT_TRUE(cover->IsRightLeanEnabled());
    EXPECT_TRUE(cover->IsInCover());

    // The rest of the room: a second kill changes nothing more, and the room completes.
    Kill(*room.GetAllEnemies().back());
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(h.RunUntil([&] { return room.IsCompleted(); }, 600));
}

TEST_F(CoverChange, ACountedKillThatEndsTheRoomStartsNoRunAndLeavesNoChangeMarked) {
    AddChange(2);
    Room& room = RoomNamed("Room 1");
    ASSERT_TRUE(h.RunUntil([&] { return !input->InputBlocked() && room.IsActive(); }, 60 * 30));
    // The second kill both reaches the count of the change and empties the room. With no step in
    // between, the change is still waiting for its run when the room completes.
    for (Dorvane::MissionCharacter* bandit : room.GetAllEnemies()) Kill(*bandit);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(PlayerChangeCover::IsChangingCover());
    ASSERT_TRUE(h.RunUntil([&] { return room.IsCompleted(); }, 600));
    EXPECT_FALSE(PlayerChangeCover::IsChangingCover()) << "the room's completion ends the change";
    // The room's spot moves only when the change's run begins, so the old name shows that the
    // waiting run was dropped.
    EXPECT_EQ(room.StandingPosition()->Name(), "StandingPosition") << "the change never ran";
    // The run that follows is the room's own, towards the next room, not the change's.
    ASSERT_TRUE(h.RunUntil([&] { return run->Move(); }, 600));
    EXPECT_TRUE(h.RunUntil([&] { return RoomNamed("Room 2").IsActive(); }, 60 * 20));
    EXPECT_FALSE(PlayerChangeCover::IsChangingCover());
}

}  // namespace
