/*
 * Runs the offer of a level's special weapon on one panel, from the first check at mission start
 * to the weapon in the player's hands. Start decides whether there is an offer and InitUI wires
 * the buttons; the first input-block change then disables input and schedules Show. From the
 * pop-up, Equip and Skip lead to EquipWeapon or straight to Hide, which gives the controls back.
 * _isTaken is the state they share: once it is set, another EquipWeapon returns at once, and Hide
 * closes the panel instead of bringing in the heads-up button.
 */
#include "game/ui/offers/SpecialWeaponUI.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformTweens.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerLink.h"
#include "game/player/WeaponPreview.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/progression/IEquippedWeaponHolder.h"
#include "game/progression/WeaponData.h"
#include "game/progression/WeaponInventory.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AudioManager.h"
#include "game/services/ButtonPlus.h"

namespace Dorvane::UI {

using Ads::AdIds;
using Tessaly::Brackwell::CharacterBehaviour;

namespace {
constexpr float kRevealDuration = 0.3f;
constexpr float kBreathScale = 1.08f;
constexpr float kBreathDuration = 0.6f;

// Scale zero, unlike SetActive(false), keeps the object active, so a later DOScale is enough to
// bring it back. Null is accepted because the panel's references may be unset.
void Collapse(engine::SceneObject* object) {
    if (object) object->GetTransform().SetLocalScale(engine::Vec3(0.0f));
}
}  // namespace

void SpecialWeaponUI::Reflect(engine::TypeBuilder<SpecialWeaponUI>& t) {
    t.Field("m_Popup", &SpecialWeaponUI::m_Popup)
        .Field("m_HudEquipButton", &SpecialWeaponUI::m_HudEquipButton)
        .Field("m_HudButtonImage", &SpecialWeaponUI::m_HudButtonImage)
        .Field("m_EquipButton", &SpecialWeaponUI::m_EquipButton)
        .Field("m_Headline", &SpecialWeaponUI::m_Headline)
        .Field("m_WeaponPreview", &SpecialWeaponUI::m_WeaponPreview)
        .Field("m_SpecialParticle", &SpecialWeaponUI::m_SpecialParticle)
        .Field("m_SkipButton", &SpecialWeaponUI::m_SkipButton)
        .Field("m_SkipButtonDelay", &SpecialWeaponUI::m_SkipButtonDelay);
}

void SpecialWeaponUI::Start() {
    if (m_HudEquipButton) Collapse(&m_HudEquipButton->GetObject());
    const LevelManager* levels = LevelManager::Instance;
    _currentLevelData = levels ? levels->GetCurrentLevelData() : nullptr;
    // Both early returns leave _isInitialized false and the buttons without listeners; the
    // heads-up button keeps the zero scale given above.
    if (!_currentLevelData || !_currentLevelData->HasSpecialWeapon()) return;
    _specialWeaponData = _currentLevelData->SpecialWeaponData;
    const Data::WeaponClass selected = Data::WeaponInventory::GetSelectedWeaponClass();
    if (Data::WeaponInventory::Instance && Data::WeaponInventory::Instance->GetEquippedWeaponOfType(selected) == _specialWeaponData.Get())
        return;  // already in the player's hands
    if (LevelController* mission = LevelController::Instance())
        levelComplete = mission->OnMissionCompleted.Subscribe([this] { OnLevelComplete(); });
    InitUI();
}

void SpecialWeaponUI::InitUI() {
    if (engine::SceneObject* player = PlayerLink::FindPlayerObject(GetWorld())) {
        _playerUICollection = player->FindChild(kPlayerUICollectionName);
        _playerCharacter = player->GetComponentInChildren<CharacterBehaviour>();
    }
    if (m_HudButtonImage && _specialWeaponData) m_HudButtonImage->SetSprite(_specialWeaponData->m_WeaponSprite);
    // Set even when no player was found: from here on Hide treats a skipped offer as one to keep
    // on the heads-up button.
    _isInitialized = true;
    if (m_EquipButton) m_EquipButton->OnClick.AddListener(Life(), [this] { OnEquipClick(); });
    if (m_HudEquipButton) m_HudEquipButton->OnClick.AddListener(Life(), [this] { OnEquipClick(); });
    if (m_SkipButton) m_SkipButton->OnClick.AddListener(Life(), [this] { OnSkipClick(); });
    if (IPlayerInput* input = PlayerLink::Find<IPlayerInput>(GetWorld()))
        inputBlockChanged = input->InputBlockChangedEvent().Subscribe([this](bool) { OnInputBlockChanged(); });
}

void SpecialWeaponUI::OnInputBlockChanged() {
    inputBlockChanged.Reset();  // only the first change of the mission
    // Input stays off through the delay and the pop-up until Hide turns it on again. With the
    // subscription already dropped, a change caused by this call cannot schedule a second Show.
    if (IPlayerInput* input = PlayerLink::Find<IPlayerInput>(GetWorld())) input->SetInputEnabled(false);
    engine::Tweens::DelayedCall(SHOW_DELAY, [this] { Show(); }).SetLink(Life());
}

void SpecialWeaponUI::Show() {
    if (m_EquipButton) Collapse(&m_EquipButton->GetObject());
    if (m_SkipButton) Collapse(&m_SkipButton->GetObject());
    if (m_WeaponPreview) Collapse(&m_WeaponPreview->GetObject());
    Collapse(m_Headline.Get());
    // The breathing loop keeps writing the button's scale, so it has to stop before the collapse
    // below or it would grow the button again.
    StopBreathing();
    if (m_HudEquipButton) Collapse(&m_HudEquipButton->GetObject());
    if (m_Popup) m_Popup->SetActive(true);
    if (_playerUICollection) _playerUICollection->SetActive(false);
    UIPanel::Show();
    if (m_WeaponPreview) m_WeaponPreview->Preview(_specialWeaponData.Get());

    // With the default delay of 2 s, headline, preview and Equip grow together until 0.3 s, Skip
    // starts at 2.3 s and is full at 2.6 s, and only then does the particle play.
    engine::Sequence reveal = engine::Tweens::Sequence();
    if (m_Headline) reveal.Append(engine::DOScale(m_Headline->GetTransform(), 1.0f, kRevealDuration));
    if (m_WeaponPreview) reveal.Join(engine::DOScale(m_WeaponPreview->GetTransform(), 1.0f, kRevealDuration));
    if (m_EquipButton) reveal.Join(engine::DOScale(m_EquipButton->GetTransform(), 1.0f, kRevealDuration));
    reveal.AppendInterval(m_SkipButtonDelay);
    if (m_SkipButton) reveal.Append(engine::DOScale(m_SkipButton->GetTransform(), 1.0f, kRevealDuration));
    reveal.OnComplete([this] {
        if (m_SpecialParticle) m_SpecialParticle->Play();
    });
    reveal.SetUpdate(true).SetLink(Life());
    if (m_EquipButton) m_EquipButton->ButtonShown(AdIds::rv_bonus_weapon);
}

void SpecialWeaponUI::OnEquipClick() {
    AudioManager::ButtonClick();
    // The heads-up button asks the same way as the pop-up's Equip.
    if (m_EquipButton && m_EquipButton->IsAdButton() && Ads::AdManager::Instance) {
        // The reward may arrive after the panel is gone, so the life token is copied into the
        // callback and checked before the panel is touched.
        Ads::AdManager::Instance->ShowRewardAd(AdIds::rv_bonus_weapon, [life = Life(), this] {
            if (life.Alive()) EquipWeapon();
        });
        return;
    }
    EquipWeapon();
}

void SpecialWeaponUI::EquipWeapon() {
    if (_isTaken) return;
    // Set before Hide, which reads it to choose between closing the panel and leaving the heads-up
    // button. It also keeps a second click or reward from equipping and boosting twice.
    _isTaken = true;
    if (CharacterBehaviour* character = _playerCharacter.Get())
        if (auto* inventory = character->GetInventory()) inventory->Equip(inventory->GetIndexOf(_specialWeaponData.Get()));
    engine::Tweens::DelayedCall(kBoostDelay, [this] { ApplyBoost(); }).SetLink(Life());
    Hide();
    if (auto* analytics = Analytics::AnalyticsController::Instance) analytics->TrackReward("SpecialWeapon");
}

void SpecialWeaponUI::ApplyBoost() {
    Data::WeaponData* weapon = _specialWeaponData.Get();
    if (!weapon) return;
    const float multiplier = LevelManager::Instance ? LevelManager::Instance->GetEnemyHealthMultiplierRelativeToFirstWorld() : 1.0f;
    // The weapon's own tier with its attachments, not the displayed level step.
    const int damage = weapon->GetCurrentLevelUpgrades().Stats.Damage;
    if (auto* holder = PlayerLink::Find<IEquippedWeaponHolder>(GetWorld()))
        holder->SetEquippedWeaponDamage(static_cast<int>(multiplier * static_cast<float>(damage)));
    auto* health = PlayerLink::Find<IPlayerHealth>(GetWorld());
    auto* refill = PlayerLink::Find<IPlayerHealthRefill>(GetWorld());
    // Based on the health at this moment, not on a maximum: 100 gives 150, and 75 gives 112
    // because the cast drops the fraction. The damage above is cut the same way.
    if (health && refill) refill->SetMaxHealth(static_cast<int>(static_cast<float>(health->GetCurrentHealth()) * HEALTH_BOOST));
}

void SpecialWeaponUI::OnSkipClick() {
    AudioManager::ButtonClick();
    // Only the presence of the key counts, not its value. Without it the weapon is equipped
    // straight away, with no advertisement asked for.
    if (engine::PlayerPrefs::HasKey(LevelManager::kSpecialWeaponCheatKey)) Hide();
    else EquipWeapon();
}

void SpecialWeaponUI::Hide() {
    if (IPlayerInput* input = PlayerLink::Find<IPlayerInput>(GetWorld())) input->SetInputEnabled(true);
    if (_playerUICollection) _playerUICollection->SetActive(true);
    if (m_Popup) m_Popup->SetActive(false);
    if (!_isInitialized || _isTaken) {
        UIPanel::Hide();
        return;
    }
    // The offer was declined: the base panel is not hidden, and the button grows from zero and
    // starts breathing once it is full size.
    if (m_HudEquipButton) {
        engine::DOScale(m_HudEquipButton->GetTransform(), 1.0f, kRevealDuration).SetUpdate(true).OnComplete([this] { StartBreathing(); });
    }
}

void SpecialWeaponUI::StartBreathing() {
    if (!m_HudEquipButton) return;
    engine::Transform& button = m_HudEquipButton->GetTransform();
    // Ends a tween still running on this transform, so that two do not write its scale at once.
    // The loop then swings between the current scale, 1 after Hide's grow-in, and 1.08, taking 1.2
    // s there and back.
    engine::Tweens::Kill(&button);
    engine::DOScale(button, kBreathScale, kBreathDuration).SetLoops(-1, engine::LoopType::Yoyo).SetUpdate(true);
}

void SpecialWeaponUI::StopBreathing() {
    if (m_HudEquipButton) engine::Tweens::Kill(&m_HudEquipButton->GetTransform());
}

void SpecialWeaponUI::OnLevelComplete() {
    // Deactivated rather than collapsed, because a running breathing loop would overwrite a zero
    // scale.
    if (m_HudEquipButton) m_HudEquipButton->GetObject().SetActive(false);
    levelComplete.Reset();
}

}  // namespace Dorvane::UI
