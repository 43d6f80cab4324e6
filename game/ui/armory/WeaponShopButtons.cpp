/*
 * Chooses one control for the selected weapon and carries out its purchase and equipping.
 * ShowProperVisual resets the buttons and binds a listener to the one it shows. Buying pays,
 * records the weapon as bought and goes on into EquipWeapon, which updates the inventory and then
 * the list; the list calls ShowProperVisual again, and that swaps the button for the upgrade
 * block. The same list refresh redraws the WeaponShopItem tags, which take their state from the
 * cell's locked flag and the weapon's own flags.
 */
#include "game/ui/armory/WeaponShopButtons.h"

#include "engine/core/RefCodec.h"
#include "engine/core/TransformTweens.h"
#include "game/player/WeaponPreview.h"
#include "game/progression/Currency.h"
#include "game/progression/WeaponData.h"
#include "game/progression/WeaponInventory.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AudioManager.h"
#include "game/ui/armory/AttachmentTabs.h"
#include "game/ui/armory/SelectionItem.h"
#include "game/ui/armory/WeaponSelectionUI.h"
#include "game/ui/menu/WeaponUpgradeUI.h"
#include "game/ui/offers/BuyStarWithRvUI.h"

#include <string>

namespace Dorvane {

namespace {
void SetShown(engine::Component* component, bool shown) {
    if (component) component->GetObject().SetActive(shown);
}
}  // namespace

void WeaponShopButtons::Reflect(engine::TypeBuilder<WeaponShopButtons>& t) {
    t.Field("m_Currency", &WeaponShopButtons::m_Currency);
    t.Field("m_EquipButtons", &WeaponShopButtons::m_EquipButtons);
    t.Field("m_BuyButton", &WeaponShopButtons::m_BuyButton);
    t.Field("m_LockedText", &WeaponShopButtons::m_LockedText);
    t.Field("m_ShopText", &WeaponShopButtons::m_ShopText);
    t.Field("m_WeaponPreview", &WeaponShopButtons::m_WeaponPreview);
    t.Field("m_WeaponUpgradeUI", &WeaponShopButtons::m_WeaponUpgradeUI);
    t.Field("m_AttachmentTabsHandler", &WeaponShopButtons::m_AttachmentTabsHandler);
}

void WeaponShopButtons::Hide() {
    SetShown(m_EquipButtons.Get(), false);
    SetShown(m_BuyButton.Get(), false);
    SetShown(m_WeaponUpgradeUI.Get(), false);
    SetShown(m_LockedText.Get(), false);
}

void WeaponShopButtons::RemoveListenerFromButtons() {
    // An id of 0 means nothing is bound, so repeated calls are harmless.
    if (m_EquipButtons && _equipListener) m_EquipButtons->OnClick.RemoveListener(_equipListener);
    if (m_BuyButton && _buyListener) m_BuyButton->OnClick.RemoveListener(_buyListener);
    _equipListener = 0;
    _buyListener = 0;
}

// Starts from a clean slate: everything hidden and both listeners gone, so repeated refreshes
// never stack two purchases on one click. A null weapon stops there with no control shown.
void WeaponShopButtons::ShowProperVisual(WeaponSelectionUI* weaponSelectionUI, Data::WeaponData* weaponData) {
    Hide();
    RemoveListenerFromButtons();
    _weaponData.Reset(weaponData);
    _weaponSelectionUI.Reset(weaponSelectionUI);
    if (!weaponData) return;
    const Data::WeaponInventory* inventory = Data::WeaponInventory::Instance;
    const bool isEquipped = inventory && inventory->GetEquippedWeaponOfType(weaponData->Class) == weaponData;
    SetShown(m_WeaponUpgradeUI.Get(), isEquipped);
    // Checked ahead of the lock and the price, so an equipped weapon gets the upgrade block
    // whatever those say.
    if (isEquipped) return;
    if (!weaponData->Unlocked()) {
        SetShown(m_LockedText.Get(), true);
        return;
    }
    // An unlocked weapon priced 0 gets Equip, as does one priced 500 and already bought; priced
    // 500 and not bought, it falls through to Buy.
    if (weaponData->Price <= 0 || weaponData->BuyState()) {
        SetShown(m_EquipButtons.Get(), true);
        if (m_EquipButtons) _equipListener = m_EquipButtons->OnClick.AddListener(Life(), [this] { EquipWeapon(); });
        return;
    }
    RefreshText();
    SetShown(m_BuyButton.Get(), true);
    if (m_BuyButton) _buyListener = m_BuyButton->OnClick.AddListener(Life(), [this] { BuyWeapon(); });
}

void WeaponShopButtons::RefreshText() {
    Data::WeaponData* weapon = _weaponData.Get();
    if (weapon && m_ShopText) m_ShopText->SetText(std::to_string(weapon->Price) + "<sprite=1></size>");
}

void WeaponShopButtons::BuyWeapon() {
    Data::WeaponData* weapon = _weaponData.Get();
    Currencies::Currency* wallet = m_Currency.Get();
    if (!weapon || !wallet) return;
    // A balance equal to the price is enough: 500 buys a weapon at 500, 499 opens the offer.
    if (wallet->CurrencyInAccount < weapon->Price) {
        AudioManager::ButtonClick();
        // The offer may call back later, so the callback holds a Ref and tests it before touching
        // the text.
        engine::Ref<WeaponShopButtons> self(this);
        UI::BuyStarWithRvUI::ShowUI([self] {
            if (self) self->RefreshText();
        });
        return;
    }
    Hide();
    if (!wallet->DeductFromAccount(weapon->Price, Currencies::Currency::FlowType::PurchasedSomething, kBoughtPlace)) return;
    // Set after the payment has gone through and before EquipWeapon, whose list refresh marks a
    // cell as equipped if its weapon reads as bought.
    weapon->SetBuyState(true);
    EquipWeapon();
    if (m_WeaponPreview) m_WeaponPreview->ShowUpgradeEffects();
    if (m_AttachmentTabsHandler) {
        // Uses the local pointer, because the refresh inside EquipWeapon runs ShowProperVisual
        // again and may have replaced _weaponData.
        m_AttachmentTabsHandler->RefreshAttachmentTabButtons(weapon, true);
        m_AttachmentTabsHandler->RefreshAttachmentTabs();
    }
    if (auto* analytics = Analytics::AnalyticsController::Instance)
        analytics->WeaponBought(weapon->UniqueName, Analytics::AnalyticsController::WeaponBuyType::Currency);
}

void WeaponShopButtons::EquipWeapon() {
    Data::WeaponData* weapon = _weaponData.Get();
    AudioManager::ButtonClick();
    if (!weapon) return;
    // Cleared before the list refresh, so the weapon's "new" tag goes away in the same pass.
    weapon->SetNewUnlocked(false);
    if (Data::WeaponInventory* inventory = Data::WeaponInventory::Instance) inventory->EquipWeapon(weapon);
    // Comes after the inventory change, since the list asks the inventory which weapon is
    // equipped.
    if (WeaponSelectionUI* list = _weaponSelectionUI.Get()) list->UpdateButtonStatus();
    if (m_WeaponUpgradeUI) m_WeaponUpgradeUI->UpdateWeaponStats();
}

}  // namespace Dorvane

