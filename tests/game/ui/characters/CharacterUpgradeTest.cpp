// The character upgrade in the real main menu: a cash tap buys one tier for the shown price; a short
// wallet offers the rewarded ad, which grants 1, 2, 3, then 1 tiers on the placement its label shows and
// never takes cash; the last tier disables the button; the stats compare with the equipped character; the
// pop-up opens only at its listed levels.
#include "CharactersFixture.h"

#include "engine/device/RecordingAdsNetwork.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/PlayerUpgradePopupData.h"
#include "game/services/ButtonPlus.h"
#include "game/ui/menu/StatUI.h"
#include "game/ui/menu/UpgradeButtonUI.h"

namespace characters_test {
namespace {

using engine::PlayerPrefs;
using Offer = Dorvane::UI::PlayerUpgradeUI::Offer;

// Drives the upgrade block of the equipped character, Officer_Reyes, in the booted menu. A test
// sets the wallet, and where needed the tier or the saved ad step, then presses the button through
// Tap and reads back the tier, the cash, the saved preferences and the recorded ad calls. The
// clock is manual, so ads and button states move on only when a helper or a test steps it. The
// last two tests leave the button alone: one reads the stat rows, the other builds a pop-up of its
// own.
class CharacterUpgrades : public CharactersScene {
protected:
    void SetUp() override {
        ASSERT_TRUE(BootMenu());
        OpenCharacters();
        ASSERT_TRUE(Shown(&Upgrade()));
    }
    Dorvane::Characters::PlayerData& Reyes() { return Character("Officer_Reyes"); }
    Dorvane::UI::UpgradeButtonUI& PriceButton() { return *Upgrade().m_UpgradeButtonUI; }
    // A row's price is what it costs to reach that tier, not to leave it: at tier 0 the button
    // asks for PriceOf(1).
    int PriceOf(int tier) { return Reyes().Stats[static_cast<std::size_t>(tier)].Price; }
    int LastTier() { return static_cast<int>(Reyes().Stats.size()) - 1; }
    // The wait comes before the interactable check, so a button still settling after an earlier
    // tap has time to recover. A failed ASSERT returns from this helper alone: the calling test
    // carries on with no press made.
    void Tap(double settle = 2.1) {
        h->StepSeconds(settle);
        ASSERT_TRUE(PriceButton().Button->IsInteractable());
        PriceButton().Button->Press();
        h->StepSeconds(3.0);  // a rewarded ad loads, plays and closes
    }
    // The tier is set before Initialize so that the block starts from the new tier's price and
    // offer.
    void SetTier(int tier) {
        Reyes().SetTier(tier);
        Upgrade().Initialize(&Reyes());
    }
    // Searches from the newest call back and skips calls of other kinds, so one recorded after the
    // show does not hide it. With no ad shown the result is empty and matches no placement.
    std::string LastAd() {
        const auto& calls = h->Services().ads->Calls();
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->kind == engine::device::AdsCallKind::ShowRewarded) return it->argument;
        return "";
    }
};

TEST_F(CharacterUpgrades, CashBuysOneTierForTheShownPriceUpToTheLastTier) {
    Cash().SetCurrencyAmount(100000, true);
    h->Step();
    ASSERT_EQ(Upgrade().CurrentOffer(), Offer::Cash);
    EXPECT_EQ(Upgrade().UpgradePrice(), PriceOf(1));
    Tap(0.1);
    EXPECT_EQ(Reyes().Tier(), 1);
    EXPECT_EQ(Cash().CurrencyInAccount, 100000 - PriceOf(1));
    // The default of -1 tells a missing key from a saved tier.
    EXPECT_EQ(PlayerPrefs::GetInt(Reyes().LevelSaveKey(), -1), 1) << "the tier is saved";
    EXPECT_EQ(Upgrade().UpgradePrice(), PriceOf(2)) << "the next tier's price at once";
    EXPECT_EQ(PriceButton().ShownPrice(), PriceOf(2));

    // Jumping to the last tier but one lets a single tap reach the end of the table.
    SetTier(LastTier() - 1);
    // Read again here because the first purchase has already lowered the balance.
    const int before = Cash().CurrencyInAccount;
    Tap(0.1);
    EXPECT_EQ(Reyes().Tier(), LastTier());
    EXPECT_EQ(Cash().CurrencyInAccount, before - PriceOf(LastTier())) << "the last tier charges its own price";
    // With no next tier there is no price to quote, and -1 stands for that.
    EXPECT_EQ(Upgrade().UpgradePrice(), -1);
    EXPECT_EQ(Upgrade().CurrentOffer(), Offer::None);
    h->StepSeconds(3.0);
    EXPECT_FALSE(PriceButton().Button->IsInteractable());
    EXPECT_TRUE(PriceButton().m_MaxLevelTitle->ActiveSelf());
}

TEST_F(CharacterUpgrades, WatchedAdsGrantOneTwoThreeThenOneTiersOnThePlacementTheLabelShows) {
    Cash().SetCurrencyAmount(0, true);
    h->Step();
    ASSERT_EQ(Upgrade().CurrentOffer(), Offer::Ad);
    struct Step {
        int tierAfter;
        const char* placement;
        const char* mark;
    };
    // From tier 0 the grants add up as 0+1=1, 1+2=3, 3+3=6 and 6+1=7. The placement belongs to the
    // ad just watched, while the mark is read afterwards and so announces the next grant: after
    // the 1x ad it is already 2x.
    for (Step s : {Step{1, "rv_up_player_h_1x", "2x"}, Step{3, "rv_up_player_h_2x", "3x"}, Step{6, "rv_up_player_h_3x", "1x"},
                   Step{7, "rv_up_player_h_1x", "2x"}}) {
        Tap();
        EXPECT_EQ(LastAd(), s.placement);
        EXPECT_EQ(Reyes().Tier(), s.tierAfter) << s.placement;
        EXPECT_EQ(Cash().CurrencyInAccount, 0);
        // Comparing every mark with the expected name also catches an old mark left on beside the
        // new one.
        for (const auto& mark : Upgrade().m_XVisual) EXPECT_EQ(mark->ActiveSelf(), mark->Name() == s.mark) << mark->Name();
    }
    // The saved step counts from 0 and wraps after 2, so four ads take it 0, 1, 2, 0, 1.
    EXPECT_EQ(PlayerPrefs::GetInt(Upgrade().m_RvUpgradeMultiplierSaveKey, -1), 1) << "the step is saved";
}

TEST_F(CharacterUpgrades, ThreeTiersOfferedWithOneLeftGrantTheLastTierOnly) {
    // Step 2 is the three-tier offer. It is written before SetTier initialises the block again and
    // before the tap.
    PlayerPrefs::SetInt(Upgrade().m_RvUpgradeMultiplierSaveKey, 2);
    Cash().SetCurrencyAmount(0, true);
    SetTier(LastTier() - 1);
    Tap();
    EXPECT_EQ(LastAd(), "rv_up_player_h_3x");
    // Adding three tiers to LastTier() - 1 would run two past the end of Stats, so the grant has
    // to stop at the last row.
    EXPECT_EQ(Reyes().Tier(), LastTier());
    h->StepSeconds(3.0);
    EXPECT_FALSE(PriceButton().Button->IsInteractable());
}

TEST_F(CharacterUpgrades, AFailedAdChangesNothing) {
    Cash().SetCurrencyAmount(0, true);
    h->Step();
    // The outcome is set before the tap because the ad is shown and finished inside Tap.
    h->Services().ads->SetDefaultOutcome(engine::device::AdViewerOutcome::FailedToShow);
    Tap();
    EXPECT_EQ(Reyes().Tier(), 0);
    // The step stays at 0 too, so the next ad still offers one tier instead of skipping ahead to
    // two.
    EXPECT_EQ(Upgrade().Step(), 0);
}

TEST_F(CharacterUpgrades, TheStatsShowTheNextTiersGainOrTheDifferenceFromTheEquippedCharacter) {
    Dorvane::UI::PlayerStatsUI& stats = *Screen().m_PlayerStatsUI;
    // Row 0 is health and row 1 is speed. The lambda reads the text on each call, so it sees what
    // the latest SetStats wrote.
    auto change = [&stats](int row) { return stats.m_Stats[static_cast<std::size_t>(row)]->m_UpdateValue->GetText(); };
    // Reyes, equipped at tier 0: the gain of tier 1.
    EXPECT_EQ(change(0), "+" + std::to_string(Reyes().Stats[1].Health - Reyes().Stats[0].Health));
    // Another character whose health is 20 above the equipped one's, and one whose health is equal.
    Dorvane::Characters::PlayerData& okafor = Character("Officer_Okafor");
    okafor.Stats[0].Health = Reyes().Stats[0].Health + 20;
    // Speed is made equal so that one comparison covers both a gain and an unchanged value.
    okafor.Stats[0].Speed = Reyes().Stats[0].Speed;
    stats.SetStats(&okafor);
    EXPECT_EQ(change(0), "+20");
    EXPECT_EQ(change(1), "") << "equal values show no change";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that ignores the number after it.
    EXPECT_EQ(stats.m_Stats[0]->m_Label->GetText().rfind("Health: ", 0), 0u);
}

TEST_F(CharacterUpgrades, ThePopupOpensOnlyAtItsListedLevels) {
    engine::SceneObject& object = h->GetWorld().CreateObject("Upgrade Popup");
    // The object stays inactive while the component and its data are put in place, so the pop-up
    // first becomes active with its level list already set.
    object.SetActive(false);
    auto* popup = object.AddComponent<Dorvane::UI::PlayerUpgradePopupUI>();
    // The unique_ptr owns the data and frees it at the end of the test, so it has to outlive the
    // pop-up's active time.
    auto data = std::make_unique<Dorvane::Characters::PlayerUpgradePopupData>();
    data->LevelNumbersToShowAt = {5};
    popup->m_PopupData.Reset(data.get());
    object.SetActive(true);
    EXPECT_EQ(Dorvane::UI::PlayerUpgradePopupUI::Instance, popup);
    int done = 0;
    popup->ShowPopUpIfNeeded([&done] { ++done; });
    // No time is stepped between the call and this check, so the callback must have run inside
    // ShowPopUpIfNeeded, and exactly once.
    EXPECT_EQ(done, 1) << "level index " << Levels().CurrentLevelIndex() << " is not listed: at once";
    // Switched off while the data still exists, since the scene object outlives this function's
    // locals.
    object.SetActive(false);
}

}  // namespace
}  // namespace characters_test
