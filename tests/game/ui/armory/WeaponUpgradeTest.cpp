// The armory's upgrade block in the real main menu: a cash tap upgrades one tier and takes the shown
// price; a short wallet turns the price red and the button into the rewarded ad, which upgrades 1, 2, 3,
// then 1 tiers again and never takes cash; the last tier reads "MAX LEVEL".
#include "ArmoryFixture.h"

#include "engine/device/RecordingAdsNetwork.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/ButtonPlus.h"
#include "game/ui/menu/Star.h"
#include "game/ui/menu/StatUI.h"
#include "game/ui/menu/TierBasedStar.h"
#include "game/ui/menu/UpgradeButtonUI.h"
#include "game/ui/menu/WeaponStatsUI.h"
#include "game/ui/menu/WeaponUpgradeUI.h"

namespace armory_test {
namespace {

using Dorvane::Data::WeaponClass;
using engine::PlayerPrefs;
using Offer = Dorvane::WeaponUpgradeUI::Offer;

class Upgrades : public ArmoryScene {
protected:
    void SetUp() override {
        ASSERT_TRUE(BootMenu());
        OpenArmory();
        Pick("Pistol_Warden");
        ASSERT_TRUE(Shown(&Block()));
    }
    Dorvane::WeaponUpgradeUI& Block() { return *Page(WeaponClass::Pistol).m_WeaponUpgradeUI; }
    Dorvane::UI::UpgradeButtonUI& PriceButton() { return *Block().m_UpgradeButtonUI; }
    Dorvane::Data::WeaponData& Warden() { return Weapon("Pistol_Warden"); }
    int PriceOf(int tier) { return Warden().Stats[static_cast<std::size_t>(tier)].GetPrice(); }
    // A tap once the button takes taps again.
    void Tap(double settle = 2.1) {
        h->StepSeconds(settle);
        ASSERT_TRUE(PriceButton().Button->IsInteractable());
        PriceButton().Button->Press();
        h->StepSeconds(3.0);  // a rewarded ad loads, plays and closes
    }
    void SetTier(int tier) {
        PlayerPrefs::SetInt("Pistol_Warden_Level", tier);
        Warden().SetTier(tier);
        Pick("Pistol_Warden");
    }
    int CompleteStars() {
        int n = 0;
        for (const auto& star : PriceButton().m_StarTier->m_Stars) n += star->GetObject().ActiveSelf() && star->Complete();
        return n;
    }
    std::string LastAd() {
        const auto& calls = h->Services().ads->Calls();
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->kind == engine::device::AdsCallKind::ShowRewarded) return it->argument;
        return "";
    }
};

TEST_F(Upgrades, CashPaysTheShownPriceTierByTierUpToMaxLevel) {
    // One unit short: the price is red and the tap offers the ad.
    Cash().SetCurrencyAmount(PriceOf(1) - 1, true);
    h->Step();
    EXPECT_EQ(Block().CurrentOffer(), Offer::Ad);
    EXPECT_EQ(PriceButton().m_PriceText->GetColor(), PriceButton().m_PriceTextColorNoMoney);
    // The exact price: white, and a tap upgrades for cash.
    Cash().SetCurrencyAmount(PriceOf(1), true);
    h->Step();
    EXPECT_EQ(Block().CurrentOffer(), Offer::Cash);
    EXPECT_EQ(PriceButton().m_PriceText->GetText(), std::to_string(PriceOf(1)) + "<sprite=0></size>");
    EXPECT_EQ(PriceButton().m_PriceText->GetColor(), (engine::Color{1, 1, 1, 1}));
    const int upgradeSounds = sounds.Count("WeaponUpgrade");
    Tap();
    EXPECT_EQ(Warden().Tier(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Pistol_Warden_Level", 0), 1);
    EXPECT_EQ(Cash().CurrencyInAccount, 0);
    EXPECT_GT(sounds.Count("WeaponUpgrade"), upgradeSounds);
    EXPECT_EQ(CompleteStars(), 1);
    EXPECT_EQ(PriceButton().m_PriceText->GetText(), std::to_string(PriceOf(2)) + "<sprite=0></size>");
    EXPECT_EQ(DesignEvents("Weapon:Upgrade:"), std::vector<std::string>{"Weapon:Upgrade:Pistol_Warden:1:3"});
    // The stats now compare the new tier with the next one: a green "+" on damage.
    auto& damage = *Page(WeaponClass::Pistol).m_WeaponStatUI->m_Stats[0];
    EXPECT_EQ(damage.m_Label->GetText(), "Damage: " + std::to_string(Warden().Stats[1].Stats.Damage));
    EXPECT_EQ(damage.m_UpdateValue->GetText(), "+" + std::to_string(Warden().Stats[2].Stats.Damage - Warden().Stats[1].Stats.Damage));
    EXPECT_EQ(damage.m_UpdateValue->GetColor(), (engine::Color{0, 1, 0, 1}));

    // The last tier: its price is taken, then "MAX LEVEL" and a button that takes no taps.
    SetTier(10);
    Cash().SetCurrencyAmount(PriceOf(11) + 5, true);
    h->Step();
    Tap();
    EXPECT_EQ(Warden().Tier(), 11);
    EXPECT_EQ(Cash().CurrencyInAccount, 5);
    EXPECT_EQ(PriceButton().m_PriceText->GetText(), "MAX LEVEL");
    EXPECT_FALSE(PriceButton().m_PriceText->GetObject().ActiveSelf());
    EXPECT_TRUE(PriceButton().m_MaxLevelTitle->ActiveSelf());
    EXPECT_FALSE(PriceButton().m_UpgradeIcon->ActiveSelf());
    EXPECT_EQ(Block().NextPrice(), -1);
    EXPECT_EQ(CompleteStars(), 5) << "the last group of 12 tiers holds five";
    h->StepSeconds(3.0);
    EXPECT_FALSE(PriceButton().Button->IsInteractable());
    EXPECT_EQ(Block().CurrentOffer(), Offer::None);
}

TEST_F(Upgrades, WatchedAdsUpgradeOneTwoThreeThenOneTiersAndNeverTakeCash) {
    Cash().SetCurrencyAmount(0, true);
    h->Step();
    ASSERT_EQ(Block().CurrentOffer(), Offer::Ad);
    struct Step {
        int tierAfter;
        const char* placement;
        const char* mark;
    };
    for (Step s : {Step{1, "rv_up_weapon_1x", "2x"}, Step{3, "rv_up_weapon_2x", "3x"}, Step{6, "rv_up_weapon_3x", "1x"},
                   Step{7, "rv_up_weapon_1x", "2x"}}) {
        Tap();
        EXPECT_EQ(LastAd(), s.placement);
        EXPECT_EQ(Warden().Tier(), s.tierAfter) << s.placement;
        EXPECT_EQ(Cash().CurrencyInAccount, 0);
        for (const auto& mark : Block().m_XVisual) EXPECT_EQ(mark->ActiveSelf(), mark->Name() == s.mark) << mark->Name();
    }
    // Two tiers offered with one left: the upgrade stops at the last tier.
    SetTier(10);
    ASSERT_EQ(Block().Step(), 1);
    Tap();
    EXPECT_EQ(Warden().Tier(), 11);

    // A failed ad changes nothing, the offered step included.
    SetTier(4);
    h->Services().ads->SetDefaultOutcome(engine::device::AdViewerOutcome::FailedToShow);
    const int step = Block().Step();
    Tap();
    EXPECT_EQ(Warden().Tier(), 4);
    EXPECT_EQ(Block().Step(), step);
    EXPECT_EQ(Cash().CurrencyInAccount, 0);
}

TEST_F(Upgrades, AnAffordableWeaponThatIsNotUnlockedIsUpgradedByTheAdAlone) {
    // The cash tap needs the weapon unlocked; the ad that is offered instead must not charge the wallet.
    PlayerPrefs::SetInt("Pistol_Warden_unlocked", 0);
    Cash().SetCurrencyAmount(10 * PriceOf(1), true);
    h->Step();
    ASSERT_EQ(Block().CurrentOffer(), Offer::Ad);
    Tap();
    EXPECT_EQ(Warden().Tier(), 1);
    EXPECT_EQ(Cash().CurrencyInAccount, 10 * PriceOf(1));
}

TEST_F(Upgrades, AStepBeyondThePlacementsStartsTheCycleAgain) {
    PlayerPrefs::SetInt(Block().m_RvUpgradeMultiplierSaveKey, 3);
    Cash().SetCurrencyAmount(0, true);
    h->Step();
    EXPECT_EQ(Block().CurrentOffer(), Offer::Ad);
    Tap();
    EXPECT_EQ(LastAd(), "rv_up_weapon_1x");
    EXPECT_EQ(Warden().Tier(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(Block().m_RvUpgradeMultiplierSaveKey, -1), 1);
}

}  // namespace
}  // namespace armory_test
