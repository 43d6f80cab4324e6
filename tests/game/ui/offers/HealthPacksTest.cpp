// Health packs and free stars: the stock and its saved count, uses and grants with ads that succeed and
// fail, the one-second guard, the low-health call to action, and the star offer that shrinks with each
// grant and is credited in the ad's reward itself.
#include "OffersFixture.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/progression/Currency.h"
#include "game/services/ButtonPlus.h"
#include "game/ui/offers/BuyStarWithRvUI.h"
#include "game/ui/offers/HealthPackPopupUI.h"
#include "game/ui/offers/HealthPackUI.h"

namespace rewards_test {
namespace {

using Dorvane::Ads::AdCategory;
using Dorvane::Ads::ButtonPlus;
using Dorvane::Currencies::Currency;
using Dorvane::UI::BuyStarWithRvUI;
using Dorvane::UI::HealthPackPopupUI;
using Dorvane::UI::HealthPackUI;

class HealthPacks : public Offers {
protected:
    HealthPackUI& PackButton() {
        HealthPackUI& pack = MakePanel<HealthPackUI>("HealthPack");
        pack.m_HealthPackBtn = &MakeButton(Content(pack), "PackButton");
        pack.m_HealthCountText = h->GetWorld().CreateObject("Count", &Content(pack)).AddComponent<engine::Text>();
        Activate(pack);
        return pack;
    }
    // Invokes the click directly, so the handler runs even when the button is hidden.
    void Press(HealthPackUI& pack) { pack.m_HealthPackBtn->OnClick.Invoke(); }
    // Reads the number on screen, which the tests compare apart from the saved count.
    static std::string Count(const HealthPackUI& pack) { return pack.m_HealthCountText->GetText(); }
};

TEST_F(HealthPacks, InAMissionAPackHealsAndASecondPressWithinASecondIsIgnored) {
    WithAnalytics();
    Levels(3);
    auto& player = Mission();
    HealthPackUI& pack = PackButton();
    h->Step();
    EXPECT_EQ(Count(pack), "3") << "nothing stored reads 3";
    // The 3 is a default that is read and not written: the key first appears when a pack is used,
    // as 3 - 1 = 2.
    EXPECT_FALSE(Store().HasKey(HealthPackUI::kHealthPackCountKey));

    player.DealDamage(70, Dorvane::Characters::DamageType::Bullet);
    Press(pack);
    EXPECT_EQ(player.GetCurrentHealth(), 100);
    EXPECT_EQ(Store().GetInt(HealthPackUI::kHealthPackCountKey), 2);
    EXPECT_EQ(Count(pack), "2");
    // No time is stepped between the two presses, so this one falls inside the guard.
    Press(pack);
    EXPECT_EQ(Store().GetInt(HealthPackUI::kHealthPackCountKey), 2) << "the second press within 1 s is ignored";
    h->StepSeconds(1.1);
    // The player is already at 100 from the first pack, and the press still takes one from the
    // stock: 2 becomes 1.
    Press(pack);
    EXPECT_EQ(Store().GetInt(HealthPackUI::kHealthPackCountKey), 1);
    EXPECT_TRUE(Reported("HealthPack:Used:Level_3"));
}

TEST_F(HealthPacks, WithNoPackLeftTheAdGrantsThreeAndUsesOneOrGrantsNothing) {
    WithAnalytics();
    WithAds();
    Levels(4);
    auto& player = Mission();
    // Zero has to be stored explicitly, because a missing key reads as 3.
    Store().SetInt(HealthPackUI::kHealthPackCountKey, 0);
    HealthPackUI& pack = PackButton();
    h->Step();
    EXPECT_EQ(Count(pack), "") << "an empty stock shows no number";
    // The test never sets this category: the button turns itself into an ad button when the stock
    // is empty, and back to None once packs are granted.
    EXPECT_EQ(pack.m_HealthPackBtn->m_AdCategory, AdCategory::RewardAd);

    player.DealDamage(50, Dorvane::Characters::DamageType::Bullet);
    Press(pack);
    ASSERT_EQ(network.shows, std::vector<std::string>{"rv_health_pack"});
    AdFails();
    EXPECT_EQ(Store().GetInt(HealthPackUI::kHealthPackCountKey), 0) << "a failed ad stores nothing";
    EXPECT_EQ(player.GetCurrentHealth(), 50);
    EXPECT_EQ(Count(pack), "");
    EXPECT_EQ(pack.m_HealthPackBtn->m_AdCategory, AdCategory::RewardAd);

    // Keeps the next press clear of the one-second guard.
    h->StepSeconds(1.1);
    Press(pack);
    AdSucceeds();
    // The ad's three packs and the use of one happen in the same reward: 0 + 3 - 1 = 2. That is
    // why both a purchase and a use are reported below.
    EXPECT_EQ(Store().GetInt(HealthPackUI::kHealthPackCountKey), 2) << "3 granted, one used at once";
    EXPECT_EQ(player.GetCurrentHealth(), 100);
    EXPECT_EQ(pack.m_HealthPackBtn->m_AdCategory, AdCategory::None);
    EXPECT_TRUE(Reported("HealthPack:Used:Level_4"));
    EXPECT_TRUE(Reported("HealthPack:Purchase:Level_4"));
}

TEST_F(HealthPacks, LowHealthPopsTheButtonOnceAndTheMissionsEndHidesIt) {
    Levels(2);
    auto& player = Mission();
    HealthPackUI& pack = PackButton();
    h->StepSeconds(0.5);
    // The limit is inclusive: 100 - 59 = 41 does not count as low, and one more point gives 40,
    // which does.
    player.DealDamage(59, Dorvane::Characters::DamageType::Bullet);
    EXPECT_FALSE(engine::Tweens::IsTweening(&pack)) << "41 % is not low yet";
    player.DealDamage(1, Dorvane::Characters::DamageType::Bullet);
    EXPECT_TRUE(engine::Tweens::IsTweening(&pack)) << "exactly 40 %: the double pop starts";
    // Lets the first pop run out, so that a tween seen after the next hit could only be a new one.
    h->StepSeconds(1.0);
    player.DealDamage(10, Dorvane::Characters::DamageType::Bullet);
    EXPECT_FALSE(engine::Tweens::IsTweening(&pack)) << "once per mission";

    Dorvane::LevelController::Instance()->MissionFailed(Dorvane::LevelController::FailedType::PlayerDied);
    h->StepSeconds(0.5);
    EXPECT_FALSE(pack.IsVisible());
    // Changed in the store while the button is hidden, so the 5 shown after the revive can only
    // come from a new read.
    Store().SetInt(HealthPackUI::kHealthPackCountKey, 5);
    Dorvane::LevelController::Instance()->MissionRevived();
    h->StepSeconds(0.5);
    EXPECT_TRUE(pack.IsVisible());
    EXPECT_EQ(Count(pack), "5") << "the stock is read again on revive";
}

TEST_F(HealthPacks, TheFirstLevelHasNone) {
    Levels(1);
    Mission();
    HealthPackUI& pack = PackButton();
    h->StepSeconds(0.5);
    EXPECT_FALSE(pack.IsVisible());
    // The button is hidden, so this checks that the handler itself refuses on level 1 and does not
    // write a count.
    Press(pack);
    EXPECT_FALSE(Store().HasKey(HealthPackUI::kHealthPackCountKey));
}

TEST_F(HealthPacks, TheMenuOfferGrantsThreeAndUsesNone) {
    WithAnalytics();
    WithAds();
    Levels(5);
    HealthPackPopupUI& popup = MakePanel<HealthPackPopupUI>("HealthPackPopup");
    popup.m_ClaimRvBtn = &MakeButton(Content(popup), "Claim");
    popup.m_ClaimRvBtn->m_AdCategory = AdCategory::RewardAd;
    Activate(popup);
    HealthPackUI& pack = PackButton();
    h->Step();
    EXPECT_TRUE(pack.IsInMainMenu());
    // Without a mission the press opens the offer and leaves the stock alone.
    Press(pack);
    EXPECT_TRUE(popup.IsVisible());
    popup.m_ClaimRvBtn->OnClick.Invoke();
    AdSucceeds();
    // The packs arrive when the offer's closing burst ends, not in the ad's reward, so the test
    // waits it out. The default 3 plus the 3 granted gives 6.
    h->StepSeconds(2.1);
    EXPECT_EQ(Store().GetInt(HealthPackUI::kHealthPackCountKey), 6);
    EXPECT_EQ(Count(pack), "6");
    EXPECT_TRUE(Reported("HealthPack:Purchase:Level_5"));
    EXPECT_FALSE(Reported("HealthPack:Used:Level_5"));
}

TEST_F(HealthPacks, PacksOfAWatchedAdArriveEvenWhenTheMenuGoesBeforeTheOfferEnds) {
    WithAds();
    Levels(5);
    HealthPackPopupUI& popup = MakePanel<HealthPackPopupUI>("HealthPackPopup");
    popup.m_ClaimRvBtn = &MakeButton(Content(popup), "Claim");
    popup.m_ClaimRvBtn->m_AdCategory = AdCategory::RewardAd;
    Activate(popup);
    HealthPackUI& pack = PackButton();
    h->Step();
    Press(pack);
    popup.m_ClaimRvBtn->OnClick.Invoke();
    AdSucceeds();
    // Short enough to stop inside the burst, with the ad watched but its packs not yet stored.
    h->StepSeconds(0.5);
    EXPECT_FALSE(Store().HasKey(HealthPackUI::kHealthPackCountKey)) << "the offer is still showing its burst";
    // The pack button goes first and the pop-up second, so the grant has to reach the store with
    // neither left to finish the burst.
    h->GetWorld().DestroyImmediate(pack.GetObject());  // the scene changes: both go
    h->GetWorld().DestroyImmediate(popup.GetObject());
    EXPECT_EQ(Store().GetInt(HealthPackUI::kHealthPackCountKey), 6);
    // Runs past the time the burst would have taken; a grant still pending would raise the count
    // from 6 to 9.
    h->StepSeconds(3.0);
    EXPECT_EQ(Store().GetInt(HealthPackUI::kHealthPackCountKey), 6) << "and only once";
}

TEST_F(HealthPacks, StarOffersShrinkFifteenTwelveTenTenAndAreCreditedInTheReward) {
    WithAds();
    Currency& stars = Asset<Currency>("Stars");
    stars.Initialize();
    // Read after Initialize, so the sums below start from the account as loaded.
    const int start = stars.CurrencyInAccount;
    BuyStarWithRvUI& offer = MakePanel<BuyStarWithRvUI>("FreeStars");
    offer.m_ClaimRvBtn = &MakeButton(Content(offer), "Claim");
    offer.m_ClaimRvBtn->m_AdCategory = AdCategory::RewardAd;
    offer.m_CurrencyToChange = &stars;
    Activate(offer);
    h->Step();
    int refreshed = 0;
    BuyStarWithRvUI::ShowUI([&] { ++refreshed; });
    int expected = start;
    // The offer falls from 15 to 12 to 10 and then stays at 10, which the repeated last value
    // checks. The four grants add 47 stars.
    for (int grant : {15, 12, 10, 10}) {
        h->StepSeconds(3.5);  // the claim button's lock
        BuyStarWithRvUI::ShowUI([&] { ++refreshed; });
        offer.m_ClaimRvBtn->OnClick.Invoke();
        AdSucceeds();
        expected += grant;
        // Checked straight after the ad succeeds, with no step in between, so the stars cannot be
        // waiting for an animation.
        EXPECT_EQ(Store().GetInt("Star_save_data"), expected) << "credited in the reward, " << grant;
    }
    h->StepSeconds(2.1);
    // ShowUI was called five times but four callbacks ran: the one passed before the loop was
    // replaced by the next call before a claim was made.
    EXPECT_EQ(refreshed, 4);

    // An ad that fails grants nothing and leaves the offer as it was.
    h->StepSeconds(3.5);
    offer.m_ClaimRvBtn->OnClick.Invoke();
    AdFails();
    EXPECT_EQ(Store().GetInt("Star_save_data"), expected);
    // The next offer is still 10, so a failed ad does not move the sequence.
    EXPECT_EQ(offer.m_NumberOfStars, 10);

    // The pop-up goes (the scene changes) while the ad plays: the stars of the watched ad still arrive.
    h->StepSeconds(3.5);
    offer.m_ClaimRvBtn->OnClick.Invoke();
    // The `offer` reference is dead after this, so the checks go through the store and Instance().
    h->GetWorld().DestroyImmediate(offer.GetObject());
    AdSucceeds();
    EXPECT_EQ(Store().GetInt("Star_save_data"), expected + 10);
    EXPECT_EQ(BuyStarWithRvUI::Instance(), nullptr);
    BuyStarWithRvUI::ShowUI([&] { ++refreshed; });  // no pop-up: nothing happens
    // Still 4: the grant after the pop-up was destroyed ran no callback, and neither did ShowUI
    // without a pop-up.
    EXPECT_EQ(refreshed, 4);
}

}  // namespace
}  // namespace rewards_test
