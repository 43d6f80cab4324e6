/*
 * Runs a pop-up that offers health packs for a rewarded ad but stores none itself: adding them is
 * left to the callback given to ShowUI. A claim leads to OnReward, which marks the reward as
 * pending and schedules the sound and then EndReward, which runs the callback. OnDisable also
 * calls EndReward while the reward is pending, so the flag ties the two paths together.
 */
#include "game/ui/offers/HealthPackPopupUI.h"

#include "engine/base/StaticReset.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/AdManager.h"
#include "game/services/AudioManager.h"
#include "game/services/ButtonPlus.h"

namespace Dorvane::UI {
namespace {

HealthPackPopupUI*& Current() {
    static HealthPackPopupUI* instance = nullptr;
    static const engine::StaticResetRegistration reset{"Dorvane.HealthPackPopupUI", [] { instance = nullptr; }};
    return instance;
}

}  // namespace

void HealthPackPopupUI::Reflect(engine::TypeBuilder<HealthPackPopupUI>& t) {
    t.Field("m_HideDelay", &HealthPackPopupUI::m_HideDelay)
        .Field("m_NumberOfPackText", &HealthPackPopupUI::m_NumberOfPackText)
        .Field("m_HealthParticle", &HealthPackPopupUI::m_HealthParticle)
        .Field("m_ClaimRvBtn", &HealthPackPopupUI::m_ClaimRvBtn)
        .Field("m_NoThanksBtn", &HealthPackPopupUI::m_NoThanksBtn)
        .Field("m_CollectionSFX", &HealthPackPopupUI::m_CollectionSFX);
}

HealthPackPopupUI* HealthPackPopupUI::Instance() { return Current(); }

// The callback is kept until the next opening replaces it; closing without a claim leaves it
// unrun.
void HealthPackPopupUI::ShowUI(std::function<void()> onRewardEnd) {
    HealthPackPopupUI* popup = Current();
    if (!popup) return;
    popup->OnRewardEnd = std::move(onRewardEnd);
    popup->Show();
}

void HealthPackPopupUI::Awake() {
    UIPanel::Awake();
    Current() = this;
    if (m_NoThanksBtn) m_NoThanksBtn->OnClick.AddListener(Life(), [this] { OnCloseBtnClick(); });
    if (m_ClaimRvBtn) m_ClaimRvBtn->OnClick.AddListener(Life(), [this] { OnClaimBtnClick(); });
    // This number feeds only the label. HealthPackUI's callback adds its own kPacksPerOffer, also
    // 3, so the two have to change together.
    _numberOfHealthPack = 3;
}

void HealthPackPopupUI::OnDisable() {
    // The flag is false before a claim and after EndReward, so an ordinary close grants nothing.
    if (rewardPending) EndReward();
}

void HealthPackPopupUI::OnDestroy() {
    if (Current() == this) Current() = nullptr;
}

void HealthPackPopupUI::Show() {
    UIPanel::Show();
    if (m_NumberOfPackText) m_NumberOfPackText->SetText("+" + std::to_string(_numberOfHealthPack));
    if (m_ClaimRvBtn) {
        m_ClaimRvBtn->ButtonShown(Ads::AdIds::rv_health_pack);
        m_ClaimRvBtn->ChangeInteractable(true);
    }
}

void HealthPackPopupUI::OnCloseBtnClick() {
    AudioManager::ButtonClick();
    Hide();
}

void HealthPackPopupUI::OnClaimBtnClick() {
    AudioManager::ButtonClick();
    if (m_ClaimRvBtn && m_ClaimRvBtn->IsAdButton() && Ads::AdManager::Instance) {
        m_ClaimRvBtn->LockButtonFor(m_HideDelay + 1.0f);
        Ads::AdManager::Instance->ShowRewardAd(Ads::AdIds::rv_health_pack, [life = Life(), this] {
            if (life.Alive()) OnReward();
        });
        return;
    }
    OnReward();
}

void HealthPackPopupUI::EndReward() {
    // Cleared before the callback and before the Hide that follows, so a disable caused by either
    // finds nothing pending and does not grant again.
    rewardPending = false;
    if (OnRewardEnd) OnRewardEnd();
}

void HealthPackPopupUI::OnReward() {
    // Set before the delays start, because from here on the panel may be disabled with the reward
    // still owed.
    rewardPending = true;
    if (m_HealthParticle) m_HealthParticle->Play();
    engine::Tweens::DelayedCall(m_HideDelay * 0.75f, [this] {
        if (!m_CollectionSFX.empty()) AudioManager::Play(m_CollectionSFX, 1.0f);
    }, true).SetLink(Life());
    engine::Tweens::DelayedCall(m_HideDelay, [this] {
        EndReward();
        Hide();
    }, true).SetLink(Life());
}

}  // namespace Dorvane::UI
