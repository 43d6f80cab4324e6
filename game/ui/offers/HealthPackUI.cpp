/*
 * Drives one button that works in two kinds of scene, with the saved pack count as the shared
 * state. Start tells the main menu from a mission, subscribes to the mission's events and shows
 * the button. A press opens the offer pop-up in the menu; in a mission it uses a pack or, with
 * none left, asks for an ad. Both rewards end in GrantHealthPack, which saves the new count and,
 * in a mission, goes on to ConsumeHealthPack. RefreshUI redraws from the saved count, so a change
 * has to be saved before it is called.
 */
#include "game/ui/offers/HealthPackUI.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformTweens.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerLink.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AudioManager.h"
#include "game/services/ButtonPlus.h"
#include "game/ui/menu/ButtonShineEffect.h"
#include "game/ui/offers/HealthPackPopupUI.h"

#include <algorithm>

namespace Dorvane::UI {

using Ads::AdCategory;
using Ads::AdIds;
using Analytics::AnalyticsController;
using engine::PlayerPrefs;

void HealthPackUI::Reflect(engine::TypeBuilder<HealthPackUI>& t) {
    t.Field("m_HealthPackBtn", &HealthPackUI::m_HealthPackBtn)
        .Field("m_HealthCountText", &HealthPackUI::m_HealthCountText)
        .Field("m_ShineEffect", &HealthPackUI::m_ShineEffect)
        .Field("m_PopScaleMultiplier", &HealthPackUI::m_PopScaleMultiplier)
        .Field("m_ConsumeSound", &HealthPackUI::m_ConsumeSound)
        .Field("m_PackCollectSound", &HealthPackUI::m_PackCollectSound);
}

// The default counts as real stock: with nothing saved, using one pack writes 2 and a grant in the
// menu writes 6.
int HealthPackUI::StoredPackCount() { return PlayerPrefs::GetInt(kHealthPackCountKey, kDefaultPackCount); }

void HealthPackUI::Start() {
    const LevelManager* levels = LevelManager::Instance;
    // Returning before the listener and the subscriptions keeps a later mission event from showing
    // the button again in the first mission.
    if (!levels || levels->CurrentLevelNumber() <= 1) {
        Hide();
        return;
    }
    if (m_HealthPackBtn) m_HealthPackBtn->OnClick.AddListener(Life(), [this] { OnHealthPackClick(); });
    LevelController* mission = LevelController::Instance();
    // A scene without a LevelController counts as the main menu. The flag decides what a press
    // does and whether a grant is used at once.
    _isInMainMenu = mission == nullptr;
    if (mission) {
        if (IPlayerHealth* health = PlayerLink::Find<IPlayerHealth>(GetWorld()))
            damageTaken = health->DamageReceivedEvent().Subscribe([this](int, int) { OnDamageTaken(); });
        missionEvents += mission->OnMissionCompleted.Subscribe([this] { Hide(); });
        missionEvents += mission->OnMissionFailed.Subscribe([this] { Hide(); });
        missionEvents += mission->OnMissionRevived.Subscribe([this] { Show(); });
    }
    Show();
}

void HealthPackUI::Show() {
    RefreshUI();
    UIPanel::Show();
}

void HealthPackUI::RefreshUI() {
    // A press's one-second guard holds even when the press itself refreshes the button.
    if (!unblock.IsActive()) _inputBlocked = false;
    // Each refresh ends the low-health shine, and OnDamageTaken does not start it a second time.
    if (m_ShineEffect) m_ShineEffect->Stop(true);
    _currentPackCount = StoredPackCount();
    if (m_HealthCountText) m_HealthCountText->SetText(_currentPackCount > 0 ? std::to_string(_currentPackCount) : std::string());
    if (!m_HealthPackBtn) return;
    if (_currentPackCount > 0) {
        // With packs in stock a press costs no ad, so the button drops its ad category; only an
        // empty stock makes it an ad button and reports the placement as shown.
        m_HealthPackBtn->ChangeCategory(AdCategory::None);
    } else {
        m_HealthPackBtn->ChangeCategory(AdCategory::RewardAd);
        m_HealthPackBtn->ButtonShown(AdIds::rv_health_pack);
    }
}

void HealthPackUI::OnDamageTaken() {
    const IPlayerHealth* health = PlayerLink::Find<IPlayerHealth>(GetWorld());
    // A maximum of zero would make the division below meaningless.
    if (!health || health->GetMaxHealth() <= 0) return;
    const float share = static_cast<float>(health->GetCurrentHealth()) / static_cast<float>(health->GetMaxHealth());
    // With 100 maximum health, 40 left gives 0.4 and passes, while 41 returns here and keeps the
    // subscription for the next hit.
    if (share > kLowHealth) return;
    damageTaken.Reset();  // once per mission scene
    PlayPopAnimation(2);
    if (m_ShineEffect) m_ShineEffect->Play();
}

void HealthPackUI::PlayPopAnimation(int count) {
    if (!m_HealthPackBtn) return;
    engine::SceneObject* parent = m_HealthPackBtn->GetObject().Parent();
    // Scaling the parent moves whatever sits beside the button along with it; without a parent the
    // button scales alone.
    engine::Transform& target = parent ? parent->GetTransform() : m_HealthPackBtn->GetTransform();
    engine::DOPunchScale(target, engine::Vec3(1.0f) * m_PopScaleMultiplier, 0.3f, 10, 1.0f)
        .SetEase(engine::Ease::OutSine)
        .SetLoops(count)
        .SetTarget(this)
        .SetUpdate(true);
}

void HealthPackUI::OnHealthPackClick() {
    if (_inputBlocked) return;
    _inputBlocked = true;
    unblock.Kill();
    unblock = engine::Tweens::DelayedCall(kPressDebounce, [this] { _inputBlocked = false; }, true).SetLink(Life());

    if (_isInMainMenu) {
        // Opening the offer adds nothing yet. The pop-up runs this callback when its reward ends,
        // which can be while the scene is closing.
        HealthPackPopupUI::ShowUI([life = Life(), this] {
            // The button may have gone with the scene; the packs are stored all the same.
            if (life.Alive()) GrantHealthPack();
            else PlayerPrefs::SetInt(kHealthPackCountKey, StoredPackCount() + kPacksPerOffer);
        });
        return;
    }
    // Read again from storage, because ConsumeHealthPack subtracts from this field and saves the
    // result.
    _currentPackCount = StoredPackCount();
    if (_currentPackCount > 0) {
        ConsumeHealthPack();
        return;
    }
    if (!Ads::AdManager::Instance) return;
    Ads::AdManager::Instance->ShowRewardAd(
        AdIds::rv_health_pack,
        [life = Life(), this] {
            if (life.Alive()) GrantHealthPack();
        },
        [life = Life(), this] {
            // Grants nothing; it only redraws the button from the saved count.
            if (life.Alive()) RefreshUI();
        });
}

void HealthPackUI::ConsumeHealthPack() {
    _currentPackCount = std::max(0, _currentPackCount - 1);
    PlayerPrefs::SetInt(kHealthPackCountKey, _currentPackCount);
    if (IPlayerHealthRefill* health = PlayerLink::Find<IPlayerHealthRefill>(GetWorld())) health->RestoreHealth();
    RefreshUI();
    PlayPopAnimation(1);
    if (!m_ConsumeSound.empty()) AudioManager::Play(m_ConsumeSound, 1.0f);
    if (AnalyticsController* analytics = AnalyticsController::Instance) analytics->TrackHealthPackUse();
}

void HealthPackUI::GrantHealthPack() {
    // In a mission an empty stock becomes 3 here and 2 after ConsumeHealthPack below; in the menu
    // a stock of 2 becomes 5 and stays there.
    _currentPackCount = StoredPackCount() + kPacksPerOffer;
    PlayerPrefs::SetInt(kHealthPackCountKey, _currentPackCount);
    RefreshUI();
    PlayPopAnimation(1);
    if (!m_PackCollectSound.empty()) AudioManager::Play(m_PackCollectSound, 1.0f);
    if (!_isInMainMenu) ConsumeHealthPack();
    if (AnalyticsController* analytics = AnalyticsController::Instance) analytics->TrackHealthPackPurchase();
}

}  // namespace Dorvane::UI
