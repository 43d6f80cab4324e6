// The armory tutorial and the menu tabs that open by themselves, in the real main menu.
#include "ArmoryFixture.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/ui/AutoShowReward.h"
#include "game/ui/armory/ArmoryTutorial.h"
#include "game/ui/armory/AutoShowPanel.h"
#include "game/ui/menu/UpgradeButtonUI.h"
#include "game/ui/menu/WeaponUpgradeUI.h"

namespace armory_test {
namespace {

using Dorvane::ArmoryTutorial;
using Dorvane::Data::WeaponClass;
using engine::PlayerPrefs;
using Stage = ArmoryTutorial::Stage;

// Adds the tutorial's own helpers to the armory scene. Press invokes the button's OnClick
// listeners directly and then lets 0.6 s pass for the step to settle, while the inherited Pick
// goes through a weapon cell's Press and advances a single step.
class Tutorial : public ArmoryScene {
protected:
    ArmoryTutorial& Guide() { return Find<ArmoryTutorial>(); }
    std::vector<std::string> Steps() { return DesignEvents("TutorialWeapon:Step_"); }
    // A new game with nothing saved.
    void Fresh() {
        // The order matters: the recorder is detached while the old engine still exists, the
        // harness is destroyed before the statics are reset, and the new one is built on cleared
        // statics.
        h->GetEngine().Audio().SetRecorder(nullptr);
        h.reset();
        engine::ResetAllStatics();
        h = std::make_unique<engine::testing::Harness>();
    }
    void Press(engine::Button* button) {
        // An assert in a void helper leaves only the helper. A null button marks the test as
        // failed, but the calling test carries on with its next line.
        ASSERT_NE(button, nullptr);
        button->OnClick.Invoke();
        h->StepSeconds(0.6);
    }
};

TEST_F(Tutorial, ARunLeadsFromTheArmoryTabThroughBuyAndUpgradeBackToTheMissions) {
    // Passing false leaves the tutorial's done key unsaved, and the guide needs that key to be
    // absent in order to run.
    ASSERT_TRUE(BootMenu({{"Star_save_data", 500}, {"Cash_save_data", 0}}, false));
    ArmoryTutorial& guide = Guide();
    Dorvane::Data::WeaponData& target = *guide.m_TargetWeaponData;
    ASSERT_EQ(guide.CurrentStage(), Stage::ArmoryTab);
    EXPECT_TRUE(guide.IsRunning());
    EXPECT_FALSE(guide.m_MissionStartButton->Interactable());
    EXPECT_TRUE(guide.m_ArmoryButtonTutorialHand->ActiveSelf());
    EXPECT_TRUE(target.NewUnlocked());
    // The wallets are topped up to the purchase and the first upgrade.
    EXPECT_EQ(Stars().CurrencyInAccount, target.Price);
    // A top-up fills the wallet to an amount instead of adding that amount: 500 stars become
    // exactly the target's price and 0 cash becomes the price in Stats[1], the entry that leads to
    // tier 1.
    EXPECT_EQ(Cash().CurrencyInAccount, target.Stats[1].GetPrice());
    EXPECT_EQ(Steps(), std::vector<std::string>{"TutorialWeapon:Step_1"});

    Press(guide.m_ArmoryButton.Get());
    EXPECT_EQ(guide.CurrentStage(), Stage::WeaponList);
    // From here the bar, the headers and the scrolling are locked, so the player can't wander off
    // the page that holds the target. They are released at different times: the bar after the
    // upgrade, the other two at the end.
    EXPECT_FALSE(guide.m_BottomBar->Interactable());
    EXPECT_FALSE(guide.m_HeadersToDisable->Interactable());
    EXPECT_FALSE(guide.m_ScrollRectToDisable->Enabled());
    EXPECT_TRUE(guide.m_WeaponSelectorHand->GetObject().ActiveSelf());
    EXPECT_EQ(Armory().OpenClass(), target.Class);

    // The first selection change restarts the list step, even for the target.
    Pick(target.Name());
    // The trace is target, Warden, target: the first two picks leave the guide on the list and the
    // third moves it to Buy.
    EXPECT_EQ(guide.CurrentStage(), Stage::WeaponList);
    Pick("Pistol_Warden");
    EXPECT_EQ(guide.CurrentStage(), Stage::WeaponList);
    Pick(target.Name());
    EXPECT_EQ(guide.CurrentStage(), Stage::Buy);
    EXPECT_TRUE(guide.m_BuyTutorialHand->GetObject().ActiveSelf());

    Press(guide.m_BuyButton.Get());
    EXPECT_TRUE(target.BuyState());
    EXPECT_EQ(Stars().CurrencyInAccount, 0);
    EXPECT_EQ(guide.CurrentStage(), Stage::Upgrade);
    EXPECT_TRUE(guide.m_UpgradeTutorialHand->GetObject().ActiveSelf());
    // Another weapon and back to the target goes straight to the upgrade step.
    Pick("Pistol_Warden");
    // Leaving the target sends the guide back to the list even after the purchase. On return the
    // target is owned, so the Buy stage is skipped.
    EXPECT_EQ(guide.CurrentStage(), Stage::WeaponList);
    Pick(target.Name());
    EXPECT_EQ(guide.CurrentStage(), Stage::Upgrade);

    // The ad offer stays disabled while the tutorial runs.
    auto& block = *Page(target.Class).m_WeaponUpgradeUI;
    // The next press has to be a cash upgrade, paid from the topped-up wallet. With another offer
    // showing, the stages after it would mean nothing, hence the assert.
    ASSERT_EQ(block.CurrentOffer(), Dorvane::WeaponUpgradeUI::Offer::Cash);
    Press(guide.m_UpgradeButton.Get());
    EXPECT_EQ(target.Tier(), 1);
    // The key is stored at the upgrade, before the missions tab is tapped, so a menu load between
    // the two would no longer restart the tutorial.
    EXPECT_EQ(PlayerPrefs::GetInt(ArmoryTutorial::kDoneKey, 0), 1);
    EXPECT_EQ(guide.CurrentStage(), Stage::MissionsTab);
    EXPECT_TRUE(guide.m_BottomBar->Interactable());
    EXPECT_TRUE(guide.m_MissionButtonTutorialHand->ActiveSelf());

    Press(guide.m_MissionButton.Get());
    EXPECT_EQ(guide.CurrentStage(), Stage::Done);
    EXPECT_FALSE(guide.IsRunning());
    EXPECT_TRUE(guide.m_MissionStartButton->Interactable()) << "the second listener runs after the first";
    EXPECT_TRUE(guide.m_ScrollRectToDisable->Enabled());
    EXPECT_TRUE(guide.m_HeadersToDisable->Interactable());
    // Six reports for six steps, although the guide went back to the weapon list after the
    // purchase: returning to an earlier stage within a run reports nothing new.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"TutorialWeapon:Step_1", "TutorialWeapon:Step_2", "TutorialWeapon:Step_3",
                                                 "TutorialWeapon:Step_4", "TutorialWeapon:Step_5", "TutorialWeapon:Step_6"}));

    // Done for good: the next menu load runs nothing.
    h->LoadScene("MainMenu");
    h->StepSeconds(1.0);
    // Off means the guide never started in this menu, unlike Done, which ends a run. It is looked
    // up again because the earlier reference was taken before the load.
    EXPECT_EQ(Guide().CurrentStage(), Stage::Off);
}

