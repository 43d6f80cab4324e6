/*
 * Keeps a running total for one currency and lets the display chase it. AddReward and
 * MultiplyReward change _totalReward and restart the count-up, which moves _shownAmount towards
 * it; SecureReward pays part of the total into the wallet early and touches no display.
 * CollectReward closes the account: it sets _isCollected, after which those three calls do
 * nothing, credits what is still owed and counts the text down to zero. The amounts are settled in
 * plain code, and the tweens only present them.
 */
#include "game/ui/RewardPanel.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformTweens.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/HelperText.h"
#include "game/progression/RewardData.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AudioManager.h"

#include <algorithm>

namespace Dorvane {

using Currencies::Currency;

namespace {
constexpr float kTextPop = 1.2f;
constexpr float kTextPopDuration = 0.1f;
constexpr float kCollapseDuration = 0.25f;
}  // namespace

void RewardPanel::Reflect(engine::TypeBuilder<RewardPanel>& t) {
    t.Field("m_ShowDuration", &RewardPanel::m_ShowDuration)
        .Field("m_ShowEase", &RewardPanel::m_ShowEase)
        .Field("m_RectTransform", &RewardPanel::m_RectTransform)
        .Field("m_RewardText", &RewardPanel::m_RewardText)
        .Field("m_RewardCollectionParticle", &RewardPanel::m_RewardCollectionParticle)
        .Field("m_ExtraCollectionParticle", &RewardPanel::m_ExtraCollectionParticle)
        .Field("m_ShowExactCountInParticle", &RewardPanel::m_ShowExactCountInParticle)
        .Field("m_RewardIncreaseDuration", &RewardPanel::m_RewardIncreaseDuration)
        .Field("m_CollectionDuration", &RewardPanel::m_CollectionDuration)
        .Field("m_Currency", &RewardPanel::m_Currency)
        .Field("m_MockMoneyCurrencyAmount", &RewardPanel::m_MockMoneyCurrencyAmount)
        .Field("m_AddCurrencyToAccountDelay", &RewardPanel::m_AddCurrencyToAccountDelay)
        .Field("m_RewardDelay", &RewardPanel::m_RewardDelay)
        .Field("m_CollectSFX", &RewardPanel::m_CollectSFX);
}

bool RewardPanel::ValidateRect() const { return m_RectTransform && &m_RectTransform->GetObject() == &GetObject(); }

// Keeps the exact amount beside the shortened text, because the next count starts from
// _shownAmount and could not recover it from the text.
void RewardPanel::SetShown(int amount) {
    _shownAmount = amount;
    if (m_RewardText) m_RewardText->SetText("+" + KorvaKit::Utilities::Helper::CovertValueToK(amount));
}

// Resets what is shown but not the total or _isCollected, so showing a collected panel again does
// not open it for new rewards.
engine::Tween RewardPanel::Show() {
    GetObject().SetActive(true);
    SetShown(0);
    engine::Transform& panel = m_RectTransform ? m_RectTransform->GetTransform() : GetTransform();
    panel.SetLocalScale(engine::Vec3(0.0f));
    return engine::DOScale(panel, 1.0f, m_ShowDuration).SetEase(m_ShowEase).SetUpdate(true);
}

void RewardPanel::AddReward(int amount) {
    if (_isCollected) return;
    _totalReward += amount;
    AnimateReward();
}

void RewardPanel::SecureReward(int amount) {
    if (_isCollected || amount <= 0) return;
    Currency* wallet = m_Currency.Get();
    if (!wallet) {
        engine::log::Error("{}: RewardPanel has no m_Currency; {} cannot be secured", GetObject().Name(), amount);
        return;
    }
    // Sums the value AddToAccount returns rather than the amount asked for; the collection
    // subtracts this sum from the total.
    _securedReward += wallet->AddToAccount(amount, Currency::FlowType::LevelCompleted, "Level_Completed", false);
}

void RewardPanel::MultiplyReward(float multiplier) {
    if (_isCollected) return;
    // Double holds every int exactly, where float loses single units above 16,777,216.
    _totalReward = Reward::RoundRewardAmount(static_cast<double>(_totalReward) * static_cast<double>(multiplier));
    _isMultiplied = true;
    AnimateReward();
}

void RewardPanel::AnimateReward() {
    if (_totalReward == 0) return;
    // A new change replaces a running count-up. With 50 of 100 shown when 40 more arrives, the
    // text goes on from 50 to 140.
    _rewardAnimateTween.Kill();
    _rewardDelayCall.Kill();
    // This wait follows the time scale, while the count it starts uses real time.
    _rewardDelayCall = engine::Tweens::DelayedCall(m_RewardDelay, [this] {
        if (!m_RewardText) return;
        engine::Transform& text = m_RewardText->GetTransform();
        engine::DOScale(text, kTextPop, kTextPopDuration).SetUpdate(true);
        const int from = _shownAmount;
        const int to = _totalReward;
        _rewardAnimateTween = engine::Tweens::To<float>([this] { return static_cast<float>(_shownAmount); },
                                                        [this](float v) { SetShown(static_cast<int>(v)); }, static_cast<float>(to),
                                                        m_RewardIncreaseDuration)
                                  .SetUpdate(true)
                                  .SetLink(Life())
                                  .OnStart([this, from] { SetShown(from); })
                                  .OnComplete([this, to] {
                                      // Writes the exact integer, since the float steps are cut
                                      // down (37.9 shows as 37) and cannot hold every large total.
                                      SetShown(to);
                                      if (m_RewardText) engine::DOScale(m_RewardText->GetTransform(), 1.0f, kTextPopDuration).SetUpdate(true);
                                  });
    }).SetLink(Life());
}

float RewardPanel::CollectReward() {
    // A zero total returns before the flag is set, so a reward added afterwards can still be
    // collected.
    if (_totalReward == 0 || _isCollected) return 0.0f;
    // Set before the credit, so a second call cannot pay again.
    _isCollected = true;
    _rewardDelayCall.Kill();
    _rewardAnimateTween.Kill();

    // The credit comes first and is saved at once; everything after it only shows it. What was secured
    // ahead is in the wallet already.
    const int owed = std::max(0, _totalReward - _securedReward);
    // With 100 secured and the total tripled to 300, owed is 200; a total below the secured sum
    // gives 0, and nothing is taken back.
    if (Currency* wallet = m_Currency.Get()) {
        if (owed > 0) wallet->AddToAccount(owed, Currency::FlowType::LevelCompleted, "Level_Completed", false);
        engine::Ref<Currency> walletRef = m_Currency;
        // Holds its own wallet reference and nothing of the panel. If the panel goes first the
        // call is dropped, which costs a label refresh and no currency.
        engine::Tweens::DelayedCall(m_AddCurrencyToAccountDelay, [walletRef] {
            if (walletRef) walletRef->Refresh();
        }, true).SetLink(Life());
    } else {
        engine::log::Error("{}: RewardPanel has no m_Currency; {} is not credited", GetObject().Name(), _totalReward);
    }
    if (auto* analytics = Analytics::AnalyticsController::Instance)
        analytics->TrackReward(_isMultiplied ? "Level_Complete_Ad" : "Level_Complete");

    if (engine::ParticleSystem* particles = m_RewardCollectionParticle.Get()) {
        if (m_ShowExactCountInParticle) particles->SetBurstCount(_totalReward);
        if (m_Currency) particles->SetTextureId(m_Currency->Icon);
        particles->Play();
    }
    if (!m_CollectSFX.empty()) AudioManager::Play(m_CollectSFX, 1.0f);
    if (_isMultiplied)
        if (engine::ParticleSystem* extra = m_ExtraCollectionParticle.Get()) extra->Play();

    const int from = _shownAmount;
    _rewardAnimateTween = engine::Tweens::To<float>([this] { return static_cast<float>(_shownAmount); },
                                                    [this](float v) { SetShown(static_cast<int>(v)); }, 0.0f, m_CollectionDuration)
                              .SetUpdate(true)
                              .SetLink(Life())
                              .OnStart([this, from] { SetShown(from); })
                              .OnComplete([this] {
                                  SetShown(0);
                                  if (m_RewardText) m_RewardText->GetObject().SetActive(false);
                                  engine::Transform& panel = m_RectTransform ? m_RectTransform->GetTransform() : GetTransform();
                                  engine::DOScale(panel, 0.0f, kCollapseDuration).SetUpdate(true);
                              });
    // Leaves out the collapse and the wallet labels: with the default times 1 s is returned, the
    // panel is gone at 1.25 s and the labels count at 2 s.
    return m_CollectionDuration;
}

}  // namespace Dorvane
