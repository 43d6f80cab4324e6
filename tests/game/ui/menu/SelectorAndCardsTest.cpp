// The menu weapon selector, the currency counters and the mission cards.
#include "MenuSceneSupport.h"

#include "game/progression/Currency.h"
#include "game/ui/menu/CurrencyUI.h"
#include "game/ui/menu/MainMenuWeaponSelectorUI.h"
#include "game/ui/menu/Star.h"

namespace {

using Dorvane::MainMenuWeaponSelectionButton;
using Dorvane::MainMenuWeaponSelectorUI;
using menu_test::MenuScene;

// Checks the menu weapon selector, the menu cameras, a currency counter and the mission cards by
// setting them up, acting on them and reading back what they show, store and report. The selector
// and camera tests boot the menu scene with chosen saved values and look the panel up in it, so
// Boot has to succeed before Panel, First or Second is used. The counter and card tests build
// small objects by hand, assign their fields and then step the harness clock or call Setup.
class Selector : public MenuScene {
protected:
    MainMenuWeaponSelectorUI& Panel() { return Find<MainMenuWeaponSelectorUI>(); }
    MainMenuWeaponSelectionButton& First() { return *Panel().m_WeaponSelectionButton1; }
    MainMenuWeaponSelectionButton& Second() { return *Panel().m_WeaponSelectionButton2; }
    // The fallback of -1 tells "nothing stored yet" apart from a stored class, such as 1 for the
    // rifle.
    int Stored() { return engine::PlayerPrefs::GetInt(MainMenuWeaponSelectionButton::kSelectedWeaponClassKey, -1); }
};

TEST_F(Selector, TwoClassesShowThePistolAndTheRifleAndOnlyATapStoresAndReports) {
    // Mission 4 (level 5, after the tutorial) allows Pistol then Rifle.
    ASSERT_TRUE(Boot({{Dorvane::LevelManager::kTotalLevelCompletedKey, 4}}));
    EXPECT_EQ(First().Weapon()->Class, Dorvane::Data::WeaponClass::Pistol);
    ASSERT_TRUE(Second().GetObject().ActiveSelf());
    EXPECT_EQ(Second().Weapon()->Class, Dorvane::Data::WeaponClass::Rifle);
    ASSERT_NE(First().Model(), nullptr);
    EXPECT_EQ(First().Model()->Layer(), MainMenuWeaponSelectionButton::kPreviewLayer);
    // Nothing stored: the pistol is selected, the rifle is not recommended (the pistol is the mission's own).
    EXPECT_TRUE(First().Selected());
    EXPECT_FALSE(Second().Selected());
    EXPECT_TRUE(First().Recommended());
    EXPECT_FALSE(Second().m_RecommendedState->ActiveSelf());
    // Setting the buttons up (again) is silent and stores nothing.
    sounds.Clear();
    // The records are emptied after the boot, so the checks below speak of the two Initialize
    // calls alone.
    h->Services().designAnalytics->Clear();
    Panel().Initialize();
    Panel().Initialize();
    EXPECT_EQ(Stored(), -1);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_TRUE(DesignEvents("btn_click:WeaponChoice_").empty());

    // The click handler is raised directly. One tap has to change four things together: the stored
    // class, the sound count, the analytics event and the selected state of both buttons.
    Second().SelectButton->OnClick.Invoke();
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(Clicks(), 1);
    // The level in the event is the one being offered, 4 completed + 1 = 5. Comparing the whole
    // list also proves that a single event was sent.
    EXPECT_EQ(DesignEvents("btn_click:WeaponChoice_"), std::vector<std::string>{"btn_click:WeaponChoice_Rifle:Level_5"});
    EXPECT_TRUE(Second().Selected());
    EXPECT_FALSE(First().Selected());
    EXPECT_FALSE(First().m_SelectedState->ActiveSelf());
    EXPECT_TRUE(First().m_RecommendedState->ActiveSelf()) << "the mission's own class is recommended while not chosen";
}

TEST_F(Selector, AOneClassMissionShowsOneCentredButton) {
    // Mission 3 (level 4) allows the rifle only.
    ASSERT_TRUE(Boot({{Dorvane::LevelManager::kTotalLevelCompletedKey, 3}, {MainMenuWeaponSelectionButton::kSelectedWeaponClassKey, 1}}));
    // With one allowed class the second button is switched off, and the first takes the rifle and
    // moves to x = 0.
    EXPECT_FALSE(Second().GetObject().ActiveSelf());
    EXPECT_EQ(First().Weapon()->Class, Dorvane::Data::WeaponClass::Rifle);
    EXPECT_FLOAT_EQ(First().m_Rect->AnchoredPosition().x, 0.0f);
    EXPECT_FALSE(First().Recommended());
    EXPECT_TRUE(First().Selected()) << "selected as the stored class is the rifle";
}

TEST_F(Selector, TheMenuCameraStartsWideAndFocusesOneFrameLater) {
    ASSERT_TRUE(Boot({{Dorvane::LevelManager::kTotalLevelCompletedKey, 3}}));
    auto& cameras = *Dorvane::MainMenuCameraController::Instance;
    // Once Boot has returned, the change to the focus camera is done. The camera in use has
    // priority 100 and the one it replaced is back at 0; MoveLeft below makes the same swap.
    EXPECT_EQ(cameras.Current(), cameras.m_FocusCamera.Get());
    EXPECT_EQ(cameras.m_FocusCamera->Priority(), 100);
    EXPECT_EQ(cameras.m_StartingCamera->Priority(), 0);
    cameras.MoveLeft();
    EXPECT_EQ(cameras.m_LeftCamera->Priority(), 100);
    EXPECT_TRUE(cameras.m_LeftCamera->GetObject().ActiveSelf());
    EXPECT_EQ(cameras.m_FocusCamera->Priority(), 0);
}

class Counters : public menu_test::MenuWorld {};

// Follows one counter through 1200 - 300 = 900, then 900 - 100 = 800, then a direct set to 15300.
// The large amounts are shortened to 1.2K and 15.3K, while 900 and 800 appear in full.
TEST_F(Counters, EachChangeCountsFromTheBalanceShownBefore) {
    auto* cash = h->Assets().Get<Dorvane::Currencies::Currency>("Cash");
    // Set before the counter exists, so its first frame shows this balance outright instead of
    // counting up to it.
    cash->SetCurrencyAmount(1200, false);
    engine::Text& label = MakeText("Cash Amount");
    auto* counter = label.GetObject().AddComponent<Dorvane::UI::CurrencyUI>();
    counter->m_Currency.Reset(cash);
    counter->m_Text.Reset(&label);
    h->Step();
    EXPECT_EQ(label.GetText(), "1.2K");
    cash->DeductFromAccount(300, Dorvane::Currencies::Currency::FlowType::PurchasedSomething, "test");
    h->StepSeconds(0.6);
    EXPECT_EQ(label.GetText(), "900");
    cash->DeductFromAccount(100, Dorvane::Currencies::Currency::FlowType::PurchasedSomething, "test");
    // A single frame leaves the count under way, so the label has to lie between the old and the
    // new balance.
    h->Step();
    // A count that wrongly began at 1200 would show a label such as 1.1K here; stoi stops at the
    // point and gives 1, so the lower bound of 800 is what catches it.
    const int shown = std::stoi(label.GetText());
    EXPECT_LE(shown, 900) << "the second change starts from 900, not from 1200";
    EXPECT_GT(shown, 800);
    h->StepSeconds(0.6);
    EXPECT_EQ(label.GetText(), "800");
    cash->SetCurrencyAmount(15300, true);
    h->StepSeconds(0.6);
    EXPECT_EQ(label.GetText(), "15.3K");
}

class Cards : public menu_test::MenuWorld {
protected:
    // Builds a card with the fields that Setup fills in and three stars that have a complete image
    // but no normal or reward image. Passing false for withBrief leaves m_MissionBrief unset.
    Dorvane::MissionHolder& MakeCard(bool withBrief) {
        engine::SceneObject& root = Make("Card");
        auto* card = root.AddComponent<Dorvane::MissionHolder>();
        card->m_LevelNumberLabel.Reset(&MakeText("Number", &root));
        card->m_Button.Reset(root.AddComponent<engine::Button>());
        card->m_Locked.Reset(&MakeImage("Lock", &root));
        if (withBrief) card->m_MissionBrief.Reset(&MakeText("Brief", &root));
        card->m_RewardText.Reset(&MakeText("Reward", &root));
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& s = Make("Star", &root);
            auto* star = s.AddComponent<Dorvane::Star>();
            star->m_Complete.Reset(&MakeImage("Complete", &s));
            card->m_Stars.emplace_back(star);
        }
        return *card;
    }
};

