// The room chain: rooms reached in turn, completed after the slow motion and 0.2 s of game time, a
// hostage's death failing the mission, the last room completing it once.
#include "engine/physics/BoxCollider.h"
#include "game/flow/LevelCompleteTrigger.h"
#include "game/flow/SlowTimeController.h"
#include "game/scripted/KillAllScript.h"
#include "tests/game/flow/MissionFixture.h"

#include <vector>

namespace mission_test {
namespace {

using Dorvane::Scripted::KillAllScript;
using FailedType = LevelController::FailedType;

class RoomFlowTest : public MissionFixture {
protected:
    // Every mission and room event, in order.
    void Record() {
        LevelController& c = Controller();
        tokens.Add(c.OnMissionStarted.Subscribe([this] { log.push_back("mission started"); }));
        tokens.Add(c.OnMissionCompleted.Subscribe([this] { log.push_back("mission completed"); }));
        tokens.Add(c.OnMissionFailed.Subscribe([this] { log.push_back("mission failed"); }));
        tokens.Add(c.OnRoomStarted.Subscribe([this](Room& r) { log.push_back("started " + r.GetObject().Name()); }));
        tokens.Add(c.OnRoomCompleted.Subscribe([this](Room& r) { log.push_back("completed " + r.GetObject().Name()); }));
        for (Room* room : h.GetWorld().FindObjectsOfType<Room>()) {
            const std::string name = room->GetObject().Name();
            tokens.Add(room->OnRoomReached.Subscribe([this, name] { log.push_back("reached " + name); }));
            tokens.Add(room->OnRoomComplete.Subscribe([this, name] { log.push_back("complete " + name); }));
        }
    }
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

    // Loads and starts the mission, enters the last room and kills the bandits of both rooms, so the last
    // room's completion delay is running; null when the mission did not start or the room was not entered.
    Room* ClearBothRoomsIntoTheLastDelay() {
        Load();
        Record();
        if (!StartMission()) return nullptr;
        Room& last = RoomNamed("Room 2");
        if (!EnterRoom(last)) return nullptr;
        KillBandits(RoomNamed("Room 1"));
        KillBandits(last);
        return &last;
    }

    std::vector<std::string> log;
    engine::SubscriptionSet tokens;
};

TEST_F(RoomFlowTest, KillAllRunsTheRoomChainInOrder) {
    LoadWithItsPlayer();
    Record();
    engine::SceneObject& runner = h.GetWorld().CreateObject("Run");
    auto* script = runner.AddComponent<KillAllScript>();
    // The bot fights each room from cover as a player would.
    ASSERT_TRUE(h.RunUntil([&] { return script->Finished(); }, 60 * 120));
    h.StepSeconds(1.0);

    EXPECT_EQ(script->GetResult(), KillAllScript::Result::Completed);
    EXPECT_EQ(log, (std::vector<std::string>{"mission started", "reached Room 1", "started Room 1", "complete Room 1",
                                             "completed Room 1", "reached Room 2", "started Room 2", "complete Room 2",
                                             "completed Room 2", "mission completed"}));
    EXPECT_EQ(Controller().TotalEnemy, 4);
    EXPECT_EQ(Controller().TotalDeadEnemy, 4);
    EXPECT_EQ(Room::CurrentRoom(), &RoomNamed("Room 2"));
    ASSERT_EQ(script->Rooms().size(), 2u);
    EXPECT_EQ(script->Rooms()[0].banditsKilled, 2);
}

TEST_F(RoomFlowTest, RoomCompletesAfterTheSlowMotionAndAFifthOfASecondOfGameTime) {
    Load();
    Record();
    ASSERT_TRUE(StartMission());
    Room& first = RoomNamed("Room 1");
    ASSERT_TRUE(EnterRoom(first));

    KillBandits(first);
    EXPECT_FLOAT_EQ(h.GetTime().TimeScale(), 0.1f);
    EXPECT_TRUE(Dorvane::Utilities::SlowTimeController::IsActive);
    const double killedAt = GameTime();
    ASSERT_TRUE(h.RunUntil([&] { return first.IsCompleted(); }, 300));
    EXPECT_NEAR(GameTime() - killedAt, 0.2, 0.02);
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(Count("complete Room 1"), 1);
}

TEST_F(RoomFlowTest, RoomCompletesOnceWhenACharacterLeavesDuringTheDelay) {
    Room* cleared = ClearBothRoomsIntoTheLastDelay();
    ASSERT_NE(cleared, nullptr);
    Room& last = *cleared;
    last.RemoveNPC(*last.GetAllHostages().front());  // a further check inside the 0.2 s
    h.StepSeconds(3.0);
    EXPECT_EQ(Count("complete Room 2"), 1);
    EXPECT_EQ(Count("mission completed"), 1);
}

struct HostageCase {
    DamageType hit;
    FailedType cause;
};

TEST_F(RoomFlowTest, HostageDeathFailsTheMissionWithItsCauseAndBlocksCompletion) {
    const HostageCase cases[] = {{DamageType::Bullet, FailedType::HostageByPlayer},
                                 {DamageType::Explosive, FailedType::HostageByExplosive},
                                 {DamageType::Slash, FailedType::HostageByEnemy}};
    for (const HostageCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.hit));
        log.clear();
        tokens.Clear();
        player = nullptr;
        Room* cleared = ClearBothRoomsIntoTheLastDelay();
        ASSERT_NE(cleared, nullptr);
        Room& last = *cleared;
        h.Step();  // the hostage dies inside the 0.2 s before the room would complete
        Kill(*last.GetAllHostages().front(), c.hit);
        h.StepSeconds(4.0);
        EXPECT_EQ(Controller().LastFailedType(), c.cause);
        EXPECT_EQ(Count("mission failed"), 1);
        EXPECT_EQ(Count("complete Room 2"), 0);
        EXPECT_EQ(Count("mission completed"), 0);
    }
}

