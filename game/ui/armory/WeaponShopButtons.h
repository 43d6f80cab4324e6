#pragma once
// The control an armory page shows for its selected weapon: the upgrade block for the equipped weapon
// of its class, the locked caption while the weapon is not unlocked, Equip for a free or bought weapon,
// otherwise Buy with the price. Buying with too little money opens the free-stars offer and takes
// nothing. WeaponShopItem is the price tag and the pulsing "new" tag beside each weapon cell.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace Dorvane::Data {
class WeaponData;
}
namespace Dorvane::Currencies {
class Currency;
}
namespace Dorvane::UI {
class AttachmentTabsHandler;
}

namespace Dorvane {

class WeaponPreview;
class WeaponSelectionItem;
class WeaponSelectionUI;
class WeaponUpgradeUI;

class WeaponShopButtons : public engine::Component {
    DORVANE_OBJECT(WeaponShopButtons, engine::Component)

public:
    static constexpr const char* kBoughtPlace = "Bought_Weapon";

    engine::Ref<Currencies::Currency> m_Currency;
    engine::Ref<engine::Button> m_EquipButtons;
    engine::Ref<engine::Button> m_BuyButton;
    engine::Ref<engine::Text> m_LockedText;
    engine::Ref<engine::Text> m_ShopText;
    engine::Ref<WeaponPreview> m_WeaponPreview;
    engine::Ref<WeaponUpgradeUI> m_WeaponUpgradeUI;
    engine::Ref<UI::AttachmentTabsHandler> m_AttachmentTabsHandler;

    void ShowProperVisual(WeaponSelectionUI* weaponSelectionUI, Data::WeaponData* weaponData);
    void Hide();
    void BuyWeapon();
    void EquipWeapon();
    void RefreshText();

    Data::WeaponData* Weapon() const { return _weaponData.Get(); }

    static void Reflect(engine::TypeBuilder<WeaponShopButtons>& t);

private:
    void RemoveListenerFromButtons();

    engine::Ref<Data::WeaponData> _weaponData;
    engine::Ref<WeaponSelectionUI> _weaponSelectionUI;
    engine::ListenerId _equipListener = 0;
    engine::ListenerId _buyListener = 0;
};

}  // namespace Dorvane

namespace Dorvane::UI {

class WeaponShopItem : public engine::Component {
    DORVANE_OBJECT(WeaponShopItem, engine::Component)

public:
    engine::Ref<WeaponSelectionItem> m_WeaponSelectionItem;
    engine::Ref<Currencies::Currency> m_Currency;
    engine::Ref<engine::SceneObject> m_PriceHolder;
    engine::Ref<engine::Text> m_PriceText;
    engine::Ref<engine::SceneObject> m_NewTag;

    // The weapon's bought-flag key ("<UniqueName>_buyState").
    std::string BoughtWeaponKey() const;
    void RefreshUI();
    bool NewTagPulsing() const { return _newTagTween.IsActive(); }

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<WeaponShopItem>& t);

private:
    void HideNewTag();

    engine::Tween _newTagTween;
};

}  // namespace Dorvane::UI
