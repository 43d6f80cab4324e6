// The mission-complete counters and the chest claim: amounts multiplied half to even, the wallet credited
// exactly once at the start of the collection whatever happens to the scene, and the wallet labels
// counting only once the effects arrive.
#include "RewardScreensFixture.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/ChestClaim.h"
#include "game/progression/Currency.h"
#include "game/progression/CurrencyLabelUI.h"
#include "game/progression/RewardCardBase.h"
#include "game/progression/WeaponData.h"
#include "game/ui/AutoShowReward.h"
#include "game/ui/RewardPanel.h"

namespace rewards_test {
namespace {

using Dorvane::RewardPanel;
using Dorvane::Currencies::Currency;
using Dorvane::Currencies::CurrencyLabelUI;

// A chest card whose countdown takes one second of real time.
class CountdownCard : public Dorvane::UI::RewardCardBase {
    DORVANE_OBJECT(CountdownCard, Dorvane::UI::RewardCardBase)

public:
    // The card's own transform is handed out, which is why the claim test can read the shrinking
    // from the card's local scale.
    engine::Transform* Holder() override { return &GetTransform(); }
    void PlayParticle(Currency*) override { ++particles; }
    void DecreaseCurrencyAmountTxtToZero(std::function<void()> onComplete) override {
        // Runs on real time, so a changed time scale does not stretch the second. The link to the
        // card's life drops the call if the card is destroyed first, so onComplete cannot fire for
        // a card that is gone.
        engine::Tweens::DelayedCall(1.0f, std::move(onComplete), true).SetLink(Life());
    }
    // Both flights share one counter, so a test sees how many icons were sent but not to which
    // target.
    void SendDuplicateRewardCardToGunIcon() override { ++flights; }
    void SendDuplicateRewardCardToCharacterIcon() override { ++flights; }
    int particles = 0;
    int flights = 0;
};

class RewardPanels : public RewardScreens {
protected:
    // Initialize comes before the wallet is handed out, so tests can read CurrencyInAccount from
    // the start. Store keys do not always match the id: "Cash" saves under Cash_save_data, but
    // "Stars" under Star_save_data.
    Currency& Wallet(const std::string& id) {
        Currency& wallet = Asset<Currency>(id);
        wallet.Initialize();
        return wallet;
    }
    CurrencyLabelUI& Label(Currency& wallet) {
        engine::SceneObject& object = h->GetWorld().CreateObject("Label_" + wallet.Label);
        auto* text = h->GetWorld().CreateObject("Text", &object).AddComponent<engine::Text>();
        auto* label = object.AddComponent<CurrencyLabelUI>();
        label->m_CurrencyWallet = &wallet;
        label->m_CurrencyText = text;
        label->OnEnable();  // it was enabled before its wallet was set
        return *label;
    }
    // Wires just the amount text and the wallet. Each call makes a new panel, so totals and the
    // collected state do not carry over from one to the next, even for the same wallet.
    RewardPanel& Panel(Currency& wallet) {
        engine::SceneObject& object = h->GetWorld().CreateObject("Panel_" + wallet.Label);
        auto* panel = object.AddComponent<RewardPanel>();
        panel->m_RewardText = h->GetWorld().CreateObject("Amount", &object).AddComponent<engine::Text>();
        panel->m_Currency = &wallet;
        return *panel;
    }
    static std::string Shown(const CurrencyLabelUI& label) { return label.m_CurrencyText->GetText(); }
};

TEST_F(RewardPanels, MultipliedTotalsRoundHalfToEven) {
    Currency& cash = Wallet("Cash");
    struct Case {
        int total;
        float multiplier;
        int expected;
    };
    // 25 x 1.5 is 37.5 and goes up to the even 38, while 15 x 1.5 is 22.5 and goes down to the
    // even 22; plain rounding half up would give 23. The last case keeps its total of 7, yet the
    // panel still has to count as multiplied.
    for (const Case& c : {Case{25, 1.5f, 38}, Case{15, 1.5f, 22}, Case{40, 2.0f, 80}, Case{7, 1.0f, 7}}) {
        RewardPanel& panel = Panel(cash);
        panel.AddReward(c.total);
        panel.MultiplyReward(c.multiplier);
        EXPECT_EQ(panel.TotalReward(), c.expected) << c.total << " x " << c.multiplier;
        EXPECT_TRUE(panel.IsMultiplied());
    }
    RewardPanel& empty = Panel(cash);
    EXPECT_EQ(empty.CollectReward(), 0.0f) << "nothing to collect";
    h->StepSeconds(3.0);
    // The earlier panels were multiplied but not collected, so a missing key also shows that
    // adding and multiplying leave the store alone.
    EXPECT_FALSE(Store().HasKey("Cash_save_data"));
}

TEST_F(RewardPanels, TheCountUpReachesTheTotal) {
    RewardPanel& panel = Panel(Wallet("Stars"));
    panel.Show();
    // Both amounts are added after Show, the second with no frame in between, so the count-up has
    // to end at their sum, 20 + 5 = 25, and not at the first amount.
    panel.AddReward(20);
    panel.AddReward(5);
    h->StepSeconds(1.5);
    EXPECT_EQ(panel.ShownAmount(), 25);
    EXPECT_EQ(panel.m_RewardText->GetText(), "+25");
}

TEST_F(RewardPanels, TheWalletIsCreditedOnceAtCollectionEvenWhenTheSceneGoesAtOnce) {
    WithAnalytics();
    Currency& cash = Wallet("Cash");
    // Taken before the collection, so the expected 100 x 1.5 = 150 is checked as a difference and
    // does not depend on the starting amount.
    const int before = cash.CurrencyInAccount;
    RewardPanel& panel = Panel(cash);
    panel.AddReward(100);
    panel.MultiplyReward(1.5f);

    h->GetTime().SetTimeScale(0.0f);  // whatever slow motion or a pause left behind
    EXPECT_EQ(panel.CollectReward(), panel.m_CollectionDuration);
    // No frame has been stepped since CollectReward, so the credit cannot hang on a tween or a
    // delay. That is what lets it survive the scene going away below.
    EXPECT_EQ(Store().GetInt("Cash_save_data"), before + 150) << "saved the moment the collection starts";
    EXPECT_EQ(panel.CollectReward(), 0.0f) << "a second collection credits nothing";
    panel.AddReward(10);
    EXPECT_EQ(panel.TotalReward(), 150) << "a collected panel takes no more";

    // The main menu loads straight away: every tween stops and the panel's scene goes.
    engine::Tweens::KillAll();
    h->GetWorld().DestroyImmediate(panel.GetObject());
    // Gives any leftover delayed work time to run: a second credit would show up in the two
    // amounts checked next.
    h->StepSeconds(3.0);
    EXPECT_EQ(Store().GetInt("Cash_save_data"), before + 150);
    EXPECT_EQ(cash.CurrencyInAccount, before + 150);
    EXPECT_TRUE(Reported("Reward:Level_Complete_Ad:Level_0")) << ::testing::PrintToString(DesignEvents());
}

TEST_F(RewardPanels, TheLabelsCountWhenTheParticlesArrive) {
    Currency& cash = Wallet("Cash");
    CurrencyLabelUI& label = Label(cash);
    h->Step();
    EXPECT_EQ(Shown(label), "500");
    RewardPanel& panel = Panel(cash);
    panel.AddReward(40);
    panel.CollectReward();
    // The account already holds 500 + 40 = 540 while the label still reads 500: the label trails
    // the wallet and must not be used as the balance.
    EXPECT_EQ(cash.CurrencyInAccount, 540);
    // 1.9 s is still inside the label's wait; by 2.9 s in total it must have finished counting.
    h->StepSeconds(1.9);
    EXPECT_EQ(Shown(label), "500") << "the label waits m_AddCurrencyToAccountDelay";
    h->StepSeconds(1.0);
    EXPECT_EQ(Shown(label), "540");
    EXPECT_EQ(label.CurrentAmount(), 540);
}

TEST_F(RewardPanels, ALabelsBackgroundFollowsItsTextOutsideAFiveUnitDeadBand) {
    Currency& cash = Wallet("Cash");
    CurrencyLabelUI& label = Label(cash);
    auto* container = label.GetObject().AddComponent<engine::RectTransform>();
    label.m_LabelContainer = container;
    h->Step();
    // The width the label aims for: its text plus a fixed offset. The cases set the container a
    // little below it.
    const float needed = label.m_CurrencyText->PreferredWidth() + label.m_WidthOffset;
    struct Case {
        float narrower;
        bool resizes;
    };
    // 3 units short lies inside the dead band of 5, so the width stays; 6 units short lies
    // outside, so it jumps to the full needed width. The height of 50 must survive both.
    for (const Case& c : {Case{3.0f, false}, Case{6.0f, true}}) {
        container->SetSizeDelta({needed - c.narrower, 50.0f});
        label.UpdateContainerSize(false);
        EXPECT_FLOAT_EQ(container->SizeDelta().x, c.resizes ? needed : needed - c.narrower) << c.narrower << " units narrower";
        EXPECT_FLOAT_EQ(container->SizeDelta().y, 50.0f);
    }
    cash.SetCurrencyAmount(12500, false);
    label.SetCurrencyTextPrefix("$");
    // Read without stepping a frame, so setting the prefix has to refresh the text by itself.
    EXPECT_EQ(Shown(label), "$12500") << "the plain number at once, no shortening";
}

TEST_F(RewardPanels, AClaimGrantsEverythingBeforeAnyEffect) {
    Currency& cash = Wallet("Cash");
    Currency& stars = Wallet("Stars");
    CurrencyLabelUI& cashLabel = Label(cash);
    CurrencyLabelUI& starLabel = Label(stars);
    auto& weapon = Asset<Dorvane::Data::WeaponData>("Pistol_Kestrel");
    std::vector<engine::Ref<Dorvane::UI::RewardCardBase>> cards;
    // Cards pair with rewards by position: 0 is cash, 1 is stars and 2 is the weapon. The checks
    // at the end of the test rely on that order.
    for (int i = 0; i < 3; ++i) cards.emplace_back(h->GetWorld().CreateObject("Card").AddComponent<CountdownCard>());
    h->Step();
    const std::string starsBefore = Shown(starLabel);

    using namespace Dorvane::Reward;
    ChestClaim::Claim({std::make_shared<CurrencyReward>(&cash, 250), std::make_shared<CurrencyReward>(&stars, 12),
                       std::make_shared<WeaponUnlockReward>(&weapon)},
                      cards, 1.5f);
    // 500 + 250 = 750, read before any frame is stepped. Every grant of the claim must be stored
    // by the time Claim returns, so leaving during the effects loses nothing.
    EXPECT_EQ(Store().GetInt("Cash_save_data"), 750);
    EXPECT_EQ(Store().GetInt("Star_save_data"), stars.StartingAmount + 12);
    EXPECT_EQ(Store().GetInt("Pistol_Kestrel_buyState"), 1);
    EXPECT_EQ(Store().GetInt("Pistol_Kestrel_unlocked"), 1);
    EXPECT_EQ(AutoShowReward::WeaponData(), &weapon) << "pending for the main menu";
    EXPECT_EQ(Shown(cashLabel), "500") << "the labels lag behind the store";
    EXPECT_EQ(Shown(starLabel), starsBefore);

    // Each countdown takes 1 s and the cards take turns, so at 1.6 s just the first has ended and
    // only the cash label may have moved. The further 3 s let the star and weapon cards finish.
    h->StepSeconds(1.6);  // the cash card's countdown has ended, the star card's has not
    EXPECT_EQ(Shown(cashLabel), "750");
    EXPECT_EQ(Shown(starLabel), starsBefore);
    h->StepSeconds(3.0);
    EXPECT_EQ(Shown(starLabel), std::to_string(stars.StartingAmount + 12));
    // The weapon card sends exactly one icon. It has no currency label to update, so this count is
    // how its effect is seen.
    EXPECT_EQ(dynamic_cast<CountdownCard*>(cards[2].Get())->flights, 1);
    EXPECT_FLOAT_EQ(cards[0]->GetTransform().LocalScale().x, 0.0f) << "the cash card shrank away";
}

}  // namespace
}  // namespace rewards_test
