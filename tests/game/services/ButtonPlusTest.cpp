// The ad-aware button: ready, locked and stopped, with its lock counted on unscaled time so a paused game
// (time scale 0) still lets the player press again.
#include "engine/testing/Harness.h"
#include "game/services/ButtonPlus.h"

#include <gtest/gtest.h>

namespace {

using Dorvane::Ads::AdCategory;
using Dorvane::Ads::AdIds;
using Dorvane::Ads::ButtonPlus;

// Builds an offer with two child visuals, the ad mark and the loading sign, which swap places as
// the button locks and unlocks.
class OfferButton : public ::testing::Test {
protected:
    OfferButton() {
        engine::SceneObject& object = h.GetWorld().CreateObject("Offer");
        // The plain button goes on the object before the ad-aware one, which drives its
        // interactable state.
        button = object.AddComponent<engine::Button>();
        adMark = &h.GetWorld().CreateObject("AdMark", &object);
        loading = &h.GetWorld().CreateObject("Loading", &object);
        offer = object.AddComponent<ButtonPlus>();
        offer->m_AdCategory = AdCategory::RewardAd;
        offer->m_AdVisuals = {engine::Ref<engine::SceneObject>(adMark)};
        offer->m_LoadingVisual = {engine::Ref<engine::SceneObject>(loading)};
        offer->OnClick.AddListener([this] { ++clicks; });
        // One frame lets the first refresh run, so tests begin with a ready button.
        h.Step();
    }

    engine::testing::Harness h;
    engine::Button* button = nullptr;
    engine::SceneObject* adMark = nullptr;
    engine::SceneObject* loading = nullptr;
    ButtonPlus* offer = nullptr;
    int clicks = 0;
};

TEST_F(OfferButton, TheFirstFrameRefreshesAndAClickLocksItForThreeSecondsOfRealTime) {
    EXPECT_TRUE(button->Interactable());
    EXPECT_TRUE(adMark->ActiveSelf());
    EXPECT_FALSE(loading->ActiveSelf());

    h.GetTime().SetTimeScale(0.0f);  // the settings panel pauses the game
    button->Press();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->Interactable());
    EXPECT_FALSE(adMark->ActiveSelf());
    EXPECT_TRUE(loading->ActiveSelf());
    // The press is sent while the button is not interactable, so the count shows that it is
    // ignored.
    button->Press();
    EXPECT_EQ(clicks, 1) << "a second tap while locked starts nothing";

    // 2.9 s is just inside the three-second lock, and the next 0.2 s brings the total to 3.1, just
    // past it.
    h.StepSeconds(2.9);
    EXPECT_FALSE(button->Interactable());
    h.StepSeconds(0.2);
    EXPECT_TRUE(button->Interactable()) << "unlocked at time scale 0";
    EXPECT_TRUE(adMark->ActiveSelf());
    EXPECT_FALSE(loading->ActiveSelf());
}

TEST_F(OfferButton, StoppedUntilShownAgainAndACategoryChangeShowsAtOnce) {
    offer->DisableUntilNextRefresh();
    // Five seconds is longer than a click's lock, which shows that a stopped button does not come
    // back by waiting alone.
    h.StepSeconds(5.0);
    EXPECT_FALSE(button->Interactable());
    // Showing the button again lifts the stop, and the next 3.1 s leave time for a refresh to make
    // it pressable.
    offer->ButtonShown(AdIds::int_level_failed);
    h.StepSeconds(3.1);
    EXPECT_TRUE(button->Interactable());

    // Without an ad category the mark has no meaning and is hidden, but the lock and the loading
    // sign work as before.
    offer->ChangeCategory(AdCategory::None);
    EXPECT_FALSE(adMark->ActiveSelf()) << "no wait for the next refresh";
    EXPECT_FALSE(offer->IsAdButton());
    button->Press();
    EXPECT_FALSE(button->Interactable()) << "a plain button locks after a click too";
    EXPECT_TRUE(loading->ActiveSelf());
}

}  // namespace