TEST_F(RoomFlowTest, ARevivedMissionEndsWhenAHostageDiedDuringTheLastRoomsDelay) {
    Room* cleared = ClearBothRoomsIntoTheLastDelay();
    ASSERT_NE(cleared, nullptr);
    Room& last = *cleared;
    h.Step();
    Kill(*last.GetAllHostages().front());
    h.StepSeconds(3.0);
    ASSERT_EQ(Count("mission failed"), 1);
    ASSERT_EQ(Count("complete Room 2"), 0);

    Controller().MissionRevived();
    h.StepSeconds(3.0);
    EXPECT_TRUE(last.IsCompleted());
    EXPECT_EQ(Count("complete Room 2"), 1);
    EXPECT_EQ(Count("mission completed"), 1);
    EXPECT_TRUE(Controller().IsMissionComplete());
}

TEST_F(RoomFlowTest, LastRoomCompletesTheMissionOnceAndNotAfterAFailure) {
    Load();
    Record();
    ASSERT_TRUE(StartMission());
    KillBandits(RoomNamed("Room 1"));
    Room& last = RoomNamed("Room 2");
    ASSERT_TRUE(EnterRoom(last));
    KillBandits(last);
    ASSERT_TRUE(h.RunUntil([&] { return last.IsCompleted(); }, 300));

    // The player dies inside the last room's 1 s wait: the lost mission is not also won ...
    SpawnPlayer().DealDamage(1000, DamageType::Bullet);
    h.StepSeconds(3.0);
    EXPECT_EQ(Count("mission failed"), 1);
    EXPECT_EQ(Count("mission completed"), 0);
    // ... until it is revived; further completions (a level-complete trigger) change nothing.
    Controller().MissionRevived();
    Controller().MissionComplete();
    h.Step();
    EXPECT_FALSE(SpawnPlayer().IsDead);
    EXPECT_EQ(Count("mission completed"), 1);
    EXPECT_TRUE(Controller().IsMissionComplete());
}

TEST_F(RoomFlowTest, LevelCompleteTriggerStopsTheRunAndCompletesOnce) {
    Load();
    Record();
    engine::SceneObject& zone = h.GetWorld().CreateObject("End of the path");
    zone.SetActive(false);  // wakes once its reference is set, as a loaded scene's would
    zone.GetTransform().SetPosition({0.0f, 1.0f, 200.0f});
    zone.AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto* launcher = zone.AddComponent<KorvaKit::Utilities::TriggerEventLauncher>();
    zone.AddComponent<Dorvane::Controllers::LevelCompleteTrigger>()->m_TriggerEventLauncher.Reset(launcher);
    zone.SetActive(true);
    ASSERT_TRUE(StartMission());

    for (float z : {200.0f, 190.0f, 200.0f}) {  // in, out and in again
        SpawnPlayer().GetTransform().SetPosition({0.0f, 0.0f, z});
        h.StepSeconds(0.2);
    }
    h.StepSeconds(1.0);
    EXPECT_FALSE(SpawnPlayer().IsRunning());
    EXPECT_EQ(Count("mission completed"), 1);
}

TEST_F(RoomFlowTest, ClearedLastRoomLooksAgainWhenABanditElsewhereDies) {
    Load();
    Record();
    ASSERT_TRUE(StartMission());
    Room& last = RoomNamed("Room 2");
    ASSERT_TRUE(EnterRoom(last));  // the first room is skipped: its bandits still live
    KillBandits(last);
    h.StepSeconds(2.0);
    EXPECT_EQ(Count("complete Room 2"), 0);

    KillBandits(RoomNamed("Room 1"));
    h.StepSeconds(3.0);
    EXPECT_EQ(Count("complete Room 2"), 1);
    EXPECT_EQ(Count("mission completed"), 1);
}

}  // namespace
}  // namespace mission_test