TEST_F(Tutorial, AReloadBeforeTheUpgradeStartsAgainWithoutASecondTopUp) {
    ASSERT_TRUE(BootMenu({{"Star_save_data", 200}, {"Cash_save_data", 0}}, false));
    Dorvane::Data::WeaponData& target = *Guide().m_TargetWeaponData;
    EXPECT_EQ(Stars().CurrencyInAccount, target.Price);
    Press(Guide().m_ArmoryButton.Get());
    // The stars are spent elsewhere before the upgrade tap, then the menu loads again.
    Stars().DeductFromAccount(target.Price, Dorvane::Currencies::Currency::FlowType::PurchasedSomething, "Elsewhere");
    // The done key is still missing at this point, since only the upgrade stores it. That is why
    // the load starts the guide over.
    h->LoadScene("MainMenu");
    h->StepSeconds(1.0);
    EXPECT_EQ(Guide().CurrentStage(), Stage::ArmoryTab) << "the tutorial starts again from the armory tab";
    EXPECT_EQ(Stars().CurrencyInAccount, 0) << "the top-up is not granted twice";
    // Step_1 appears twice because a restarted run reports its steps anew, while repeats inside
    // one run stay silent.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"TutorialWeapon:Step_1", "TutorialWeapon:Step_2", "TutorialWeapon:Step_1"}));
}