namespace Dorvane::UI {

void WeaponShopItem::Reflect(engine::TypeBuilder<WeaponShopItem>& t) {
    t.Field("m_WeaponSelectionItem", &WeaponShopItem::m_WeaponSelectionItem);
    t.Field("m_Currency", &WeaponShopItem::m_Currency);
    t.Field("m_PriceHolder", &WeaponShopItem::m_PriceHolder);
    t.Field("m_PriceText", &WeaponShopItem::m_PriceText);
    t.Field("m_NewTag", &WeaponShopItem::m_NewTag);
}

// Empty when the item has no cell or the cell has no weapon.
std::string WeaponShopItem::BoughtWeaponKey() const {
    const Data::WeaponData* weapon = m_WeaponSelectionItem ? m_WeaponSelectionItem->WeaponData.Get() : nullptr;
    return weapon ? weapon->BuySaveKey() : std::string();
}

void WeaponShopItem::OnEnable() { RefreshUI(); }

void WeaponShopItem::HideNewTag() {
    // The pulse loops without end, so it has to be killed here; hiding the tag does not stop it.
    _newTagTween.Kill();
    if (m_NewTag) m_NewTag->SetActive(false);
}

// The tag is hidden first, so the early return for a locked or empty cell leaves neither tag nor
// price. The cell's lock must be up to date before this runs.
void WeaponShopItem::RefreshUI() {
    HideNewTag();
    WeaponSelectionItem* cell = m_WeaponSelectionItem.Get();
    Data::WeaponData* weapon = cell ? cell->WeaponData.Get() : nullptr;
    if (!cell || cell->Locked() || !weapon) {
        if (m_PriceHolder) m_PriceHolder->SetActive(false);
        return;
    }
    // Read through the weapon's own flag: its first read stores the authored initial state, so a weapon
    // owned from the start never shows a price.
    const bool forSale = weapon->Price > 0 && !weapon->BuyState();
    if (m_PriceHolder) m_PriceHolder->SetActive(forSale);
    if (forSale && m_PriceText) m_PriceText->SetText(std::to_string(weapon->Price) + "<sprite=1>");
    if (weapon->NewUnlocked() && m_NewTag) {
        _newTagTween.Kill();
        m_NewTag->SetActive(true);
        engine::Transform& tag = m_NewTag->GetTransform();
        // A pulse killed midway can leave the tag enlarged; resetting to 1 keeps the next one from
        // building on that size.
        tag.SetLocalScale(engine::Vec3(1.0f));
        _newTagTween = engine::DOPunchScale(tag, engine::Vec3(0.1f), 1.0f, 1, 1.0f)
                           .SetEase(engine::Ease::OutSine)
                           .SetLoops(-1, engine::LoopType::Restart);
    }
}

}  // namespace Dorvane::UI