TEST_F(Cards, ACardWithABriefGetsItsLockAndTapBeforeAnyMissionIsCompleted) {
    SetWorlds({3, 3, 3});
    SetCompleted(0);
    Dorvane::MissionHolder& card = MakeCard(true);
    card.Setup(2, true);
    EXPECT_EQ(card.m_LevelNumberLabel->GetText(), "MISSION 2");
    EXPECT_EQ(card.m_MissionBrief->GetText(), "Location: World 1\nWeapon: Pistol") << "no enemy level before a first completion";
    EXPECT_EQ(card.m_RewardText->GetText(), "200");
    EXPECT_TRUE(card.Locked());
    EXPECT_TRUE(card.m_Locked->GetObject().ActiveSelf());
    int taps = 0;
    // The lambda counts a tap only when the event passes this very card, and it captures locals by
    // reference, so it must not be called after the test body ends.
    auto tap = card.OnButtonClicked.Subscribe([&](Dorvane::MissionHolder* tapped) { taps += tapped == &card ? 1 : 0; });
    card.m_Button->OnClick.Invoke();
    card.Setup(2, false);  // a second set-up replaces the handler instead of adding one
    card.m_Button->OnClick.Invoke();
    // One click before and one after the second Setup give 2; handlers that piled up would give 1
    // + 2 = 3.
    EXPECT_EQ(taps, 2);
    EXPECT_FALSE(card.m_Locked->GetObject().ActiveSelf());

    SetCompleted(1);
    // With three missions in each world, missions 7 to 9 belong to world 3, so mission 8 names
    // World 3.
    card.Setup(8, false);
    EXPECT_EQ(card.m_MissionBrief->GetText(), "Location: World 3\nWeapon: Pistol\nEnemy Level: <sprite=1><sprite=1><sprite=1>");
}

