// The bonus mission and special weapon offers: whether Skip is free, the bonus weapon carried for one
// mission without becoming the class's equipped weapon, and the special weapon's boost from its real
// tier with the player's health raised by half.
#include "OffersFixture.h"

#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/MissionLoadout.h"
#include "game/player/WeaponOverride.h"
#include "game/progression/WeaponData.h"
#include "game/progression/WeaponInventory.h"
#include "game/ui/offers/BonusLevelUI.h"
#include "game/ui/offers/SpecialWeaponUI.h"

#include <algorithm>

namespace rewards_test {
namespace {

using Dorvane::LevelManager;
using Dorvane::MissionLoadout;
using Dorvane::Ads::AdCategory;
using Dorvane::Data::WeaponClass;
using Dorvane::Data::WeaponData;
using Dorvane::Data::WeaponInventory;
using Dorvane::UI::BonusLevelUI;
using Dorvane::UI::SpecialWeaponUI;

// Puts the player on level 3 as a bonus level whose weapon is Rifle_Sentinel. The tests differ in
// whether a bonus level counts as started and whether Play sits behind an ad. They judge the
// result by what MissionLoadout holds for mission 3.
class BonusMission : public Offers {
protected:
    BonusMission() {
        WithAnalytics();
        Asset<WeaponInventory>("WeaponInventory");
        auto& levels = Asset<LevelManager>("LevelManager");
        // Levels is indexed from 0 while level numbers count from 1, so at(2) is the level that
        // Levels(3) plays and that MissionLoadout::For(3) asks about.
        Dorvane::LevelData& level = levels.LevelCollection->Levels.at(2);
        level.IsBonusLevel = true;
        level.BonusWeaponData = &Asset<WeaponData>("Rifle_Sentinel");  // not owned
        level.Brief = "Clear the depot";
        levels.SetTotalLevelCompleted(2);
        Levels(3);
    }
    // The buttons and the level selection are set before Activate, so whatever the panel does on
    // activation finds them in place. The half second lets it finish showing before a test presses
    // anything.
    BonusLevelUI& Panel() {
        BonusLevelUI& panel = MakePanel<BonusLevelUI>("BonusLevel");
        panel.m_PlayButton = &MakeButton(Content(panel), "Play");
        // Skip is a plain engine::Button, while Play comes from MakeButton and has an m_AdCategory
        // that the ad test sets.
        panel.m_SkipButton = h->GetWorld().CreateObject("Skip", &Content(panel)).AddComponent<engine::Button>();
        selection = &MakePanel<BonusLevelUI>("LevelSelection");  // any panel stands for the level selection
        Activate(*selection);
        panel.m_LevelSelection = selection;
        Activate(panel);
        h->StepSeconds(0.5);
        return panel;
    }
    std::string EquippedRifleKey() const { return WeaponInventory::GetWeaponEquipSaveKey(WeaponClass::Rifle); }

