// The boss-kill reward and the pending reward it leaves for the main menu: no scheduled weapon goes
// straight on, each showing counts as an offer, Equip grants the weapon (with or without an ad), and the
// next menu visit opens the class's armory tab after its delay, unless a character is pending, a contract
// comes first or the armory tutorial runs.
#include "RewardScreensFixture.h"

#include "engine/app/CommandLine.h"
#include "engine/core/Transform.h"
#include "game/flow/LevelManager.h"
#include "game/progression/PlayerData.h"
#include "game/progression/WeaponData.h"
#include "game/progression/WeaponInventory.h"
#include "game/ui/AutoShowReward.h"
#include "game/ui/UnlockNewWeaponUI.h"
#include "game/ui/offers/NewWeaponUnlockedUI.h"

namespace rewards_test {
namespace {

using Dorvane::LevelManager;
using Dorvane::Ads::AdCategory;
using Dorvane::Characters::PlayerData;
using Dorvane::Data::WeaponClass;
using Dorvane::Data::WeaponData;
using Dorvane::Reward::AutoShowReward;
using Dorvane::UI::UnlockNewWeaponUI;

// Builds the boss panel by hand and checks results in the store, where a weapon's keys are its
// asset name plus a suffix: Pistol_Kestrel becomes Pistol_Kestrel_buyState. Names are
// case-sensitive test data, so renaming an asset breaks these expectations.
class BossReward : public RewardScreens {
protected:
    BossReward() {
        WithAnalytics();
        Asset<Dorvane::Data::WeaponInventory>("WeaponInventory");
    }
    // Sets the level before the panel exists, and wires both buttons and the gun holder before
    // Activate, so the panel's start-up code already finds them. One frame then runs. The panel
    // comes back not yet shown: each test calls Show itself.
    UnlockNewWeaponUI& Panel(int levelNumber) {
        Asset<LevelManager>("LevelManager").PlayLevel(levelNumber);
        UnlockNewWeaponUI& panel = MakePanel<UnlockNewWeaponUI>("BossReward");
        panel.m_EquipButton = &MakeButton(Content(panel), "Equip");
        panel.m_ContinueButton = &MakeButton(Content(panel), "Continue");
        panel.m_GunHolder = &h->GetWorld().CreateObject("GunHolder", &Content(panel));
        Activate(panel);
        h->Step();
        return panel;
    }
};

TEST_F(BossReward, NoWeaponScheduledAtTheLevelShowsNothing) {
    UnlockNewWeaponUI& panel = Panel(3);  // the schedule hands out weapons at 4, 9, 14, ...
    panel.Show();
    // Half a second passes before the check, so a panel that appeared late would be caught too.
    h->StepSeconds(0.5);
    EXPECT_FALSE(panel.IsVisible());
    EXPECT_EQ(panel.RewardWeapon(), nullptr);
}

TEST_F(BossReward, EquipGrantsTheWeaponAndLeavesItPendingForTheMenu) {
    UnlockNewWeaponUI& panel = Panel(4);
    WeaponData& kestrel = Asset<WeaponData>("Pistol_Kestrel");
    panel.Show();
    h->StepSeconds(0.5);
    ASSERT_TRUE(panel.IsVisible());
    // Compares addresses: the panel must offer the very asset object that the test looked up, not
    // an equal copy.
    EXPECT_EQ(panel.RewardWeapon(), &kestrel);
    // Already 1 before any button is pressed, so the offer is counted by the showing and not by
    // the player's choice.
    EXPECT_EQ(Store().GetInt("Pistol_Kestrel_offeredCount"), 1);

    panel.m_EquipButton->OnClick.Invoke();
    // Read straight after the click with no frame stepped: the grant must be stored within the
    // click itself. The half second further down is for the panel's hiding alone.
    EXPECT_EQ(Store().GetInt("Pistol_Kestrel_buyState"), 1);
    EXPECT_EQ(Store().GetInt("Pistol_Kestrel_unlocked"), 1);
    EXPECT_EQ(Store().GetInt("Pistol_Kestrel_NewUnlocked"), 1);
    EXPECT_EQ(AutoShowReward::WeaponData(), &kestrel);
    EXPECT_TRUE(Reported("Reward:Free_Weapon:Level_4"));
    h->StepSeconds(0.5);
    EXPECT_FALSE(panel.IsVisible());
}

// Kestrel and Marauder are followed through two showings. The first offers Kestrel and raises its
// count from 0 to 1; the second finds Marauder still at 0 and offers that, which leaves both at 1.
TEST_F(BossReward, AFailedAdGrantsNothingAndEachShowingCountsAsAnOffer) {
    WithAds();
    UnlockNewWeaponUI& panel = Panel(4);
    // With this category the click asks for a rewarded ad instead of granting at once as in the
    // test above, so the grant depends on how the ad ends.
    panel.m_EquipButton->m_AdCategory = AdCategory::RewardAd;
    panel.Show();
    panel.m_EquipButton->OnClick.Invoke();
    ASSERT_EQ(network.shows, std::vector<std::string>{"rv_gun_unlock"});
    AdFails();
    // The default of 0 makes a key that was not written and a stored 0 pass alike: both mean not
    // owned.
    EXPECT_EQ(Store().GetInt("Pistol_Kestrel_buyState", 0), 0);
    EXPECT_TRUE(panel.IsVisible()) << "the player may try again or go on";
    panel.Show();  // each showing counts, so the next offer rotates to the least offered weapon
    EXPECT_EQ(Store().GetInt("Pistol_Kestrel_offeredCount"), 1);
    EXPECT_EQ(Store().GetInt("Rifle_Marauder_offeredCount"), 1);
    EXPECT_EQ(panel.RewardWeapon(), &Asset<WeaponData>("Rifle_Marauder"));

    panel.m_ContinueButton->OnClick.Invoke();
    h->StepSeconds(0.5);
    EXPECT_FALSE(panel.IsVisible());
    // Marauder was the weapon on offer when Continue was pressed, so this shows that going on
    // closes the panel without granting it.
    EXPECT_EQ(Store().GetInt("Rifle_Marauder_buyState", 0), 0);
}

TEST_F(BossReward, TheNewWeaponPanelGrantsAWeaponNotOwnedBeforeEquippingIt) {
    Asset<LevelManager>("LevelManager").PlayLevel(4);
    auto& panel = MakePanel<Dorvane::UI::NewWeaponUnlockedUI>("NewWeapon");
    panel.m_EquipButton = &MakeButton(Content(panel), "Equip");
    Activate(panel);
    h->Step();
    panel.Show();
    h->StepSeconds(0.5);
    ASSERT_TRUE(panel.IsVisible());
    ASSERT_EQ(panel.Weapon(), &Asset<WeaponData>("Pistol_Kestrel"));
    panel.m_EquipButton->OnClick.Invoke();
    EXPECT_EQ(Store().GetInt("Pistol_Kestrel_buyState"), 1) << "granted first";
    // Equipping is read from the inventory, while the grant is read from the store; both must have
    // happened by the time the click returns.
    EXPECT_EQ(Dorvane::Data::WeaponInventory::Instance->GetEquippedWeaponOfType(WeaponClass::Pistol), &Asset<WeaponData>("Pistol_Kestrel"));
    h->StepSeconds(0.5);
    EXPECT_FALSE(panel.IsVisible());

    Asset<LevelManager>("LevelManager").PlayLevel(5);  // not in the schedule
    // The same panel object is shown again after it has already offered Kestrel at level 4. Level
    // 5 has no weapon, so the earlier one must not bring the panel up.
    panel.Show();
    h->StepSeconds(0.5);
    EXPECT_FALSE(panel.IsVisible());
}

// The main menu as the pending-reward switch sees it.
class MenuStandIn : public engine::Component, public Dorvane::Reward::IAutoShowMenu {
    DORVANE_OBJECT(MenuStandIn, engine::Component)

public:
    bool HasContract() override { return contractDue; }
    engine::EventSink<>& ContractHidden() override { return OnContractHidden; }
    int ArmoryTutorialLevel() const override { return tutorialLevel; }
    // Records the call as text that includes the class, for example "armory Rifle", so one
    // comparison checks the screen, the class and the number of openings.
    void OpenArmoryTab(WeaponClass weaponClass) override { opened.push_back(std::string("armory ") + Dorvane::Data::WeaponClassName(weaponClass)); }
    void OpenCharacters() override { opened.push_back("characters"); }

