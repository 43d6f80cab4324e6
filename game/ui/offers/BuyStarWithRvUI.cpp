/*
 * Runs a pop-up that trades a rewarded ad for stars. ShowUI reaches the live panel through a
 * static pointer that Awake sets and OnDestroy clears, and stores the opener's callback in it. A
 * claim passes through the ad service to OnReward, which credits the wallet at once, works out the
 * next offer and schedules the sound, the callback and the hiding. Without an ad button or an ad
 * service the claim goes straight to OnReward.
 */
#include "game/ui/offers/BuyStarWithRvUI.h"

#include "engine/base/StaticReset.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/AdManager.h"
#include "game/services/AudioManager.h"
#include "game/services/ButtonPlus.h"

#include <algorithm>

namespace Dorvane::UI {
namespace {

// Returned by reference so that Awake and OnDestroy can assign it. The registered reset sets it to
// null, since a function static otherwise lives as long as the process.
BuyStarWithRvUI*& Current() {
    static BuyStarWithRvUI* instance = nullptr;
    static const engine::StaticResetRegistration reset{"Dorvane.BuyStarWithRvUI", [] { instance = nullptr; }};
    return instance;
}

}  // namespace

void BuyStarWithRvUI::Reflect(engine::TypeBuilder<BuyStarWithRvUI>& t) {
    t.Field("m_HideDelay", &BuyStarWithRvUI::m_HideDelay)
        .Field("m_NumberOfStarsText", &BuyStarWithRvUI::m_NumberOfStarsText)
        .Field("m_StarParticle", &BuyStarWithRvUI::m_StarParticle)
        .Field("m_NumberOfStars", &BuyStarWithRvUI::m_NumberOfStars)
        .Field("m_CurrencyToChange", &BuyStarWithRvUI::m_CurrencyToChange)
        .Field("m_ClaimRvBtn", &BuyStarWithRvUI::m_ClaimRvBtn)
        .Field("m_NoThanksBtn", &BuyStarWithRvUI::m_NoThanksBtn)
        .Field("m_CollectionSFX", &BuyStarWithRvUI::m_CollectionSFX);
}

BuyStarWithRvUI* BuyStarWithRvUI::Instance() { return Current(); }

// Without a live panel the callback is dropped unrun; otherwise it replaces the one from the
// previous opening.
void BuyStarWithRvUI::ShowUI(std::function<void()> onRewardEnd) {
    BuyStarWithRvUI* popup = Current();
    if (!popup) return;
    popup->OnRewardEnd = std::move(onRewardEnd);
    popup->Show();
}

void BuyStarWithRvUI::Awake() {
    UIPanel::Awake();
    Current() = this;
    if (m_NoThanksBtn) m_NoThanksBtn->OnClick.AddListener(Life(), [this] {
        AudioManager::ButtonClick();
        Hide();
    });
    if (m_ClaimRvBtn) m_ClaimRvBtn->OnClick.AddListener(Life(), [this] { OnClaimBtnClick(); });
}

void BuyStarWithRvUI::OnDestroy() {
    // Another panel may have registered itself since, and its pointer must survive this one's end.
    if (Current() == this) Current() = nullptr;
}

void BuyStarWithRvUI::Show() {
    UIPanel::Show();
    if (m_NumberOfStarsText) m_NumberOfStarsText->SetText("x" + std::to_string(m_NumberOfStars));
    if (m_ClaimRvBtn) {
        m_ClaimRvBtn->ButtonShown(Ads::AdIds::rv_free_stars);
        m_ClaimRvBtn->ChangeInteractable(true);
    }
}

void BuyStarWithRvUI::OnClaimBtnClick() {
    AudioManager::ButtonClick();
    if (m_ClaimRvBtn && m_ClaimRvBtn->IsAdButton() && Ads::AdManager::Instance) {
        m_ClaimRvBtn->LockButtonFor(m_HideDelay + 1.0f);
        // The wallet is a data asset that outlives the panel: the stars of a watched ad are credited
        // even when the panel is gone by the time the network answers.
        engine::Ref<Currencies::Currency> wallet = m_CurrencyToChange;
        // Copied like the wallet, because members must not be read through this once life has
        // ended.
        const int stars = m_NumberOfStars;
        Ads::AdManager::Instance->ShowRewardAd(Ads::AdIds::rv_free_stars, [life = Life(), this, wallet, stars] {
            if (life.Alive()) {
                OnReward();
            } else if (wallet) {
                wallet->AddToAccount(stars, Currencies::Currency::FlowType::RewardedAd, "buy_star_with_rv_ui", true);
            }
        });
        return;
    }
    OnReward();
}

void BuyStarWithRvUI::OnReward() {
    // Credited and saved now; the labels count when the collection sound plays.
    if (Currencies::Currency* wallet = m_CurrencyToChange.Get())
        wallet->AddToAccount(m_NumberOfStars, Currencies::Currency::FlowType::RewardedAd, "buy_star_with_rv_ui", false);
    // Changed after the credit, so this grant pays the number on the label: 15 leads to 12, then 9
    // is raised to 10, and 10 stays. The label follows at the next Show.
    m_NumberOfStars = std::max(std::min(m_NumberOfStars - kOfferStep, kHighestOffer), kLowestOffer);
    if (m_StarParticle) m_StarParticle->Play();
    engine::Ref<Currencies::Currency> walletRef = m_CurrencyToChange;
    // With the default delay this runs at 1.5 seconds, half a second before the callback and Hide.
    // It moves no stars, as the credit above is already made.
    engine::Tweens::DelayedCall(m_HideDelay * 0.75f, [this, walletRef] {
        if (!m_CollectionSFX.empty()) AudioManager::Play(m_CollectionSFX, 1.0f);
        if (walletRef) walletRef->Refresh();
    }, true).SetLink(Life());
    engine::Tweens::DelayedCall(m_HideDelay, [this] {
        if (OnRewardEnd) OnRewardEnd();
        Hide();
    }, true).SetLink(Life());
}

}  // namespace Dorvane::UI