TEST_F(Cards, TheLastMissionOfAWorldOnThe3DCardShowsHalfItsRewardAndARedBrief) {
    SetWorlds({4, 4});
    engine::SceneObject& root = Make("3D Card");
    auto* card = root.AddComponent<Dorvane::MissionHolder3D>();
    card->m_MissionNoTxt.Reset(&MakeText("Number", &root));
    card->m_BriefTxt.Reset(&MakeText("Brief", &root));
    card->m_EnemyLevelTxt.Reset(&MakeText("Enemy", &root));
    card->m_RewardTxt.Reset(&MakeText("Reward", &root));
    engine::SceneObject& badge = Make("2x", &root);
    card->m_TwoXCanvas.Reset(badge.AddComponent<engine::Canvas>());
    // Mission 8 closes the second world of four (4 + 4), so 800 is shown as 400 next to the 2x
    // badge. Mission 6 below lies inside that world and shows its full 600 without the badge.
    card->Setup(8);
    EXPECT_EQ(card->m_MissionNoTxt->GetText(), "08");
    EXPECT_EQ(card->m_RewardTxt->GetText(), "400<sprite=0>");
    EXPECT_TRUE(badge.ActiveSelf());
    EXPECT_EQ(card->m_BriefTxt->GetColor(), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(card->m_EnemyLevelTxt->GetText(), "2");
    card->Setup(6);
    EXPECT_EQ(card->m_RewardTxt->GetText(), "600<sprite=0>");
    EXPECT_FALSE(badge.ActiveSelf());
}

}  // namespace
