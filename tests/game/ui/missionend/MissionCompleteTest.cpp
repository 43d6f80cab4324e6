// The mission-complete sequence on the shipped screens: the steps of a win in order, Next in place of the
// roulette, one collection however often it is asked for, the chest screen that follows, Replay.
#include "MissionEndFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "game/ui/menu/LevelProgressItem.h"
#include "game/ui/menu/LevelProgressionMap.h"
#include "game/ui/missionend/LevelCompleteUI.h"
#include "game/ui/missionend/VictoryPrompt.h"

#include <map>
#include <vector>

namespace missionend_test {
namespace {

using engine::Vec3;

// Plays the screens after a won mission on the harness clock and checks the order of their steps,
// the payout and where each way out leads. Tests start a mission with Play and win it with Win or
// LevelCompleted; the payout is credited at the win, and the level manager moves on while the
// screen keeps the number of the mission won. This helper treats a component as shown when it
// exists, is active in the hierarchy and has a scale above 0.01, since several parts wait at scale
// 0 while already active.
bool Shown(const engine::Component* component) {
    return component && component->GetObject().ActiveInHierarchy() && component->GetTransform().LocalScale().x > 0.01f;
}

class MissionCompleteSequence : public MissionEnd {};

TEST_F(MissionCompleteSequence, AWinPlaysItsStepsInOrder) {
    Play(3);
    auto* prompt = complete->m_VictoryPrompt.Get();
    auto* strip = complete->m_LevelProgressionMap.Get();
    auto* background = complete->m_Background.Get();
    ASSERT_TRUE(prompt && strip && background && report && roulette);
    // Kept from before the win, so that any later difference in the anchor marks the prompt's move
    // up.
    const float promptStartY = prompt->GetObject().GetComponent<engine::RectTransform>()->AnchorMin().y;

    levels->LevelCompleted(Dorvane::Data::WeaponClass::Pistol);
    EXPECT_TRUE(complete->IsVisible());
    EXPECT_TRUE(prompt->GetObject().ActiveSelf()) << "the prompt is set up as the sequence is built";
    EXPECT_FALSE(Shown(report)) << "the report waits at scale 0 for its step";
    EXPECT_EQ(complete->WonLevelNumber(), 3);
    EXPECT_EQ(levels->CurrentLevelNumber(), 4) << "the manager moved on after raising the event";

    // The first moment each step shows, sampled every frame.
    std::map<std::string, double> first;
    // Stores the time of the first frame on which a condition holds and ignores later ones, so a
    // step that is shown and then hidden keeps its first time.
    auto mark = [&](const std::string& what, bool now) {
        if (now && !first.count(what)) first[what] = h->GetTime().UnscaledTime();
    };
    const double start = h->GetTime().UnscaledTime();
    // The items are counted from 0, so mission 3 is item 2.
    auto* wonItem = strip->m_LevelProgressItems[2].Get();
    for (int frame = 0; frame < 60 * 8; ++frame) {
        h->Step();
        mark("prompt", Shown(prompt));
        mark("backdrop", background->Alpha() > 0.5f);
        mark("strip", Shown(strip));
        mark("progress", wonItem && wonItem->m_Completed && wonItem->m_Completed->GetObject().ActiveSelf());
        mark("move up", prompt->GetObject().GetComponent<engine::RectTransform>()->AnchorMin().y != promptStartY);
        mark("report", Shown(report));
        mark("counters", Shown(&CashCounter()) && Shown(&StarCounter()));
        mark("paid", CashCounter().TotalReward() > 0);
        mark("roulette", Shown(roulette));
        mark("needle", roulette->Needle().IsActive());
    }
    // The backdrop and the counters are left out because they run beside other steps; they have
    // their own time checks below.
    const std::vector<std::string> order{"prompt", "strip", "progress", "move up", "report", "paid", "roulette", "needle"};
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The assert must come before the times are compared, because reading a missing key from
        // the map would add it with time 0 and make the order look right.
        ASSERT_TRUE(first.count(order[i])) << order[i] << " never happened";
        if (i > 0) {
            // Equal times are accepted, as two neighbouring steps may first show on the same
            // frame.
            EXPECT_LE(first[order[i - 1]], first[order[i]]) << order[i - 1] << " before " << order[i];
        }
    }
    EXPECT_LT(first["prompt"] - start, 0.05) << "the prompt pops at once";
    EXPECT_LT(first["backdrop"] - start, 0.35) << "the backdrop fades in beside it";
    EXPECT_GE(first["strip"] - start, complete->m_DelayBeforeLevelProgression) << "the strip comes in after its delay";
    EXPECT_NEAR(first["counters"], first["report"], 0.05) << "the counters come in with the report";
    EXPECT_FALSE(complete->m_NextButton->GetObject().ActiveSelf()) << "the roulette takes Next's place";
    // 100 x 3 = 300 for mission 3 and 4 enemies x 10 = 40 make 340.
    EXPECT_EQ(CashCounter().TotalReward(), 300 + 4 * 10) << "mission reward 100 x 3 and 10 per enemy";
    EXPECT_EQ(StarCounter().TotalReward(), 1) << "no headshots: one star";
}

TEST_F(MissionCompleteSequence, TheTutorialAndAScreenWithoutRouletteShowNext) {
    for (bool tutorial : {true, false}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "no roulette");
        Play(3, tutorial);
        // Clears the screen's own reference to the roulette. The fixture's pointer still reaches
        // the object, which is how the check below can tell that it stays off.
        if (!tutorial) complete->m_RouletteUI.Reset();
        Win();
        EXPECT_TRUE(Shown(complete->m_NextButton.Get()));
        EXPECT_FALSE(roulette->GetObject().ActiveSelf()) << "the roulette stays off";
    }
}

