// The chest reward screen: the progress table, a span of no length, the claim paths (an advertisement
// that succeeds, one that fails, a double tap), the cards one by one and on the grid, and the hand-off.
#include "MissionEndFixture.h"

#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UnlockNewWeaponUI.h"
#include "game/ui/missionend/RewardCard.h"

namespace missionend_test {
namespace {

using Dorvane::UI::RewardUI;

// Drives the chest reward screen from its progress bar to the claim, the reward cards and the
// hand-over to the next screen. Open starts a mission, replaces the reward schedule and shows the
// chest, and ToTheOffer then runs the clock until the claim button has grown to full size. The
// claim tests compare the cash balance before and after, since a reward must be paid once however
// often it is asked for. The remaining tests sample the cards, the chest model and a card's count
// at set times.
class ChestReward : public MissionEnd {
protected:
    // The chest screen opened for mission `number` of a schedule that the test gives.
    void Open(int number, std::vector<std::int32_t> scheduled = {0, 3, 6, 10, 15, 21}) {
        // The mission played is capped at 10 while the chest gets the real number, so Open(12)
        // plays mission 10 and still shows the progress of level 12.
        Play(std::min(number, 10));
        // The schedule has to be replaced before the level number is set and the screen shown, as
        // the span of the bar is taken from it.
        schedule->m_RewardSchedule = std::move(scheduled);
        chest->SetLevelNumber(number);
        chest->Show();
    }
    float Fill() const { return chest->m_FillMask->FillAmount(); }
    std::string Caption() const { return chest->m_RewardProgressionText->GetText(); }
    bool Offered() const { return chest->m_ClaimButton->GetTransform().LocalScale().x > 0.99f; }
    // A failed assert here leaves only this helper, not the test that called it.
    void ToTheOffer() {
        ASSERT_TRUE(h->RunUntil([&] { return Offered(); }, 60 * 5));
    }
    // The cast cuts the fraction off, so a third of the bar counts as 33.
    static int Percent(float fill) { return static_cast<int>(fill * 100.0f); }
};

TEST_F(ChestReward, TheProgressTable) {
    // The fill goes from (level - 1 - start) to (level - start), over (unlock - start). Level 12
    // in 10 to 15 goes from 1/5 = 20 to 2/5 = 40. A level before the start stays at 0, one past
    // the unlock stays at 100, and a span of no length gives 0 for both.
    struct Case {
        int level, start, unlock;
        int from, to;
    } cases[] = {{12, 10, 15, 20, 40}, {15, 10, 15, 80, 100}, {1, 0, 3, 0, 33}, {5, 5, 5, 0, 0}, {9, 10, 15, 0, 0}, {20, 10, 15, 100, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const RewardUI::Fill fill = RewardUI::ProgressFill(c.level, c.start, c.unlock);
        EXPECT_EQ(Percent(fill.before), c.from);
        EXPECT_EQ(Percent(fill.after), c.to);
    }
    EXPECT_EQ(RewardUI::ProgressCaption(0.4f), "New Reward\n <color=#FFFF00><size=140>40%</color>");
}

TEST_F(ChestReward, APartFillMovesOnToTheNewWeaponOffer) {
    Open(12);
    EXPECT_FLOAT_EQ(Fill(), 0.2f);
    // The small extra lets the last frame of the fill land. Level 12 does not complete the span,
    // so no claim is offered afterwards.
    h->StepSeconds(chest->m_ProgressDuration + 0.05);
    EXPECT_FLOAT_EQ(Fill(), 0.4f);
    EXPECT_EQ(Caption(), RewardUI::ProgressCaption(0.4f));
    EXPECT_FALSE(Offered());
    h->StepSeconds(chest->m_HideDelayAfterProgress + 0.6);
    // The screen counts as gone when it is hidden or still on its way out, so the check does not
    // depend on the exact frame.
    EXPECT_FALSE(chest->IsVisible() && !chest->IsAnimating());
    EXPECT_TRUE(complete->m_NormalReward->m_UnlockNewWeaponUI->IsVisible() || !complete->m_NormalReward->m_UnlockNewWeaponUI->IsAnimating())
        << "the new-weapon offer follows (it opens the main menu when no weapon is due)";
}

TEST_F(ChestReward, AFullBarOffersTheChestThenNoThanksAfterItsDelay) {
    Open(15);
    EXPECT_FLOAT_EQ(Fill(), 0.8f);
    ToTheOffer();
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_FALSE(chest->m_ProgressionBar->ActiveSelf()) << "the full bar shines and goes";
    EXPECT_LT(chest->m_NoThanksButton->GetTransform().LocalScale().x, 0.01f);
    // 1.2 s is the wait before the button appears and 0.25 s is the room for it to grow to full
    // size.
    h->StepSeconds(1.2 + 0.25);
    EXPECT_GT(chest->m_NoThanksButton->GetTransform().LocalScale().x, 0.99f) << "No thanks 1.2 s after Claim";
}

TEST_F(ChestReward, ASpanOfNoLengthNeverDivides) {
    // At or below the first scheduled level the manager reports (0, 0): the span runs to that level.
    Open(2, {4, 8});
    // The span is 0 to 4, and the bar starts at the level before this one: (2 - 1) / 4 = 0.25.
    // Level 4 then fills it, 4 / 4 = 1, which is why the second Open reaches the offer.
    EXPECT_EQ(chest->StartLevel(), 0);
    EXPECT_EQ(chest->UnlockLevel(), 4);
    EXPECT_FLOAT_EQ(Fill(), 0.25f);
    Open(4, {4, 8});
    ToTheOffer();
    // A schedule that starts at 0 reports (0, 0) for no level, but a span of no length is still harmless.
    EXPECT_EQ(RewardUI::ProgressFill(3, 0, 0).after, 0.0f);
    // An unlock level below the start is treated like a span of no length and gives 0, not a
    // negative fill.
    EXPECT_EQ(RewardUI::ProgressFill(3, 7, 2).after, 0.0f);
}

TEST_F(ChestReward, PastTheLastChestNothingIsShown) {
    Open(25, {0, 3, 6});
    EXPECT_FALSE(chest->IsVisible()) << "past the schedule the main menu opens instead";
}

TEST_F(ChestReward, AClaimWhoseAdvertisementSucceedsGrantsEveryItemOnce) {
    // Advertisements have to be on before the claim is pressed, as the press then asks for one
    // instead of paying out directly.
    WithAds();
    Open(3);
    ToTheOffer();
    ASSERT_FALSE(chest->Items().empty());
    const int cashBefore = Cash().CurrencyInAccount;
    Press(*chest->m_ClaimButton);
    ASSERT_EQ(network.shows.back(), "rv_chest_unlock");
    // Waits until the button's own lock has run out, so that the chest itself has to refuse the
    // second tap.
    h->StepSeconds(1.2);
    chest->OnClaimClick();  // a second tap while the advertisement runs
    EXPECT_EQ(network.shows.size(), 1u);
    AdSucceeds();
    const int granted = Cash().CurrencyInAccount - cashBefore;
    EXPECT_GT(granted, 0) << "the chest's cash is in the wallet";
    // A direct call after the payout, followed by 3 s for any late grant to show up in the
    // balance.
    chest->Claim();
    h->StepSeconds(3.0);
    EXPECT_EQ(Cash().CurrencyInAccount - cashBefore, granted) << "granted once";
    EXPECT_FALSE(chest->m_NoThanksButton->GetObject().ActiveSelf());
}

TEST_F(ChestReward, AClaimWhoseAdvertisementFailsKeepsTheOffer) {
    WithAds();
    Open(3);
    ToTheOffer();
    const int cashBefore = Cash().CurrencyInAccount;
    Press(*chest->m_ClaimButton);
    AdFails();
    EXPECT_EQ(Cash().CurrencyInAccount, cashBefore);
    EXPECT_FALSE(chest->InputBlocked()) << "the chest can be claimed again";
    EXPECT_TRUE(Offered());
    // The wait lets the button's lock expire; without it the second press might be swallowed and
    // no second advertisement requested.
    h->StepSeconds(1.2);
    Press(*chest->m_ClaimButton);
    EXPECT_EQ(network.shows.size(), 2u);
}

TEST_F(ChestReward, ADoubleTapOnAClaimWithoutAdvertisementGrantsOnce) {
    Open(3);
    ToTheOffer();
    // With the category set to None the press claims directly, so the granted amount can be read
    // on the very next line.
    chest->m_ClaimButton->ChangeCategory(Dorvane::Ads::AdCategory::None);
    const int cashBefore = Cash().CurrencyInAccount;
    Press(*chest->m_ClaimButton);
    const int granted = Cash().CurrencyInAccount - cashBefore;
    h->StepSeconds(1.1);  // past the button's own lock, inside its shrink's sequence
    // Both ways out are called on the chest itself, past its buttons, while the first claim is
    // still playing. Neither may add to the balance.
    chest->OnClaimClick();
    chest->OnNoThanksButtonClick();
    h->StepSeconds(2.0);
    EXPECT_EQ(Cash().CurrencyInAccount - cashBefore, granted);
}

TEST_F(ChestReward, CardsOneByOneThenTheGridAndTheHandOff) {
    Open(3);
    ToTheOffer();
    chest->m_ClaimButton->ChangeCategory(Dorvane::Ads::AdCategory::None);
    Press(*chest->m_ClaimButton);
    const std::size_t items = chest->Items().size();
    ASSERT_GE(items, 1u);
    ASSERT_TRUE(h->RunUntil([&] { return chest->WaitsForTap(); }, 60 * 5));
    // The index already points to the next card, while the card on show is item 0, as the title
    // check below confirms.
    EXPECT_EQ(chest->CurrentRewardIndex(), 1);
    EXPECT_EQ(chest->m_RewardCard->m_Text->GetText(), chest->Items()[0]->RewardTitle());
    // Skip shows them all at once, and its own tap is no card's tap.
    Press(*chest->m_SkipButton);
    EXPECT_FALSE(chest->WaitsForTap());
    EXPECT_FALSE(chest->m_RewardCard->GetObject().ActiveSelf());
    // The single card takes 0.1 s to shrink away, and the grid's timing is measured from that
    // moment.
    const double shrunk = h->GetTime().UnscaledTime() + 0.1;
    // -1 marks a card that has not been seen yet, so the loop below records just its first active
    // frame.
    std::vector<double> popped(items, -1.0);
    const double end = shrunk + 0.3 * static_cast<double>(items) + 0.5;
    while (h->GetTime().UnscaledTime() < end) {
        h->Step();
        for (std::size_t i = 0; i < items; ++i)
            if (popped[i] < 0 && chest->m_RewardCardsOnGrid[i]->GetObject().ActiveSelf()) popped[i] = h->GetTime().UnscaledTime();
    }
    // The cards follow each other at 0.3 s, so the third is due 0.6 s after the shrink. The
    // tolerance of 0.05 s covers a few frames.
    for (std::size_t i = 0; i < items; ++i) EXPECT_NEAR(popped[i] - shrunk, 0.3 * static_cast<double>(i), 0.05) << "card " << i;
    EXPECT_GT(chest->m_ContinueButton->GetTransform().LocalScale().x, 0.99f);
    Press(*chest->m_ContinueButton);
    EXPECT_FALSE(chest->m_ContinueButton->GetObject().ActiveSelf());
    // The wait grows with the number of items by 0.2 s each: three items make 0.2 + 0.6 + 1.2 +
    // 0.4 = 2.4 s.
    h->StepSeconds(0.2 + 0.2 * static_cast<double>(items) + 1.2 + 0.4);
    EXPECT_FALSE(chest->IsVisible() && !chest->IsAnimating()) << "the screen steps aside for the new-weapon offer";
}

TEST_F(ChestReward, SkipDuringACardsPopLeavesTheGridWithoutAskingForACardTap) {
    Open(3);
    ToTheOffer();
    chest->m_ClaimButton->ChangeCategory(Dorvane::Ads::AdCategory::None);
    Press(*chest->m_ClaimButton);
    // At least two items are needed, so that after the first card there is still one that a stray
    // tap could bring up.
    ASSERT_GE(chest->Items().size(), 2u);
    // The index changes when the card starts to pop, before the screen waits for a tap. Skip is
    // pressed in that gap, where the end of the pop could still switch the waiting on.
    ASSERT_TRUE(h->RunUntil([&] { return chest->CurrentRewardIndex() == 1; }, 60 * 5)) << "the first card pops up";
    ASSERT_FALSE(chest->WaitsForTap());
    Press(*chest->m_SkipButton);
    h->StepSeconds(1.0);
    EXPECT_FALSE(chest->WaitsForTap()) << "else the next tap, on Continue too, would bring a card over the grid";
    EXPECT_FALSE(chest->m_RewardCard->GetObject().ActiveSelf());
    EXPECT_EQ(chest->CurrentRewardIndex(), 1);
}

TEST_F(ChestReward, TheChestModelUnlocksOpensAndSparksItsParticlesByName) {
    Open(3);
    engine::Animator* chestModel = chest->m_CurrentRewardBox.m_Animator.Get();
    ASSERT_NE(chestModel, nullptr);
    EXPECT_FALSE(chestModel->Enabled()) << "still until the bar is full";
    ToTheOffer();
    EXPECT_TRUE(chestModel->Enabled());
    EXPECT_TRUE(chestModel->GetCurrentStateInfo(0).IsName("Ready"));
    // The particle handler sits on the animator's own object, and the checks below show that the
    // unlock plays its ring and the opening its spark.
    auto* particles = chestModel->GetObject().GetComponent<Dorvane::UI::RewardBoxParticleHandler>();
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->m_RingParticle->IsPlaying()) << "the unlock's event played its ring";
    chest->m_ClaimButton->ChangeCategory(Dorvane::Ads::AdCategory::None);
    Press(*chest->m_ClaimButton);
    h->StepSeconds(0.35);
    EXPECT_TRUE(chestModel->GetCurrentStateInfo(0).IsName("Open"));
    h->StepSeconds(1.0);
    EXPECT_TRUE(particles->m_BigSpark->IsPlaying());
    EXPECT_LT(chestModel->GetTransform().LocalPosition().y, -180.0f) << "the chest drops as it opens";
}

TEST_F(ChestReward, ACardTitleCountsDownToZero) {
    Open(3);
    auto* card = chest->m_RewardCardsOnGrid[0].Get();
    card->GetObject().SetActive(true);
    card->SetTitle("+250");
    bool done = false;
    card->DecreaseCurrencyAmountTxtToZero([&] { done = true; });
    // The count to zero takes about 1 s: halfway the text has changed, and at 1.05 s it reads +0,
    // sign kept, and the callback has run.
    h->StepSeconds(0.5);
    EXPECT_NE(card->m_Text->GetText(), "+250");
    h->StepSeconds(0.55);
    EXPECT_EQ(card->m_Text->GetText(), "+0");
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace missionend_test
