// The mission-failed screen: its unscaled delay at time scale 0.2, the title, Retry, Skip once (and not
// at all when its advertisement fails), Revive, and a second failure after a revive; and the input
// blocker's watchdog.
#include "MissionEndFixture.h"

#include "engine/ui/Text.h"
#include "game/ui/BlockInputUI.h"

namespace missionend_test {
namespace {

// These tests fail a running mission, let the failure screen come up, press its buttons or call
// their handlers, and read the outcome from the level manager, the saved preferences and the ad
// network's list of shows. Fail starts the mission and steps once before reporting the death. Most
// tests then wait three seconds, so that the delay and the pop-in animations are over before a
// press. The last test uses the plain fixture to time the input blocker's watchdog.
class MissionFailed : public MissionEnd {
protected:
    void Fail() {
        level->StartMission();
        h->Step();
        level->MissionFailed(Dorvane::LevelController::FailedType::PlayerDied);
    }
    bool Up() const { return failed->IsVisible(); }
    float BannerScale() const { return failed->m_FailedBanner->GetTransform().LocalScale().x; }
};

TEST_F(MissionFailed, ItShowsOneUnscaledSecondAfterTheFailureEvenInSlowMotion) {
    Play(7);
    EXPECT_EQ(failed->m_MissionNumberText->GetText(), "Mission 07 Failed");
    Fail();
    h->GetTime().SetTimeScale(0.2f);
    // The two checks bracket the delay at 0.95 and 1.05 unscaled seconds. Were the delay scaled by
    // 0.2, only about 0.21 seconds of it would have passed by the second check, and the screen
    // would still be down.
    h->StepSeconds(0.95);
    EXPECT_FALSE(Up());
    h->StepSeconds(0.1);
    EXPECT_TRUE(Up());
    EXPECT_LT(BannerScale(), 0.01f) << "the banner pops after its pause";
}

TEST_F(MissionFailed, RetryGoesThroughTheInterstitial) {
    WithAds();
    Play(2);
    Fail();
    h->StepSeconds(3.0);
    Press(*failed->m_RetryButton);
    EXPECT_TRUE(failed->ButtonsTaken());
    h->StepSeconds(1.2);
    // Calling the handlers directly goes around the buttons, so the screen's own state has to
    // refuse them. Play(2) starts with one mission completed, and a skip let through would make it
    // two.
    failed->OnRetryBtnClick();
    failed->OnSkipBtnClick();
    EXPECT_LE(network.shows.size(), 1u) << "one advertisement at most, and no skip";
    EXPECT_EQ(levels->TotalLevelCompleted(), 1);
}

TEST_F(MissionFailed, SkipCountsTheMissionOnceEvenAfterADoubleTap) {
    Play(2);  // no ad service: Skip acts at once
    Fail();
    h->StepSeconds(3.0);
    Press(*failed->m_SkipButton);
    h->StepSeconds(1.2);  // past the button's own lock
    Press(*failed->m_SkipButton);
    failed->OnSkipBtnClick();
    // The count was 1 after Play(2). Three skip attempts raise it by one, not three, and the saved
    // value must agree with the one in memory.
    EXPECT_EQ(levels->TotalLevelCompleted(), 2);
    EXPECT_EQ(levels->CurrentLevelNumber(), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Dorvane::LevelManager::kTotalLevelCompletedKey), 2);
}

TEST_F(MissionFailed, ASkipWhoseAdvertisementFailsChangesNothingAndGivesTheButtonsBack) {
    WithAds();
    Play(2);
    Fail();
    h->StepSeconds(3.0);
    Press(*failed->m_SkipButton);
    ASSERT_EQ(network.shows, std::vector<std::string>{"rv_skip_level"});
    // A close without a reward before it is what counts as a failed advertisement. The screen must
    // then release its buttons, or the player would be stuck on it.
    AdFails();
    EXPECT_EQ(levels->TotalLevelCompleted(), 1);
    EXPECT_FALSE(failed->ButtonsTaken());
    EXPECT_TRUE(failed->m_ReviveButton->m_LocalButton->IsInteractable());
    Press(*failed->m_SkipButton);
    AdSucceeds();
    EXPECT_EQ(levels->TotalLevelCompleted(), 2) << "a second try that succeeds skips";
}

TEST_F(MissionFailed, ReviveHidesTheScreenAndAnotherFailureShowsItAgain) {
    Play(2);
    Fail();
    h->StepSeconds(3.0);
    ASSERT_GT(BannerScale(), 0.99f);
    bool hiddenWhenRevived = false;
    // The state is recorded inside the event, during the press, because afterwards the order of
    // hiding and resuming could no longer be told. A hide still being animated counts as hidden.
    auto revived = level->OnMissionRevived.Subscribe([&] { hiddenWhenRevived = failed->IsAnimating() || !failed->IsVisible(); });
    Press(*failed->m_ReviveButton);
    EXPECT_TRUE(hiddenWhenRevived) << "the screen hides before the mission resumes";
    EXPECT_FALSE(level->IsMissionFailed());
    h->StepSeconds(1.0);
    EXPECT_FALSE(Up());

    level->MissionFailed(Dorvane::LevelController::FailedType::HostageByEnemy);
    h->StepSeconds(1.05);
    EXPECT_TRUE(Up());
    // The first showing left the banner at full size, so a scale near 0 here proves that it was
    // reset and not merely shown again.
    EXPECT_LT(BannerScale(), 0.01f) << "the banner and buttons animate in again from scale 0";
    EXPECT_LT(failed->m_ReviveButton->GetTransform().LocalScale().x, 0.01f);
    h->StepSeconds(2.0);
    EXPECT_GT(BannerScale(), 0.99f);
    EXPECT_FALSE(failed->ButtonsTaken()) << "the buttons take a press again";
}

using InputBlocker = MissionEnd;

TEST_F(InputBlocker, AWatchdogEndsABlockNobodyEnds) {
    Play(1);
    h->Assets().Instantiate("BlockInputUI");
    ASSERT_NE(Dorvane::BlockInputUI::Instance(), nullptr);
    Dorvane::BlockInputUI::Show();
    EXPECT_TRUE(Dorvane::BlockInputUI::Instance()->IsOn());
    h->GetTime().SetTimeScale(0.0f);
    engine::Tweens::KillAll();  // a scene change on the way does not stop it
    // With time stopped and the tweens killed, the watchdog can rely on neither. It must hold one
    // second before its limit and have fired half a second after it.
    h->StepSeconds(Dorvane::BlockInputUI::kWatchdogSeconds - 1.0);
    EXPECT_TRUE(Dorvane::BlockInputUI::Instance()->IsOn());
    h->StepSeconds(1.5);
    EXPECT_FALSE(Dorvane::BlockInputUI::Instance()->IsOn());

    Dorvane::BlockInputUI::Show();
    h->StepSeconds(10.0);
    Dorvane::BlockInputUI::Hide();
    Dorvane::BlockInputUI::Show();
    // This moment is five seconds past the limit counted from the first Show, but five seconds
    // short of it counted from the second. The block survives only if the second Show restarted
    // the count.
    h->StepSeconds(Dorvane::BlockInputUI::kWatchdogSeconds - 5.0);
    EXPECT_TRUE(Dorvane::BlockInputUI::Instance()->IsOn()) << "each Show starts the watchdog afresh";
}

}  // namespace
}  // namespace missionend_test
