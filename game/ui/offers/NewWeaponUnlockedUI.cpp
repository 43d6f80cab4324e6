/*
 * Shows the weapon scheduled for the current level and lets the player equip it, directly or after
 * a rewarded ad. Show looks the weapon up first and fills the preview and the comparison from it.
 * Equip and Close both go through Hide, and the main menu is loaded from OnHideCompleted, so
 * neither loads it itself.
 */
#include "game/ui/offers/NewWeaponUnlockedUI.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/flow/LevelManager.h"
#include "game/player/WeaponPreview.h"
#include "game/progression/WeaponData.h"
#include "game/progression/WeaponInventory.h"
#include "game/services/AdManager.h"
#include "game/services/AudioManager.h"
#include "game/services/ButtonPlus.h"
#include "game/ui/menu/WeaponStatsUI.h"

namespace Dorvane::UI {

using Ads::AdIds;

void NewWeaponUnlockedUI::Reflect(engine::TypeBuilder<NewWeaponUnlockedUI>& t) {
    t.Field("m_WeaponPreview", &NewWeaponUnlockedUI::m_WeaponPreview)
        .Field("m_WeaponStatsUI", &NewWeaponUnlockedUI::m_WeaponStatsUI)
        .Field("m_EquipButton", &NewWeaponUnlockedUI::m_EquipButton)
        .Field("m_CloseButton", &NewWeaponUnlockedUI::m_CloseButton);
}

void NewWeaponUnlockedUI::Start() {
    if (m_EquipButton) m_EquipButton->OnClick.AddListener(Life(), [this] { OnEquipBtnClick(); });
    if (m_CloseButton) m_CloseButton->OnClick.AddListener(Life(), [this] { Close(); });
}

// Show looks the weapon up again and overwrites what is set here.
void NewWeaponUnlockedUI::Initialize(Data::WeaponData* weapon) { _newUnlockedWeaponData = weapon; }

bool NewWeaponUnlockedUI::TryGetWeaponData() {
    Data::WeaponData* weapon = nullptr;
    const bool scheduled = Data::WeaponInventory::Instance && LevelManager::Instance &&
                           Data::WeaponInventory::Instance->TryGetCurrentUnlockWeapon(LevelManager::Instance->CurrentLevelNumber(), weapon);
    // Stored even when the lookup fails, so a weapon from an earlier call does not linger.
    _newUnlockedWeaponData = weapon;
    // A schedule whose weapons are all bought has nothing to show either.
    return scheduled && weapon != nullptr;
}

void NewWeaponUnlockedUI::Show() {
    if (!TryGetWeaponData()) {
        // The panel was never shown, so no hide will complete to load the menu; it has to be
        // loaded here.
        if (LevelManager::Instance) LevelManager::Instance->LoadMainMenu();
        return;
    }
    UIPanel::Show();
    if (m_WeaponPreview) {
        m_WeaponPreview->GetObject().SetActive(true);
        m_WeaponPreview->Preview(_newUnlockedWeaponData.Get());
    }
    // The dereference relies on TryGetWeaponData having returned true, which rules out a null
    // weapon.
    if (m_WeaponStatsUI) m_WeaponStatsUI->ShowComparisonWithOtherWeapon(*_newUnlockedWeaponData);
    if (m_EquipButton) m_EquipButton->ButtonShown(AdIds::rv_gun_unlock);
}

void NewWeaponUnlockedUI::OnEquipBtnClick() {
    AudioManager::ButtonClick();
    if (!m_EquipButton || !m_EquipButton->IsAdButton() || !Ads::AdManager::Instance) {
        Equip();
        return;
    }
    Ads::AdManager::Instance->ShowRewardAd(AdIds::rv_gun_unlock, [life = Life(), this] {
        if (life.Alive()) Equip();
    });
}

void NewWeaponUnlockedUI::Equip() {
    Data::WeaponData* weapon = _newUnlockedWeaponData.Get();
    if (weapon && Data::WeaponInventory::Instance) {
        // Granting comes before equipping, and a weapon already bought skips the grant.
        if (!weapon->BuyState()) weapon->UnlockAsReward();
        Data::WeaponInventory::Instance->EquipWeapon(weapon);
    }
    // Reached without a weapon or an inventory too, so the player still gets back to the menu.
    Hide();
}

void NewWeaponUnlockedUI::Close() {
    AudioManager::ButtonClick();
    Hide();
}

void NewWeaponUnlockedUI::Hide() {
    UIPanel::Hide();
    // The preview object is switched separately from the panel, matching the SetActive(true) in
    // Show.
    if (m_WeaponPreview) m_WeaponPreview->GetObject().SetActive(false);
}

void NewWeaponUnlockedUI::OnHideCompleted() {
    UIPanel::OnHideCompleted();
    if (LevelManager::Instance) LevelManager::Instance->LoadMainMenu();
}

}  // namespace Dorvane::UI