TEST_F(Tutorial, ItRunsFromTheMissionBeforeItsNumberAndNeverOnceItsKeyExists) {
    struct Case {
        int completed;
        int doneKey;  // -1: not stored
        Stage stage;
    };
    // The current mission is the completed count plus one, so 2 completed is still too early,
    // while 3 and 5 both start the guide. The last case stores 0 and still gives Off: the key's
    // presence decides, not its value, which is why -1 marks a key that is not stored.
    for (Case c : {Case{2, -1, Stage::Off}, Case{3, -1, Stage::ArmoryTab}, Case{5, -1, Stage::ArmoryTab}, Case{5, 0, Stage::Off}}) {
        std::map<std::string, int> saved{{"TotalLevelCompletedKey", c.completed}, {"Tutorialcompleted", 1}};
        if (c.doneKey >= 0) saved["TutorialWeaponPurchased"] = c.doneKey;
        // The fixture builds one harness per test, so every case needs a new one; otherwise
        // progress saved by the case before could decide the stage.
        Fresh();
        ASSERT_TRUE(Boot(saved));
        EXPECT_EQ(Find<ArmoryTutorial>().CurrentStage(), c.stage) << c.completed << " " << c.doneKey;
    }
}

TEST_F(Tutorial, AnOwnedTargetIsEquippedInsteadAndGetsNoStars) {
    // The saved buy state makes the target owned before the menu loads. The stars therefore stay
    // at 100, where a run that still has to buy ends up with exactly the price.
    ASSERT_TRUE(BootMenu({{"Star_save_data", 100}, {"Pistol_Kestrel_buyState", 1}}, false));
    ArmoryTutorial& guide = Guide();
    EXPECT_EQ(Stars().CurrencyInAccount, 100);
    EXPECT_TRUE(guide.m_EquipButton->GetObject().ActiveSelf());
    Press(guide.m_ArmoryButton.Get());
    Pick("Pistol_Warden");
    // Warden is the first selection change, which only restarts the list step. The target picked
    // after it then leads to Equip where an unowned one leads to Buy.
    Pick(guide.m_TargetWeaponData->Name());
    EXPECT_EQ(guide.CurrentStage(), Stage::Equip);
    Press(guide.m_EquipButton.Get());
    EXPECT_EQ(guide.CurrentStage(), Stage::Upgrade);
}