    BonusLevelUI* selection = nullptr;
};

TEST_F(BonusMission, UntilABonusLevelHasStartedSkipPlaysItAndTheWeaponIsCarriedForThatMissionOnly) {
    BonusLevelUI& panel = Panel();
    ASSERT_TRUE(panel.IsVisible());
    // No kSpecialMissionCheatKey is stored here, so Skip hands out the weapon as Play would.
    panel.m_SkipButton->OnClick.Invoke();
    EXPECT_EQ(MissionLoadout::For(3), &Asset<WeaponData>("Rifle_Sentinel"));
    EXPECT_FALSE(Store().HasKey(EquippedRifleKey())) << "never stored as the class's equipped weapon";
    EXPECT_EQ(WeaponInventory::Instance->GetEquippedWeaponOfType(WeaponClass::Rifle), &Asset<WeaponData>("Rifle_Halberd"));
    EXPECT_EQ(Store().GetInt("Rifle_Sentinel_buyState", 0), 0);
    // A freshly added WeaponOverride stands for the player of the mission being started: it has to
    // pick the weapon up from the loadout, since the inventory still names Rifle_Halberd.
    auto* loadout = h->GetWorld().CreateObject("Player").AddComponent<Dorvane::WeaponOverride>();
    EXPECT_EQ(loadout->GetCurrentWeaponData(), &Asset<WeaponData>("Rifle_Sentinel")) << "the mission starts with it";
    EXPECT_EQ(MissionLoadout::For(4), nullptr) << "and no other mission does";
    EXPECT_TRUE(Reported("Reward:BonusLevel:Level_3"));
    panel.m_SkipButton->OnClick.Invoke();
    // Reported would be true for one event or for several, so the second press is checked by
    // counting the events.
    const auto events = DesignEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Reward:BonusLevel:Level_3"), 1) << "one press only";
}

TEST_F(BonusMission, AfterABonusLevelHasStartedSkipSkipsItAndOpensTheLevelSelection) {
    // Stored before the panel is built, so the panel finds it whether it reads the key on
    // activation or on the press.
    Store().SetInt(LevelManager::kSpecialMissionCheatKey, 1);
    BonusLevelUI& panel = Panel();
    panel.m_SkipButton->OnClick.Invoke();
    h->StepSeconds(0.5);
    EXPECT_EQ(MissionLoadout::For(3), nullptr);
    EXPECT_TRUE(selection->IsVisible());
    EXPECT_FALSE(panel.IsVisible());
    EXPECT_FALSE(Reported("Reward:BonusLevel:Level_3"));
}

TEST_F(BonusMission, PlayBehindAnAdThatFailsTakesPressesAgain) {
    WithAds();
    BonusLevelUI& panel = Panel();
    panel.m_PlayButton->m_AdCategory = AdCategory::RewardAd;
    panel.m_PlayButton->OnClick.Invoke();
    // Comparing the whole list proves that a single ad was shown, and under this placement.
    ASSERT_EQ(network.shows, std::vector<std::string>{"rv_bonus_mission"});
    EXPECT_TRUE(panel.IsInputBlocked());
    AdFails();
    // The failed ad has to lift the input block and leave the loadout empty, so that the second
    // press starts from the same state as the first.
    EXPECT_FALSE(panel.IsInputBlocked());
    EXPECT_EQ(MissionLoadout::For(3), nullptr);
    panel.m_PlayButton->OnClick.Invoke();
    AdSucceeds();
    EXPECT_EQ(MissionLoadout::For(3), &Asset<WeaponData>("Rifle_Sentinel"));
}

// Offers Special_Thunderclap on level 4, which is index 3 of the collection. A test calls
// Mission() first, because FirstInputChange works through the kit that Mission() creates, then
// Panel(), then FirstInputChange() to bring the pop-up on screen.
class SpecialWeapon : public Offers {
protected:
    SpecialWeapon() {
        WithAnalytics();
        Asset<WeaponInventory>("WeaponInventory");
        auto& levels = Asset<LevelManager>("LevelManager");
        levels.LevelCollection->Levels.at(3).SpecialWeaponData = &Asset<WeaponData>("Special_Thunderclap");
        Levels(4);
    }
    SpecialWeaponUI& Panel() {
        SpecialWeaponUI& panel = MakePanel<SpecialWeaponUI>("SpecialWeapon");
        panel.m_EquipButton = &MakeButton(Content(panel), "Equip");
        // Parented to the panel's own object and not to its Content, so it can stay on screen when
        // the content goes after Skip.
        panel.m_HudEquipButton = &MakeButton(panel.GetObject(), "HudEquip");
        panel.m_SkipButton = h->GetWorld().CreateObject("Skip", &Content(panel)).AddComponent<engine::Button>();
        Activate(panel);
        h->Step();
        return panel;
    }
    // The player's input block first changes (the mission starts): the pop-up follows a second later.
    void FirstInputChange(SpecialWeaponUI& panel) {
        kit->BlockInput(true);
        // BlockInput raises the event without touching inputEnabled, so a false here shows that
        // the panel answered by switching the input off.
        EXPECT_FALSE(kit->inputEnabled);
        h->StepSeconds(1.1);
        EXPECT_TRUE(panel.IsVisible());
    }
};

TEST_F(SpecialWeapon, EquipBoostsDamageFromTheRealTierAndRaisesHealthByHalf) {
    Store().SetInt("Special_Thunderclap_Level", 5);  // tier 5: the displayed level step is still 0
    auto& player = Mission(100);
    // Leaves 80 of 100 health. The raise is taken from the current health, not the maximum: 80 *
    // 1.5 = 120, and the maximum ends at 120 too, where half on top of the maximum would have
    // given 150.
    player.DealDamage(20, Dorvane::Characters::DamageType::Bullet);
    SpecialWeaponUI& panel = Panel();
    ASSERT_TRUE(panel.IsInitialized());
    FirstInputChange(panel);

    panel.m_EquipButton->OnClick.Invoke();
    EXPECT_TRUE(panel.IsTaken());
    // Input comes back with the press itself, before time is stepped.
    EXPECT_TRUE(kit->inputEnabled);
    h->StepSeconds(1.1);
    // The expected damage is scaled by the level manager's own multiplier and cut to an int, so
    // the test holds whatever the multiplier is for level 4.
    const float multiplier = Asset<LevelManager>("LevelManager").GetEnemyHealthMultiplierRelativeToFirstWorld();
    EXPECT_EQ(kit->damage, static_cast<int>(multiplier * 189.0f)) << "tier 5's damage, not tier 0's 140";
    EXPECT_EQ(player.GetMaxHealth(), 120);
    EXPECT_EQ(player.GetCurrentHealth(), 120);
    EXPECT_TRUE(Reported("Reward:SpecialWeapon:Level_4"));
}

TEST_F(SpecialWeapon, SkipIsFreeUntilASpecialWeaponLevelIsCompletedThenLeavesTheHudButton) {
    Mission(100);
    SpecialWeaponUI& free = Panel();
    FirstInputChange(free);
    free.m_SkipButton->OnClick.Invoke();
    EXPECT_TRUE(free.IsTaken()) << "the first special-weapon level: Skip equips";

    Store().SetInt(LevelManager::kSpecialWeaponCheatKey, 1);
    // The first panel must go before the second is built, since both would answer the same kit's
    // input event. The reference `free` must not be used after this.
    h->GetWorld().DestroyImmediate(free.GetObject());
    SpecialWeaponUI& panel = Panel();
    FirstInputChange(panel);
    panel.m_SkipButton->OnClick.Invoke();
    h->StepSeconds(0.5);
    EXPECT_FALSE(panel.IsTaken());
    // Skipping has to give the input back as well, although the panel itself stays visible.
    EXPECT_TRUE(kit->inputEnabled);
    EXPECT_TRUE(panel.IsVisible()) << "the panel stays for its heads-up button";
    EXPECT_GT(panel.m_HudEquipButton->GetTransform().LocalScale().x, 0.9f);
    panel.m_HudEquipButton->OnClick.Invoke();
    EXPECT_TRUE(panel.IsTaken());
}

TEST_F(SpecialWeapon, NoOfferWhenThePlayerAlreadyHoldsIt) {
    // The kit reports no equipped weapon data, so it is the selected class that marks the special
    // weapon as held. It is set before the panel is built.
    WeaponInventory::SetSelectedWeaponClass(WeaponClass::Special);
    Mission(100);
    SpecialWeaponUI& panel = Panel();
    EXPECT_FALSE(panel.IsInitialized());
    kit->BlockInput(true);
    // Longer than the pop-up's one-second delay, so a panel that is still hidden is not merely
    // late. The input must stay enabled too, or the player would be locked with no panel to
    // release it.
    h->StepSeconds(1.5);
    EXPECT_FALSE(panel.IsVisible());
    EXPECT_TRUE(kit->inputEnabled);
}

}  // namespace
}  // namespace rewards_test
