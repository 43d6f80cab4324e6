/*
 * Runs a weapon page from two sides. Enabling the page picks a weapon and SetWeapon hands it to
 * the preview, stats, upgrade block, shop buttons and attachment tabs; enabling the list redraws
 * its marks and scrolls. A click goes through OnSelectWeapon, which redraws the list and then
 * calls the page's SetWeapon. Both sides read the same outside state, the pending reward and the
 * equipped weapon in the inventory, so a change to either needs UpdateButtonStatus to show.
 */
#include "game/ui/armory/WeaponSelectionUI.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "game/player/ItemRotator.h"
#include "game/player/WeaponPreview.h"
#include "game/progression/WeaponData.h"
#include "game/progression/WeaponInventory.h"
#include "game/services/AudioManager.h"
#include "game/ui/AutoShowReward.h"
#include "game/ui/armory/ArmoryUI.h"
#include "game/ui/armory/AttachmentTabs.h"
#include "game/ui/armory/SelectionItem.h"
#include "game/ui/armory/WeaponShopButtons.h"
#include "game/ui/menu/WeaponStatsUI.h"
#include "game/ui/menu/WeaponUpgradeUI.h"

namespace Dorvane {

namespace {
// No inventory instance counts the same as nothing equipped, so callers have a single null case to
// handle.
Data::WeaponData* EquippedOf(Data::WeaponClass weaponClass) {
    const Data::WeaponInventory* inventory = Data::WeaponInventory::Instance;
    return inventory ? inventory->GetEquippedWeaponOfType(weaponClass) : nullptr;
}
}  // namespace

void WeaponTabContent::Reflect(engine::TypeBuilder<WeaponTabContent>& t) {
    t.Field("m_WeaponPreview", &WeaponTabContent::m_WeaponPreview);
    t.Field("m_WeaponStatUI", &WeaponTabContent::m_WeaponStatUI);
    t.Field("m_WeaponUpgradeUI", &WeaponTabContent::m_WeaponUpgradeUI);
    t.Field("m_WeaponShopButtons", &WeaponTabContent::m_WeaponShopButtons);
    t.Field("m_AttachmentTabsHandler", &WeaponTabContent::m_AttachmentTabsHandler);
    t.Field("WeaponClass", &WeaponTabContent::WeaponClass);
    t.Field("m_DefaultWeapon", &WeaponTabContent::m_DefaultWeapon);
}

// Looked up on the page's own object at first use and then cached. A lookup that finds nothing is
// repeated at the next call.
WeaponSelectionUI* WeaponTabContent::GetWeaponSelectionUI() {
    if (!_weaponSelectionUI) _weaponSelectionUI.Reset(GetObject().GetComponent<WeaponSelectionUI>());
    return _weaponSelectionUI.Get();
}

void WeaponTabContent::OnEnable() {
    ShowPreviewStand(true);
    SetProperWeaponAsSelected();
}

void WeaponTabContent::OnDisable() { ShowPreviewStand(false); }

void WeaponTabContent::ShowPreviewStand(bool shown) {
    WeaponPreview* preview = m_WeaponPreview.Get();
    // A preview placed under this page goes on and off with the page's own object, so just a stand
    // outside it needs switching.
    if (!preview || !preview->m_PreviewRotator || preview->GetObject().IsChildOf(GetObject())) return;
    preview->m_PreviewRotator->GetObject().SetActive(shown);
}

// The default weapon steps in when the class has neither a pending reward nor an equipped weapon.
// It may be unset too, and SetWeapon accepts null.
void WeaponTabContent::SetProperWeaponAsSelected() {
    WeaponSelectionUI* list = GetWeaponSelectionUI();
    Data::WeaponData* selected = list ? list->GetSelectedWeaponData() : nullptr;
    SetWeapon(selected ? selected : m_DefaultWeapon.Get());
}

void WeaponTabContent::SetWeapon(Data::WeaponData* weaponData) {
    // Stored ahead of the null check, so Weapon() reports none after a null call, while the
    // widgets keep what they last showed.
    _weaponData.Reset(weaponData);
    if (!weaponData) return;
    if (m_WeaponPreview) m_WeaponPreview->Preview(weaponData);
    SetWeaponStats(weaponData);
    if (m_WeaponUpgradeUI) m_WeaponUpgradeUI->Initialize(weaponData);
    if (m_WeaponShopButtons) m_WeaponShopButtons->ShowProperVisual(GetWeaponSelectionUI(), weaponData);
    if (m_AttachmentTabsHandler) m_AttachmentTabsHandler->RefreshAttachmentTabButtons(weaponData, true);
}

void WeaponTabContent::SetWeaponStats(Data::WeaponData* selected) {
    if (!selected) return;
    Data::WeaponData* equipped = EquippedOf(selected->Class);
    // With nothing equipped in the class the selection is compared with itself. A bought selection
    // then gets the upgrade block's stats, as an equipped one does; an unbought one gets the
    // comparison view.
    Data::WeaponData* current = equipped ? equipped : selected;
    if (current == selected && selected->BuyState() && m_WeaponUpgradeUI) {
        m_WeaponUpgradeUI->Initialize(current);
        m_WeaponUpgradeUI->UpdateWeaponStats();
    } else if (m_WeaponStatUI) {
        m_WeaponStatUI->ShowComparisonWithOtherWeapon(*selected);
    }
}

void WeaponTabContent::Show(bool) { GetObject().SetActive(true); }

void WeaponTabContent::Hide(bool) { GetObject().SetActive(false); }

void WeaponSelectionUI::Reflect(engine::TypeBuilder<WeaponSelectionUI>& t) {
    t.Field("m_GridScroller", &WeaponSelectionUI::m_GridScroller);
    t.Field("m_WeaponClass", &WeaponSelectionUI::m_WeaponClass);
    t.Field("m_WeaponShopButtons", &WeaponSelectionUI::m_WeaponShopButtons);
    t.Field("m_AttachmentTabs", &WeaponSelectionUI::m_AttachmentTabs);
    t.Field("m_SelectFirstItemByDefault", &WeaponSelectionUI::m_SelectFirstItemByDefault);
    t.Field("WeaponSelectionItems", &WeaponSelectionUI::WeaponSelectionItems);
    t.Field("WeaponShopItems", &WeaponSelectionUI::WeaponShopItems);
}

// This getter also changes marks. While looking for the reward's cell it deselects the cells it
// passes and stops at the match, leaving later cells untouched; ShowProperButtonAsSelected settles
// those. If no cell holds the reward, the equipped weapon is returned instead.
Data::WeaponData* WeaponSelectionUI::GetSelectedWeaponData() {
    Data::WeaponData* reward = Reward::AutoShowReward::WeaponData();
    if (reward && reward->Class == m_WeaponClass) {
        for (const auto& cell : WeaponSelectionItems) {
            if (!cell) continue;
            const bool holds = cell->WeaponData.Get() == reward;
            cell->SetSelected(holds);
            if (holds) return reward;
        }
    }
    return EquippedOf(m_WeaponClass);
}

void WeaponSelectionUI::UpdateButtonStatus() {
    Data::WeaponData* equipped = EquippedOf(m_WeaponClass);
    if (equipped && m_WeaponShopButtons) m_WeaponShopButtons->ShowProperVisual(this, GetSelectedWeaponData());
    for (const auto& cell : WeaponSelectionItems) {
        if (!cell) continue;
        Data::WeaponData* weapon = cell->WeaponData.Get();
        // A cell without weapon data counts as locked.
        const bool unlocked = weapon && weapon->Unlocked();
        cell->SetEquipped(weapon && weapon == equipped && unlocked && weapon->BuyState());
        cell->SetLocked(!unlocked);
    }
    // Has to follow the loop above: RefreshUI reads the cell's locked flag to decide whether a
    // price may show.
    for (const auto& item : WeaponShopItems)
        if (item) item->RefreshUI();
}

void WeaponSelectionUI::ShowProperButtonAsSelected() {
    Data::WeaponData* selected = GetSelectedWeaponData();
    // The test for a null selection keeps cells without a weapon from matching it and being
    // marked.
    for (const auto& cell : WeaponSelectionItems)
        if (cell) cell->SetSelected(selected && cell->WeaponData.Get() == selected);
}

void WeaponSelectionUI::ScrollToProperItem() {
    Data::WeaponData* selected = GetSelectedWeaponData();
    if (!selected) return;
    // If no cell holds the weapon, -1 is passed on, and -1 / 2 truncates to row 0, so the list
    // goes to its top. Index 5 would give row 2.
    int index = -1;
    for (std::size_t i = 0; i < WeaponSelectionItems.size(); ++i)
        if (WeaponSelectionItems[i] && WeaponSelectionItems[i]->WeaponData.Get() == selected) {
            index = static_cast<int>(i);
            break;
        }
    m_GridScroller.ScrollToVerticalItem(index, kColumnCount);
}

void WeaponSelectionUI::OnSelectWeapon(WeaponSelectionItem* cell) {
    if (!cell) return;
    // Dropped before the redraw, because GetSelectedWeaponData, which UpdateButtonStatus calls,
    // prefers a pending reward to the equipped weapon.
    Reward::AutoShowReward::SetReward(nullptr);
    for (const auto& other : WeaponSelectionItems)
        if (other) other->SetSelected(false);
    if (ArmoryUI* armory = _armoryUI.Get()) armory->StartDownloadingWeaponBundleIfNeeded();
    UpdateButtonStatus();
    cell->SetSelected(true);
    Data::WeaponData* weapon = cell->WeaponData.Get();
    if (auto* page = GetComponentInParent<WeaponTabContent>(true)) page->SetWeapon(weapon);
    // UpdateButtonStatus has just pointed these buttons at the class's equipped weapon, if there
    // is one, so they must be turned to the clicked weapon afterwards.
    if (m_WeaponShopButtons && weapon) m_WeaponShopButtons->ShowProperVisual(this, weapon);
    if (m_AttachmentTabs && weapon) m_AttachmentTabs->RefreshAttachmentTabButtons(weapon, true);
}

void WeaponSelectionUI::Start() {
    // Set before the loop, since the default selection below already runs OnSelectWeapon, which
    // uses it.
    _armoryUI.Reset(GetComponentInParent<ArmoryUI>(true));
    // Bound once for the list's life: a second binding would play the sound and select twice.
    if (_bound) return;
    _bound = true;
    for (const auto& cellRef : WeaponSelectionItems) {
        WeaponSelectionItem* cell = cellRef.Get();
        if (!cell || !cell->Button) continue;
        engine::Ref<WeaponSelectionItem> target(cell);
        cell->Button->OnClick.AddListener(Life(), [this, target] {
            AudioManager::ButtonClick();
            OnSelectWeapon(target.Get());
        });
        // Takes the same path as a click, without the sound, so it drops a pending reward as well.
        // Clearing the flag limits it to the first cell that has a button.
        if (m_SelectFirstItemByDefault) {
            OnSelectWeapon(cell);
            m_SelectFirstItemByDefault = false;
        }
    }
}

void WeaponSelectionUI::OnEnable() {
    UpdateButtonStatus();
    ShowProperButtonAsSelected();
    ScrollToProperItem();
}

}  // namespace Dorvane