TEST_F(MissionCompleteSequence, OnePressCollectsOnceAndTheChestScreenFollowsOnUnscaledTime) {
    Play(2, true);
    const int cashBefore = Cash().CurrencyInAccount;
    const int starsBefore = Stars().CurrencyInAccount;
    // Mission 2 pays 100 x 2 = 200 plus 40 for the enemies, and the wallets have it before any
    // button is pressed.
    Win();
    // The payout is in the wallets from the moment the mission was won.
    EXPECT_EQ(Cash().CurrencyInAccount, cashBefore + 200 + 40);
    EXPECT_EQ(Stars().CurrencyInAccount, starsBefore + 1);

    // With the scaled clock stopped, any step that waited on it would never finish, and the checks
    // below would fail.
    h->GetTime().SetTimeScale(0.0f);  // whatever the game's clock does
    const double pressed = h->GetTime().UnscaledTime();
    Press(*complete->m_NextButton);
    EXPECT_TRUE(complete->InputBlocked());
    // Next is asked for three times in all: the press, this direct call and another press a frame
    // later. One collection and one sound must come of it.
    complete->OnNextButtonClicked();  // the roulette's way out on top
    h->Step();
    Press(*complete->m_NextButton);
    // The cash and star collections run one after the other, so their durations add up to t.
    const float t = CashCounter().m_CollectionDuration + StarCounter().m_CollectionDuration;
    h->StepSeconds(t + 0.1);
    EXPECT_TRUE(complete->IsVisible()) << "the screen stays until t + 0.15 s";
    h->StepSeconds(0.1);
    EXPECT_FALSE(complete->IsVisible() && !complete->IsAnimating()) << "then it hides";
    EXPECT_FALSE(chest->IsVisible()) << "the chest screen waits for the collection delay";
    // Steps just the time that is left, so the check falls 0.05 s after the chest is due however
    // many frames the earlier steps took.
    h->StepSeconds(pressed + t + complete->m_DelayAfterRewardCollection + 0.05 - h->GetTime().UnscaledTime());
    EXPECT_TRUE(chest->IsVisible()) << "mission 2 completes the first chest span's bar step";
    h->StepSeconds(3.0);
    EXPECT_EQ(Cash().CurrencyInAccount, cashBefore + 240) << "credited once: at the win, not again at the collection";
    EXPECT_EQ(Stars().CurrencyInAccount, starsBefore + 1);
    EXPECT_EQ(Clicks(), 1) << "one button sound";
}

TEST_F(MissionCompleteSequence, ABonusLevelOpensTheBonusChestScreen) {
    for (bool bonus : {false, true}) {
        SCOPED_TRACE(bonus ? "bonus" : "ordinary");
        Play(3, true);
        // The manager hands out its level data as const, so the test casts that away to set the
        // flag. This has to happen before Win, after which the current level is the next mission.
        const_cast<Dorvane::LevelData*>(levels->GetCurrentLevelData())->IsBonusLevel = bonus;
        Win();
        // Goes straight to the way out that leads to a chest. Exactly one of the two chest screens
        // may open, which the two checks below test with opposite values.
        complete->OnNextButtonClicked();
        h->StepSeconds(5.0);
        EXPECT_EQ(complete->m_BonusReward->IsVisible(), bonus);
        EXPECT_EQ(complete->m_NormalReward->IsVisible(), !bonus);
    }
}

TEST_F(MissionCompleteSequence, ReplayPlaysTheMissionThatWasWon) {
    Play(3, true);
    Win();
    ASSERT_EQ(levels->CurrentLevelNumber(), 4);
    // Called twice in a row to show that a repeated tap still leads to mission 3 and goes no
    // further back.
    complete->OnReplayButtonClick();
    complete->OnReplayButtonClick();
    h->StepSeconds(5.0);
    EXPECT_EQ(levels->CurrentLevelNumber(), 3) << "the won mission, not the one after it";
    EXPECT_FALSE(chest->IsVisible()) << "a replay opens no chest";
}

TEST_F(MissionCompleteSequence, TheSlidingBannerAndTheNextSceneButton) {
    Play(3, true);
    auto& banner = Panel<Dorvane::UI::LevelCompleteUI>("Level Complete");
    engine::SceneObject& prompt = Make("Banner", Content(banner));
    banner.m_VictoryPrompt.Reset(prompt.AddComponent<engine::CanvasGroup>());
    banner.m_VictoryPromptDuration = 2.0f;
    // The banner and its duration are assigned before the start, so the screen finds them when the
    // win arrives.
    Begin();
    h->Step();
    levels->LevelCompleted(Dorvane::Data::WeaponClass::Pistol);
    auto* rect = prompt.GetComponent<engine::RectTransform>();
    // The slide begins at x = -700 fully transparent and ends at 700 fully opaque; 2.05 s covers
    // its 2 s duration and the last frame.
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, -700.0f);
    EXPECT_FLOAT_EQ(banner.m_VictoryPrompt->Alpha(), 0.0f);
    h->StepSeconds(2.05);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 700.0f);
    EXPECT_FLOAT_EQ(banner.m_VictoryPrompt->Alpha(), 1.0f);

    using Dorvane::UI::NextButton;
    // 14 scenes have the indices 0 to 13, so 13 + 1 = 14 wraps to 0, while 2 simply becomes 3.
    EXPECT_EQ(NextButton::NextBuildIndex(13, 14), 0) << "the last scene wraps to the first";
    EXPECT_EQ(NextButton::NextBuildIndex(2, 14), 3);
}

}  // namespace
}  // namespace missionend_test
