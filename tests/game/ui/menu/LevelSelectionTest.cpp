// The level selection screen of the real main menu: what each starting state shows, paging with its
// bound and sounds, the start gate and the tab bar.
#include "MenuSceneSupport.h"

#include "game/services/AdManager.h"

namespace {

using Dorvane::LevelSelectionUI;
using menu_test::MenuScene;

// Boots the main menu from chosen save data and works the level selection and the tab bar as a
// player would. The save decides which mission is selected, how far paging may go and which parts
// of the screen are shown; tests then tap, swipe or switch tabs and step time past the animations.
// Starting a mission is observed through the mission request and the level number, together with
// the recorded ad calls and design events. Each row of this table pairs saved values with the
// state expected right after boot.
struct StartingState {
    const char* name;
    std::map<std::string, int> saved;
    int selected;
    bool bars;
    int bound;
    bool enemyLevel;
};

class StartingStates : public MenuScene, public ::testing::WithParamInterface<StartingState> {};

TEST_P(StartingStates, SelectionBarsCardAndPaging) {
    const StartingState& c = GetParam();
    ASSERT_TRUE(Boot(c.saved));
    LevelSelectionUI& selection = Selection();
    EXPECT_EQ(selection.SelectedLevelNumber(), c.selected);
    EXPECT_EQ(selection.SelectionBound(), c.bound);
    EXPECT_FALSE(selection.SelectionLocked());
    EXPECT_EQ(selection.m_BottomBarUI->GetObject().ActiveSelf(), c.bars);
    EXPECT_EQ(selection.m_LevelProgressionMap->GetObject().ActiveSelf(), c.bars);
    EXPECT_EQ(selection.m_CurrencyUI->ActiveSelf(), c.bars);
    EXPECT_EQ(selection.m_SecondCurrencyUI->ActiveSelf(), c.bars);
    Dorvane::MissionHolder& card = *selection.m_MissionHolder;
    EXPECT_EQ(card.m_LevelNumberLabel->GetText(), "MISSION " + std::to_string(c.selected));
    const std::string brief = card.m_MissionBrief->GetText();
    // rfind with position 0 can match only at the start, so this asks whether the brief begins
    // with the location.
    EXPECT_EQ(brief.rfind("Location: ", 0), 0u) << brief;
    EXPECT_NE(brief.find("\nWeapon: "), std::string::npos);
    EXPECT_EQ(brief.find("\nEnemy Level: ") != std::string::npos, c.enemyLevel) << brief;
    EXPECT_EQ(selection.m_StartMissionText->GetText(), "TAP TO PLAY");

    // Next at the bound keeps the selection and is silent; the card still shows what Play starts.
    sounds.Clear();
    // Every starting state selects the mission at its bound, so this tap has nowhere to go.
    selection.OnNextButtonClick();
    h->StepSeconds(0.4);
    EXPECT_EQ(selection.SelectedLevelNumber(), c.selected);
    EXPECT_EQ(card.m_LevelNumberLabel->GetText(), "MISSION " + std::to_string(c.selected));
    EXPECT_EQ(Clicks(), 0);
    EXPECT_FALSE(selection.m_NextButton->Interactable());
    EXPECT_EQ(selection.m_PreviousButton->Interactable(), c.selected > 1);
}

// The selected mission is the one after the last completed: 3 completed gives 4. With all ten
// completed it stays at 10. The tutorial flag alone counts as one completed mission and gives 2,
// with the bars shown but no enemy level yet.
INSTANTIATE_TEST_SUITE_P(
    , StartingStates,
    ::testing::Values(StartingState{"Fresh", {}, 1, false, 1, false},
                      StartingState{"TutorialOnly", {{LevelSelectionUI::kTutorialCompletedKey, 1}}, 2, true, 2, false},
                      StartingState{"ThreeOfTen", {{Dorvane::LevelManager::kTotalLevelCompletedKey, 3}}, 4, true, 4, true},
                      StartingState{"AllCompleted", {{Dorvane::LevelManager::kTotalLevelCompletedKey, 10}}, 10, true, 10, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(MenuScene, PagingBackAndForthBlocksASecondTapDuringTheSlide) {
    ASSERT_TRUE(Boot({{Dorvane::LevelManager::kTotalLevelCompletedKey, 3}}));
    LevelSelectionUI& selection = Selection();
    Dorvane::MissionHolder& card = *selection.m_MissionHolder;
    // Three enemy-level sprites would be the third world; mission 4 is in the first.
    EXPECT_NE(card.m_MissionBrief->GetText().find("Enemy Level: <sprite=1>"), std::string::npos);
    // Together with the check above this pins the count to exactly one sprite.
    EXPECT_EQ(card.m_MissionBrief->GetText().find("<sprite=1><sprite=1>"), std::string::npos);
    sounds.Clear();
    selection.OnPreviousButtonClick();
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(selection.InputBlocked());
    EXPECT_TRUE(selection.m_MissionHolderTemp->GetObject().ActiveSelf());
    // Both taps fall within the slide. Had either been accepted, the selection would not be 3 or a
    // second click would have sounded.
    selection.OnPreviousButtonClick();
    selection.OnNextButtonClick();
    EXPECT_EQ(selection.SelectedLevelNumber(), 3) << "taps during the 0.25 s slide are ignored";
    EXPECT_EQ(Clicks(), 1);
    // 0.3 s outlasts the 0.25 s slide, so input is open again and the temporary card is hidden.
    h->StepSeconds(0.3);
    EXPECT_FALSE(selection.InputBlocked());
    EXPECT_FALSE(selection.m_MissionHolderTemp->GetObject().ActiveSelf());
    EXPECT_EQ(card.m_LevelNumberLabel->GetText(), "MISSION 3");
    EXPECT_FLOAT_EQ(card.RectTransform->AnchoredPosition().x, 0.0f);
    // A swipe to the left pages forward, to the right back.
    selection.OnSwipeEventCompleted({0, 0}, KorvaKit::Utilities::SwipeEventListeners::Direction::Left);
    h->StepSeconds(0.3);
    EXPECT_EQ(selection.SelectedLevelNumber(), 4);
    // A vertical swipe neither pages nor blocks input: the swipe to the right that follows in the
    // same frame is still accepted and goes from 4 to 3.
    selection.OnSwipeEventCompleted({0, 0}, KorvaKit::Utilities::SwipeEventListeners::Direction::Up);
    selection.OnSwipeEventCompleted({0, 0}, KorvaKit::Utilities::SwipeEventListeners::Direction::Right);
    h->StepSeconds(0.3);
    EXPECT_EQ(selection.SelectedLevelNumber(), 3);
    // Previous on mission 1 does nothing and is silent.
    for (int i = 0; i < 3; ++i) {
        // From mission 3 two taps reach mission 1, and the third already meets the lower limit.
        selection.OnPreviousButtonClick();
        h->StepSeconds(0.3);
    }
    sounds.Clear();
    selection.OnPreviousButtonClick();
    EXPECT_EQ(selection.SelectedLevelNumber(), 1);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_FALSE(selection.m_PreviousButton->Interactable());
}

TEST_F(MenuScene, TheTutorialFlagAloneStartsMissionTwoAsTheCardShows) {
    ASSERT_TRUE(Boot({{LevelSelectionUI::kTutorialCompletedKey, 1}}));
    LevelSelectionUI& selection = Selection();
    // Mission 2 is the bound here, so this tap must not change what the start button launches.
    selection.OnNextButtonClick();
    h->StepSeconds(0.4);
    selection.m_MissionStartButton->OnClick.Invoke();
    ASSERT_TRUE(h->RunUntil([&] { return !MissionRequested().empty(); }, 120));
    EXPECT_EQ(Levels().CurrentLevelNumber(), 2);
}

// The number of completed missions, the first mission that may show an interstitial, and whether
// one is expected.
struct Gate {
    int saved;
    int minimum;
    bool interstitial;
};

class PlayGate : public MenuScene, public ::testing::WithParamInterface<Gate> {};

TEST_P(PlayGate, BelowTheMinimumLevelDirectlyFromItBehindTheInterstitialAndOnlyOnce) {
    const Gate& c = GetParam();
    ASSERT_TRUE(Boot({{Dorvane::LevelManager::kTotalLevelCompletedKey, c.saved}}));
    Dorvane::Ads::AdManager::IS_MIN_LVL_REQ = c.minimum;
    h->StepSeconds(3.0);  // the interstitial has loaded
    // The first interstitial is due three minutes after start.
    Dorvane::Ads::AdManager::UnscaledClock = [this] { return h->GetTime().UnscaledTime() + 200.0; };
    auto& ads = *h->Services().ads;
    // Calls and events recorded during boot and loading are dropped, so the counts below come from
    // the start attempts alone.
    ads.ClearCalls();
    h->Services().designAnalytics->Clear();
    LevelSelectionUI& selection = Selection();
    sounds.Clear();
    selection.m_MissionStartButton->OnClick.Invoke();
    selection.m_MissionStartButton->OnClick.Invoke();
    // Play is also called directly, so the guard against a second start has to cover it as well as
    // the button.
    selection.Play();
    EXPECT_EQ(Clicks(), 1) << "a second tap is ignored";
    EXPECT_EQ(ads.Count(engine::device::AdsCallKind::ShowInterstitial), c.interstitial ? 1u : 0u);
    if (c.interstitial) {
        ASSERT_FALSE(ads.Calls().empty());
        EXPECT_EQ(ads.Calls().back().argument, "int_level_start");
    }
    ASSERT_TRUE(h->RunUntil([&] { return !MissionRequested().empty(); }, 600));
    EXPECT_EQ(Levels().CurrentLevelNumber(), c.saved + 1);
    // The first count takes in a start event for whichever mission, the second only the expected
    // one. With both at 1 there was a single start, and it was the right one.
    EXPECT_EQ(DesignEvents("StartMission:Level_").size(), 1u);
    EXPECT_EQ(DesignEvents("StartMission:Level_" + std::to_string(c.saved + 1)).size(), 1u);
}

// The minimum is 5 and the mission played is one above the completed count: 3 completed plays
// mission 4 directly, 4 completed plays mission 5 behind the ad, so the minimum itself is
// included.
INSTANTIATE_TEST_SUITE_P(, PlayGate, ::testing::Values(Gate{3, 5, false}, Gate{4, 5, true}, Gate{5, 5, true}));

TEST_F(MenuScene, TabsShowTheirPanelsSlideTheSelectionAwayAndWidenTheSelectedTab) {
    ASSERT_TRUE(Boot({{Dorvane::LevelManager::kTotalLevelCompletedKey, 3}}));
    Dorvane::BottomBarUI& bar = Find<Dorvane::BottomBarUI>();
    Dorvane::BottomBarItem* missions = bar.m_BottomBarItems[0].Get();
    Dorvane::BottomBarItem* map = bar.m_BottomBarItems[1].Get();
    ASSERT_EQ(bar.Selected(), missions);
    EXPECT_FLOAT_EQ(missions->m_RectTransform->SizeDelta().x, Dorvane::BottomBarItem::SelectedWidth);
    EXPECT_TRUE(missions->m_SelectedImage->GetObject().ActiveSelf());
    LevelSelectionUI& selection = Selection();
    Dorvane::MapUI& mapScreen = Find<Dorvane::MapUI>();
    // The width of an unselected tab is noted before any switch, to compare with once the tabs
    // have resized.
    const float normal = map->m_RectTransform->SizeDelta().x;

    bar.SwitchTo(map);
    EXPECT_EQ(selection.SlideDirectionOverride, LevelSelectionUI::SlideDirection::Left) << "a tab on the right pushes it out left";
    // Stops partway through the width tween, which the two checks below confirm.
    h->StepSeconds(0.1);
    const float midway = map->m_RectTransform->SizeDelta().x;
    EXPECT_GT(midway, normal);
    EXPECT_LT(midway, Dorvane::BottomBarItem::SelectedWidth);
    // Back before the width tween ends: it restarts from where it is.
    bar.SwitchTo(missions);
    EXPECT_EQ(selection.SlideDirectionOverride, LevelSelectionUI::SlideDirection::Left) << "and back in from the left";
    // Right after switching back the tab may still be resizing, but it must not have jumped wider
    // than it was midway.
    EXPECT_FALSE(map->IsResizing() && map->m_RectTransform->SizeDelta().x > midway);
    bar.SwitchTo(map);
    h->StepSeconds(0.5);
    EXPECT_FLOAT_EQ(map->m_RectTransform->SizeDelta().x, Dorvane::BottomBarItem::SelectedWidth);
    EXPECT_FLOAT_EQ(missions->m_RectTransform->SizeDelta().x, normal);
    EXPECT_FALSE(selection.IsVisible());
    EXPECT_TRUE(mapScreen.IsVisible());
    EXPECT_EQ(Dorvane::MainMenuCameraController::Instance->Current(), map->Camera.Get());
    // The selected tab's camera wins by priority, 100 against 0.
    EXPECT_EQ(map->Camera->Priority(), 100);
    EXPECT_EQ(missions->Camera->Priority(), 0);
    // Tapping the selected tab does nothing.
    bar.SwitchTo(map);
    EXPECT_TRUE(mapScreen.IsVisible());
    EXPECT_FALSE(map->IsResizing());
}

TEST_F(MenuScene, ATabStaysLockedBelowItsMission) {
    ASSERT_TRUE(Boot({{Dorvane::LevelManager::kTotalLevelCompletedKey, 3}}));
    Dorvane::BottomBarItem& map = *Find<Dorvane::BottomBarUI>().m_BottomBarItems[1];
    EXPECT_FALSE(map.Locked());
    // Unlocks at mission 5: locked below 4 completed.
    map.m_UnlockAt = 5;
    // Start is called again by hand because it evaluates the lock, and the unlock mission was
    // changed after boot.
    map.Start();
    EXPECT_TRUE(map.Locked());
    EXPECT_EQ(map.m_UnlockAtText->GetText(), "Level 5");
    EXPECT_FALSE(map.Button->Interactable());
    EXPECT_TRUE(map.m_LockedState->ActiveSelf());
    EXPECT_FALSE(map.m_UnlockedState->ActiveSelf());
    // With 4 completed, mission 5 is next and the tab opens; with 3 it was still mission 4.
    Levels().SetTotalLevelCompleted(4);
    map.Start();
    EXPECT_FALSE(map.Locked());
    EXPECT_TRUE(map.Button->Interactable());
}

}  // namespace