    bool contractDue = false;
    // Tests at level 5 are clear of the tutorial; a menu made for level 2 meets it without further
    // set-up.
    int tutorialLevel = 2;
    engine::Event<MenuStandIn> OnContractHidden;
    void HideContract() const { OnContractHidden.Raise(); }
    std::vector<std::string> opened;
};

class PendingReward : public RewardScreens {
protected:
    MenuStandIn& Menu(int levelNumber) {
        Asset<LevelManager>("LevelManager").PlayLevel(levelNumber);
        engine::SceneObject& object = h->GetWorld().CreateObject("MainMenu");
        object.SetActive(false);
        auto* menu = object.AddComponent<MenuStandIn>();
        auto* show = object.AddComponent<AutoShowReward>();
        show->m_Delay = 0.5f;
        show->m_Menu = menu;
        switcher = show;
        return *menu;
    }
    AutoShowReward* switcher = nullptr;
};

TEST_F(PendingReward, AWeaponOpensItsArmoryTabAfterTheDelay) {
    AutoShowReward::SetReward(&Asset<WeaponData>("Rifle_Marauder"));
    MenuStandIn& menu = Menu(5);
    menu.GetObject().SetActive(true);
    // 0.4 s is short of the 0.5 s delay; the next 0.2 s brings the total to 0.6 s and past it.
    h->StepSeconds(0.4);
    EXPECT_TRUE(menu.opened.empty());
    h->StepSeconds(0.2);
    EXPECT_EQ(menu.opened, std::vector<std::string>{"armory Rifle"});
    h->GetWorld().DestroyImmediate(menu.GetObject());
    EXPECT_EQ(AutoShowReward::WeaponData(), nullptr) << "cleared with the menu";
}

TEST_F(PendingReward, APendingCharacterIsNotReplacedByAWeapon) {
    AutoShowReward::SetReward(&Asset<PlayerData>("Officer_Reyes"));
    // Set while the character is still pending. The single "characters" entry after 1.0 s, twice
    // the delay, shows that the weapon is neither opened instead nor queued behind it.
    AutoShowReward::SetReward(&Asset<WeaponData>("Rifle_Marauder"));
    MenuStandIn& menu = Menu(5);
    menu.GetObject().SetActive(true);
    h->StepSeconds(1.0);
    EXPECT_EQ(menu.opened, std::vector<std::string>{"characters"});
}

TEST_F(PendingReward, AContractGoesFirstAndTheTutorialLevelShowsNothing) {
    AutoShowReward::SetReward(&Asset<WeaponData>("Rifle_Marauder"));
    MenuStandIn& menu = Menu(5);
    menu.contractDue = true;
    menu.GetObject().SetActive(true);
    h->StepSeconds(1.0);
    EXPECT_TRUE(menu.opened.empty());
    // contractDue stays true here, so it is the event that lets the reward through, not a changed
    // answer from HasContract.
    menu.HideContract();
    h->StepSeconds(0.6);
    EXPECT_EQ(menu.opened, std::vector<std::string>{"armory Rifle"});
    // Destroying the menu clears the pending slot, so the second half has to set its reward again.
    h->GetWorld().DestroyImmediate(menu.GetObject());

    AutoShowReward::SetReward(&Asset<WeaponData>("Rifle_Marauder"));
    MenuStandIn& tutorial = Menu(2);
    tutorial.GetObject().SetActive(true);
    h->StepSeconds(1.0);
    EXPECT_TRUE(tutorial.opened.empty()) << "the armory tutorial runs at this level";
}

// The app registers its types before the engine starts (which clears the links) and installs the game
// after it: a grant in the running game must still reach the main menu's slot.
TEST(RunningGame, AGrantIsPendingForTheMainMenu) {
    // This test has no fixture, so it clears leftovers of earlier tests itself. The harness is
    // declared after the game module and is therefore destroyed before it.
    engine::ResetAllStatics();
    auto game = Dorvane::MakeGameModule();
    game->RegisterTypes();
    engine::testing::Harness harness;
    game->Install(harness.GetEngine(), engine::RunOptions{});
    auto* weapon = harness.Assets().Get<WeaponData>("Sniper_Farsight");
    ASSERT_NE(weapon, nullptr);
    weapon->UnlockAsReward();
    EXPECT_EQ(AutoShowReward::WeaponData(), weapon);
}

}  // namespace
}  // namespace rewards_test
