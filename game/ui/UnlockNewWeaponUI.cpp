/*
 * Offers the weapon that the inventory picks for the current level, and leaves for the main menu
 * whichever way the player answers. Show looks the weapon up into _rewardWeaponData, opens the
 * panel and hands over to ProgressionComplete, which fills the texts and starts the preview; the
 * preview's ready event then starts the spin and shine. Each button may run an advertisement
 * before its outcome: equip unlocks the weapon, continue does not. Both outcomes hide the panel
 * and raise OnProgressionTweenComplete.
 */
#include "game/ui/UnlockNewWeaponUI.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformTweens.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelManager.h"
#include "game/player/WeaponPreview.h"
#include "game/progression/Currency.h"
#include "game/progression/WeaponInventory.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AudioManager.h"
#include "game/services/ButtonPlus.h"

namespace Dorvane::UI {

using Ads::AdIds;
using Ads::AdManager;
using Analytics::AnalyticsController;

void UnlockNewWeaponUI::Reflect(engine::TypeBuilder<UnlockNewWeaponUI>& t) {
    t.Field("m_Money", &UnlockNewWeaponUI::m_Money)
        .Field("m_Text", &UnlockNewWeaponUI::m_Text)
        .Field("m_FillImage", &UnlockNewWeaponUI::m_FillImage)
        .Field("m_ShineImageTweenDuration", &UnlockNewWeaponUI::m_ShineImageTweenDuration)
        .Field("m_EquipButton", &UnlockNewWeaponUI::m_EquipButton)
        .Field("m_EquipButtonTxt", &UnlockNewWeaponUI::m_EquipButtonTxt)
        .Field("m_WeaponPreview", &UnlockNewWeaponUI::m_WeaponPreview)
        .Field("m_ContinueButton", &UnlockNewWeaponUI::m_ContinueButton)
        .Field("m_ProgressDuration", &UnlockNewWeaponUI::m_ProgressDuration)
        .Field("m_HideDurationAfterProgress", &UnlockNewWeaponUI::m_HideDurationAfterProgress)
        .Field("m_WeaponInventory", &UnlockNewWeaponUI::m_WeaponInventory)
        .Field("m_CompareBarList", &UnlockNewWeaponUI::m_CompareBarList)
        .Field("m_WeaponStatsUI", &UnlockNewWeaponUI::m_WeaponStatsUI)
        .Field("m_IsTesting", &UnlockNewWeaponUI::m_IsTesting)
        .Field("m_DummyLevelNo", &UnlockNewWeaponUI::m_DummyLevelNo)
        .Field("m_WeaponNameText", &UnlockNewWeaponUI::m_WeaponNameText)
        .Field("m_WeaponLevelText", &UnlockNewWeaponUI::m_WeaponLevelText)
        .Field("m_GunHolder", &UnlockNewWeaponUI::m_GunHolder)
        .Field("m_RotateDuration", &UnlockNewWeaponUI::m_RotateDuration)
        .Field("m_ShineLight", &UnlockNewWeaponUI::m_ShineLight)
        .Field("m_ShineStartPosition", &UnlockNewWeaponUI::m_ShineStartPosition)
        .Field("m_ShineEndPosition", &UnlockNewWeaponUI::m_ShineEndPosition)
        .Field("m_ShineDuration", &UnlockNewWeaponUI::m_ShineDuration)
        .Field("m_Particle", &UnlockNewWeaponUI::m_Particle);
}

Data::WeaponData* UnlockNewWeaponUI::RewardWeapon() const { return _rewardWeaponData.Get(); }

void UnlockNewWeaponUI::Start() {
    started = true;
    if (m_EquipButton) m_EquipButton->OnClick.AddListener(Life(), [this] { OnEquipClicked(); });
    if (m_ContinueButton) m_ContinueButton->OnClick.AddListener(Life(), [this] { ContinueButtonClick(); });
    _currentLevelNumber = m_IsTesting ? m_DummyLevelNo : (LevelManager::Instance ? LevelManager::Instance->CurrentLevelNumber() : 0);
    for (const auto& bar : m_CompareBarList)
        if (bar) bar->GetTransform().SetLocalScale(engine::Vec3(0.0f));
    if (m_WeaponStatsUI) m_WeaponStatsUI->SetActive(false);
}

// Looks the weapon up afresh for each Show. A false result has already asked for the main menu, so
// the caller has nothing left to do but return.
bool UnlockNewWeaponUI::TryGetWeaponData() {
    Data::WeaponInventory* inventory = m_WeaponInventory ? m_WeaponInventory.Get() : Data::WeaponInventory::Instance;
    Data::WeaponData* weapon = nullptr;
    if (inventory) {
        inventory->GenerateList();
        inventory->TryGetCurrentUnlockWeapon(_currentLevelNumber, weapon);
    }
    _rewardWeaponData = weapon;
    if (weapon) return true;
    if (LevelManager::Instance) LevelManager::Instance->LoadMainMenu();
    return false;
}

void UnlockNewWeaponUI::Show() {
    // Show may come before the engine calls Start, and both the button listeners and the level
    // number for the lookup come from there.
    if (!started) Start();
    if (!TryGetWeaponData()) return;
    // Collapsed before the panel appears, so the buttons do not flash at full size;
    // ProgressionComplete grows them back.
    if (m_EquipButton) m_EquipButton->GetTransform().SetLocalScale(engine::Vec3(0.0f));
    if (m_ContinueButton) m_ContinueButton->GetTransform().SetLocalScale(engine::Vec3(0.0f));
    UIPanel::Show();
    ProgressionComplete();
    if (m_EquipButton) m_EquipButton->ButtonShown(AdIds::rv_gun_unlock);
    if (m_ContinueButton) m_ContinueButton->ButtonShown(AdIds::int_gun_unlock);
}

void UnlockNewWeaponUI::ProgressionComplete() {
    // Show has checked the weapon; calling this without a successful TryGetWeaponData would
    // dereference null.
    Data::WeaponData& weapon = *_rewardWeaponData;
    if (m_GunHolder) {
        // Taken before the collapse on the next line, because the showcase grows the holder back
        // to this scale.
        _gunHolderInitialScale = m_GunHolder->GetTransform().LocalScale();
        m_GunHolder->GetTransform().SetLocalScale(engine::Vec3(0.0f));
    }
    if (m_Text) m_Text->SetText(kHeadline);
    if (m_WeaponNameText) m_WeaponNameText->SetText(weapon.DisplayName);
    if (m_WeaponLevelText) m_WeaponLevelText->SetText("LEVEL " + std::to_string(weapon.LevelMinMax.x));
    if (m_WeaponPreview) {
        // One subscription however often the panel is shown, so the showcase plays once per weapon.
        weaponReady = m_WeaponPreview->WeaponReady.Subscribe([this] { WeaponShowcaseEffect(); });
        // Called after the subscription, so a weapon that is ready within this call is not missed.
        m_WeaponPreview->Preview(&weapon);
    } else {
        WeaponShowcaseEffect();  // nothing to wait for
    }
    // Counts the offer when it is shown, whatever the player then chooses.
    weapon.SetOffered(weapon.Offered() + 1);
    if (m_Text) engine::DOScale(m_Text->GetTransform(), 1.0f, 0.5f).SetEase(engine::Ease::OutSine).SetUpdate(true);
    if (m_EquipButton) engine::DOScale(m_EquipButton->GetTransform(), 1.0f, 0.3f).SetUpdate(true);
    if (m_ContinueButton) engine::DOScale(m_ContinueButton->GetTransform(), 1.0f, 0.3f).SetUpdate(true);
}

void UnlockNewWeaponUI::WeaponShowcaseEffect() {
    if (!m_GunHolder) return;
    engine::Transform& holder = m_GunHolder->GetTransform();
    holder.SetLocalScale(engine::Vec3(0.0f));
    // Two full turns back, ending at the same facing: a yaw of 30 becomes -690. FastBeyond360
    // keeps the turns, where a shortest-path rotation would see no difference and stay still.
    const engine::Vec3 spun = holder.LocalEulerAngles() - engine::Vec3(0.0f, 720.0f, 0.0f);
    engine::Sequence showcase = engine::Tweens::Sequence();
    showcase.Append(engine::DOScale(holder, _gunHolderInitialScale, 0.5f).SetEase(engine::Ease::OutQuint))
        .Join(engine::DOLocalRotate(holder, spun, m_RotateDuration, engine::RotateMode::FastBeyond360).SetEase(engine::Ease::OutSine))
        .AppendCallback([this] {
            if (m_Particle) m_Particle->Play();
        })
        .Append(engine::DOScale(holder, 1.2f, 0.3f))
        .AppendCallback([this] { Shine(); })
        .AppendInterval(1.0f)
        .Append(engine::DOScale(holder, 1.0f, 0.3f));
    showcase.SetUpdate(true).SetLink(Life());
}

void UnlockNewWeaponUI::Shine() {
    if (!m_ShineLight) return;
    m_ShineLight->SetActive(true);
    engine::Transform& light = m_ShineLight->GetTransform();
    // Put back to the start each time, because an earlier move leaves the light active at the end
    // position.
    light.SetLocalPosition(m_ShineStartPosition);
    engine::DOLocalMove(light, m_ShineEndPosition, m_ShineDuration).SetEase(engine::Ease::Linear).SetUpdate(true);
}

void UnlockNewWeaponUI::OnEquipClicked() {
    AudioManager::ButtonClick();
    // If the button is not an ad button, or no AdManager exists, the weapon is given at once.
    if (m_EquipButton && m_EquipButton->IsAdButton() && AdManager::Instance) {
        // The panel may be destroyed while the advertisement runs, so the callback holds its life
        // by value and tests it before touching this.
        AdManager::Instance->ShowRewardAd(AdIds::rv_gun_unlock, [life = Life(), this] {
            if (life.Alive()) OnEquip();
        });
        return;
    }
    OnEquip();
}

void UnlockNewWeaponUI::OnEquip() {
    Data::WeaponData* weapon = _rewardWeaponData.Get();
    if (!weapon) return;
    weapon->UnlockAsReward();
    if (LevelManager::Instance) LevelManager::Instance->LoadMainMenu();
    Hide();
    OnProgressionTweenComplete.Raise();
    if (AnalyticsController* analytics = AnalyticsController::Instance) {
        analytics->WeaponBought(weapon->UniqueName, AnalyticsController::WeaponBuyType::Ad);
        analytics->TrackReward("Free_Weapon");
    }
}

void UnlockNewWeaponUI::ContinueButtonClick() {
    if (m_ContinueButton && m_ContinueButton->IsAdButton() && AdManager::Instance) {
        AdManager::Instance->ShowInterstitialAd(AdIds::int_gun_unlock, [life = Life(), this] {
            if (life.Alive()) OnContinue();
        });
        return;
    }
    OnContinue();
}

// Leaves the weapon as it is; the offer counted in ProgressionComplete stays counted.
void UnlockNewWeaponUI::OnContinue() {
    Hide();
    OnProgressionTweenComplete.Raise();
    if (LevelManager::Instance) LevelManager::Instance->LoadMainMenu();
}

}  // namespace Dorvane::UI
