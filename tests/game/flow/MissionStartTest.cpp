// How a mission starts: after the transition's reveal, 0.25 s of game time after the scene's first frame
// without a transition, or from the start panel; always once.
#include "engine/assets/AssetSystem.h"
#include "framework/SceneTransition.h"
#include "tests/game/flow/MissionFixture.h"

namespace mission_test {
namespace {

class MissionStartTest : public MissionFixture {
protected:
    void CountStarts() {
        starts = 0;
        Listen(Controller().OnMissionStarted, [this] { ++starts; });
    }
    template <typename E, typename F>
    void Listen(E& event, F handler) { tokens.Add(event.Subscribe(handler)); }

    int starts = 0;
    engine::SubscriptionSet tokens;
};

TEST_F(MissionStartTest, WithoutTransitionStartsAfterAQuarterSecondOfGameTime) {
    Load();
    CountStarts();
    h.Step();  // the first frame: the start is scheduled
    h.GetTime().SetTimeScale(0.5f);
    h.StepSeconds(0.45);  // 0.225 s of game time
    EXPECT_FALSE(Controller().IsMissionStarted());
    h.StepSeconds(0.1);
    EXPECT_TRUE(Controller().IsMissionStarted());
    h.StepSeconds(1.0);
    EXPECT_EQ(starts, 1);
}

TEST_F(MissionStartTest, UnderATransitionStartsWhenTheRevealCompletes) {
    engine::SceneObject* holder = h.Assets().Instantiate("SceneTransition");  // the game's persistent one
    ASSERT_NE(holder, nullptr);
    h.GetWorld().DontDestroyOnLoad(*holder);
    auto* transition = holder->GetComponentInChildren<KorvaKit::SceneLoading::SceneTransition>();
    ASSERT_NE(transition, nullptr);
    transition->TransitOut();
    h.StepSeconds(1.0);
    ASSERT_TRUE(KorvaKit::SceneLoading::SceneTransition::IsSceneTransiting);

    Load();
    CountStarts();
    h.StepSeconds(2.0);
    EXPECT_FALSE(Controller().IsMissionStarted());
    transition->TransitIn();
    ASSERT_TRUE(h.RunUntil([&] { return Controller().IsMissionStarted(); }, 120));
    EXPECT_FALSE(KorvaKit::SceneLoading::SceneTransition::IsSceneTransiting);
    h.StepSeconds(1.0);
    EXPECT_EQ(starts, 1);
}

TEST_F(MissionStartTest, StartPanelStartsOnceAndAnEarlyEntryIsReachedAtTheStart) {
    Load();
    Controller().m_AutoStartMission = false;
    CountStarts();
    int roomsStarted = 0;
    Listen(Controller().OnRoomStarted, [&](Room&) { ++roomsStarted; });

    Room& first = RoomNamed("Room 1");
    EXPECT_FALSE(EnterRoom(first));  // the player is in, but the mission has not started
    h.StepSeconds(1.0);
    EXPECT_FALSE(Controller().IsMissionStarted());

    Controller().StartMission();
    Controller().StartMission();  // a second press, or the automatic start on top
    h.Step();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(first.IsActive());
    EXPECT_EQ(Room::CurrentRoom(), &first);
    EXPECT_EQ(roomsStarted, 1);
}

}  // namespace
}  // namespace mission_test
