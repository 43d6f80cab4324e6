// The reward roulette: needle angles to segments and multiplied amounts, an advertisement that succeeds
// and one that fails, No thanks after its delay, and a single collection whatever is pressed.
#include "MissionEndFixture.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace missionend_test {
namespace {

using Dorvane::UI::RouletteUI;

// The tests place the needle at a chosen angle, press Claim or No thanks, answer the
// advertisement, and check the counters and the wallet. The base payout reaches the wallet at the
// win, so the roulette may add only the multiplied extra, and only once. The fixture's Needle
// gives the angle in degrees, while roulette->Needle() gives the swinging sequence. That sequence
// moves the pointer on each step, so SetNeedle holds only while it is paused or until the next
// step.
class Roulette : public MissionEnd {
protected:
    void SetNeedle(float degrees) { roulette->m_RoulettePointer->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, degrees}); }
    float Needle() const { return roulette->GetCurrentPointerRotation(); }
};

TEST_F(Roulette, AnglesGiveSegmentsAndSegmentsMultiply) {
    Play(2);
    ASSERT_EQ(roulette->m_AnglesToMonitor, (std::vector<float>{-75, -45, -15, 15, 45, 75}));
    // A segment starts at its own angle and runs up to the next: 44.9 is still segment 3, and 45
    // is already 4. Angles beyond the ends take the nearest segment, so -89 gives 0 and 80 gives
    // 5.
    struct Case {
        float angle;
        int index;
    } cases[] = {{-60, 0}, {0, 2}, {45, 4}, {75, 5}, {-75, 0}, {-89, 0}, {44.9f, 3}, {15, 3}, {-15, 2}, {80, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SetNeedle(c.angle);
        EXPECT_EQ(roulette->GetMultiplierIndex(), c.index);
        EXPECT_FLOAT_EQ(roulette->GetMultiplierValue(), roulette->m_MultiplierValues[static_cast<std::size_t>(c.index)]);
    }
    EXPECT_EQ(RouletteUI::MultiplierLabel(2.0f), "2x");
    EXPECT_EQ(RouletteUI::MultiplierLabel(1.5f), "1.5x");
    h->Step();
    auto* firstLabel = roulette->m_MultiplierTextList[0]->GetObject().GetComponentInChildren<engine::Text>(true);
    EXPECT_EQ(firstLabel->GetText(), "2x") << "the labels are written from the multipliers";

    // Multiplying the counters rounds half to even.
    for (auto [total, multiplied] : {std::pair{45, 68}, std::pair{47, 70}}) {
        // 45 x 1.5 = 67.5 goes up to the even 68, and 47 x 1.5 = 70.5 goes down to the even 70.
        // Rounding halves up would give 71 for the second. A new Play starts each pass with a
        // fresh counter.
        Play(2);
        CashCounter().AddReward(total);
        CashCounter().MultiplyReward(1.5f);
        EXPECT_EQ(CashCounter().TotalReward(), multiplied) << total;
    }
}

TEST_F(Roulette, ListsOfDifferentLengthsUseWhatTheyShare) {
    Play(2);
    roulette->m_MultiplierValues = {2.0f, 3.0f};
    SetNeedle(75.0f);
    // By its angle alone, 75 is segment 5, but only two multipliers are left. The index stops at
    // 1, so it can't read past the end of the shorter list.
    EXPECT_EQ(roulette->GetMultiplierIndex(), 1) << "the last segment the three lists share";
    EXPECT_FLOAT_EQ(roulette->GetMultiplierValue(), 3.0f);
    roulette->m_MultiplierValues.clear();
    EXPECT_FLOAT_EQ(roulette->GetMultiplierValue(), 1.0f) << "no segment multiplies by 1";
}

TEST_F(Roulette, TheNeedleSwingsOnUnscaledTime) {
    Play(2, false);
    Win();
    ASSERT_TRUE(roulette->Needle().IsActive());
    h->GetTime().SetTimeScale(0.0f);
    const float before = Needle();
    h->StepSeconds(0.2);
    EXPECT_NE(Needle(), before) << "it swings whatever the game's time scale";
    for (int i = 0; i < 200; ++i) {
        h->Step();
        // The swing's ends are the outermost angles, plus and minus 75; the extra 0.01 allows for
        // float rounding.
        EXPECT_LE(std::abs(Needle()), 75.01f);
    }
}

TEST_F(Roulette, AnAdvertisementThatSucceedsMultipliesAndCollectsOnce) {
    WithAds();
    Play(2);
    const int cashBefore = Cash().CurrencyInAccount;
    Win();
    const int base = CashCounter().TotalReward();
    ASSERT_EQ(base, 240);
    EXPECT_EQ(Cash().CurrencyInAccount, cashBefore + base) << "the base payout is in at the win";
    engine::Sequence needle = roulette->Needle();
    // Pausing keeps the swing from moving the pointer off the angle set next.
    needle.Pause();
    SetNeedle(0.0f);  // the needle stopped on segment 2: 4x
    Press(*roulette->m_ShowButtonPlus);
    EXPECT_TRUE(roulette->InputBlocked());
    EXPECT_FALSE(roulette->Needle().IsPlaying()) << "the needle stops while the advertisement runs";
    ASSERT_EQ(network.shows, std::vector<std::string>{"rv_roulette"});
    h->StepSeconds(1.5);
    // These calls bypass the buttons and whatever lock they have, so the roulette itself must
    // refuse them while the advertisement is pending.
    roulette->OnGetRewardClicked();  // a second tap starts nothing
    roulette->OnNoThanksButtonClicked();
    EXPECT_EQ(network.shows.size(), 1u);
    AdSucceeds();
    EXPECT_EQ(CashCounter().TotalReward(), base * 4);
    EXPECT_TRUE(CashCounter().IsMultiplied());
    EXPECT_TRUE(complete->InputBlocked()) << "the screen collects";
    complete->OnNextButtonClicked();
    h->StepSeconds(4.0);
    // The win credited 240 and the 4x claim makes the total 960, so 720 is added here. Crediting
    // the full multiplied amount, or collecting again through Next, would overshoot.
    EXPECT_EQ(Cash().CurrencyInAccount, cashBefore + base * 4) << "the roulette added only the extra, once";
}

TEST_F(Roulette, AnAdvertisementThatFailsGivesTheNeedleBack) {
    WithAds();
    Play(2);
    const int cashBefore = Cash().CurrencyInAccount;
    Win();
    SetNeedle(50.0f);
    // The swing is still running, so no step may come between setting the angle and pressing. At
    // 50 the needle is past 45 and short of 75, which gives segment 4.
    Press(*roulette->m_ShowButtonPlus);
    const int requested = roulette->RequestedIndex();
    EXPECT_EQ(requested, 4);
    h->StepSeconds(0.5);
    EXPECT_GT(roulette->m_MultiplierTextList[4]->GetTransform().LocalScale().x, 1.05f) << "the stopped segment pulses";
    AdFails();
    EXPECT_FALSE(roulette->InputBlocked());
    EXPECT_FLOAT_EQ(roulette->m_MultiplierTextList[4]->GetTransform().LocalScale().x, 1.0f);
    // The margin of 3 degrees covers the step that AdFails takes after the restart.
    EXPECT_NEAR(Needle(), 75.0f, 3.0f) << "the swing starts again from +A";
    EXPECT_TRUE(roulette->Needle().IsPlaying());
    EXPECT_FALSE(CashCounter().IsMultiplied());
    EXPECT_FALSE(complete->InputBlocked());
    // The player may claim again, or decline.
    h->StepSeconds(1.2);
    Press(*roulette->m_NoThanksButton);
    h->StepSeconds(4.0);
    EXPECT_EQ(Cash().CurrencyInAccount, cashBefore + 240) << "declined: the base payout only";
}

TEST_F(Roulette, NoThanksComesAfterItsDelayAndCollectsWithoutMultiplying) {
    WithAds();
    Play(2);
    levels->LevelCompleted(Dorvane::Data::WeaponClass::Pistol);
    auto& noThanks = *roulette->m_NoThanksButton;
    // Win would step eight seconds straight through, so the level manager is told directly and the
    // test stops as soon as the needle starts. The delay is then measured from there: hidden at
    // 1.4 seconds, shown at 1.6.
    ASSERT_TRUE(h->RunUntil([&] { return roulette->Needle().IsActive(); }, 60 * 10));
    EXPECT_FALSE(noThanks.GetObject().ActiveInHierarchy()) << "not yet: it comes 1.5 s after the needle starts";
    h->StepSeconds(1.4);
    EXPECT_FALSE(noThanks.GetObject().ActiveInHierarchy());
    h->StepSeconds(0.2);
    ASSERT_TRUE(noThanks.GetObject().ActiveInHierarchy());
    Press(noThanks);
    // The interstitial shows when its pacing allows; either way the collection follows.
    if (!network.shows.empty()) {
        EXPECT_EQ(network.shows, std::vector<std::string>{"int_level_end"});
        network.Raise("close", engine::device::AdFormat::Interstitial);
    }
    h->Step();
    // A decline ends the swing for good, unlike a failed advertisement, which restarts it. The
    // blocked input shows that the collection has begun.
    EXPECT_FALSE(roulette->Needle().IsActive());
    EXPECT_FALSE(CashCounter().IsMultiplied());
    EXPECT_TRUE(complete->InputBlocked());
}

TEST_F(Roulette, ClaimWorksBeforeNoThanksShows) {
    Play(2);  // no ad service: the buttons act at once
    levels->LevelCompleted(Dorvane::Data::WeaponClass::Pistol);
    ASSERT_TRUE(h->RunUntil([&] { return roulette->Needle().IsActive(); }, 60 * 10));
    // The press comes as soon as the needle starts, well before No thanks is due. With no
    // advertisement to wait for, the multiplying and the start of the collection both happen
    // within the press, so no step is needed before the checks.
    Press(*roulette->m_ShowButtonPlus);
    EXPECT_TRUE(CashCounter().IsMultiplied());
    EXPECT_TRUE(complete->InputBlocked());
}

}  // namespace
}  // namespace missionend_test