// BootMenu stores the tutorial's done key here, so the guide is off and can't be what switches the
// tab.
TEST_F(Tutorial, TheMenuOpensTheArmoryByItselfOncePerScheduledMission) {
    // Mission 6 is on the schedule; the second world's contract is due first: the armory tab opens the
    // delay after the contract screen has closed, and the number is stored.
    ASSERT_TRUE(BootMenu({{"TotalLevelCompletedKey", 5}}));
    auto& bar = Find<Dorvane::BottomBarUI>();
    auto& contract = Find<Dorvane::UI::StartContractUI>();
    ASSERT_TRUE(contract.IsVisible());
    h->StepSeconds(1.0);
    EXPECT_NE(bar.Selected(), ArmoryTabItem()) << "waits for the contract";
    contract.Hide();
    // The delay counts from the contract's close: 0.3 s after it the bar hasn't moved, and by 1.3
    // s the armory tab is selected. The stored 6 is the 5 completed missions plus one.
    h->StepSeconds(0.3);
    EXPECT_NE(bar.Selected(), ArmoryTabItem()) << "not during the delay";
    h->StepSeconds(1.0);
    EXPECT_EQ(bar.Selected(), ArmoryTabItem());
    EXPECT_EQ(PlayerPrefs::GetInt("_lastShownKey", -1), 6);
    // Back at the menu at mission 6: nothing opens.
    h->LoadScene("MainMenu");
    // The mission is still 6 and equals the stored number, so this load has nothing left to show.
    h->StepSeconds(1.5);
    EXPECT_NE(Find<Dorvane::BottomBarUI>().Selected(), ArmoryTabItem());
}

TEST_F(Tutorial, TheOneOffOpenerStandsBackForARewardAndTheTutorialsMission) {
    // A pending reward weapon: nothing opens by this opener and the stored number stays.
    PlayerPrefs::SetInt("_lastShownKey", 2);
    ASSERT_TRUE(BootMenu({{"TotalLevelCompletedKey", 5}, {"_lastShownKey", 2}}));
    Dorvane::Reward::AutoShowReward::SetReward(&Weapon("Rifle_Marauder"));
    auto& opener = Find<Dorvane::UI::AutoShowPanel>();
    // Put back to 2 because the opener may already have run during the boot and stored a number.
    // Start is then called by hand to repeat its decision without loading the menu.
    PlayerPrefs::SetInt("_lastShownKey", 2);
    opener.Start();
    EXPECT_EQ(PlayerPrefs::GetInt("_lastShownKey", -1), 2);
    Dorvane::Reward::AutoShowReward::SetReward(nullptr);
    // At the tutorial's mission number nothing opens either.
    Find<ArmoryTutorial>().SetShowTutorialAt(Levels().CurrentLevelNumber());
    // The tutorial's done key is stored in this test, yet the opener still stands back: it goes by
    // the mission number, not by whether the tutorial would run.
    opener.Start();
    EXPECT_EQ(PlayerPrefs::GetInt("_lastShownKey", -1), 2);
    // Two entries for one mission: the first listed wins.
    Find<ArmoryTutorial>().SetShowTutorialAt(99);
    // Moving the tutorial to mission 99 takes it out of the way. Both entries name the current
    // mission, with CharacterShop listed first, and the number is stored even though no tab switch
    // follows.
    opener.m_Data = {{Levels().CurrentLevelNumber(), Dorvane::UI::PanelType::CharacterShop}, {Levels().CurrentLevelNumber(), Dorvane::UI::PanelType::WeaponShop}};
    const auto* before = Find<Dorvane::BottomBarUI>().Selected();
    opener.Start();
    h->StepSeconds(1.0);
    EXPECT_EQ(PlayerPrefs::GetInt("_lastShownKey", -1), Levels().CurrentLevelNumber());
    EXPECT_EQ(Find<Dorvane::BottomBarUI>().Selected(), before) << "the characters tab the menu lacks: no switch";
}

// Unlike the one-off opener, this schedule keeps no memory of having been shown. Load 0 is the
// boot and load 1 a reload at the same mission, and both end on the Rifle tab without a header
// being pressed.
TEST_F(Tutorial, AScheduledMissionOpensTheArmoryOnItsClassAtEveryLoad) {
    ASSERT_TRUE(BootMenu({{"TotalLevelCompletedKey", 7}}));
    for (int load = 0; load < 2; ++load) {
        if (load > 0) h->LoadScene("MainMenu");
        h->StepSeconds(1.5);
        EXPECT_EQ(Find<Dorvane::BottomBarUI>().Selected(), ArmoryTabItem()) << load;
        EXPECT_EQ(Armory().OpenClass(), WeaponClass::Rifle) << load;
    }
}

}  // namespace
}  // namespace armory_test
