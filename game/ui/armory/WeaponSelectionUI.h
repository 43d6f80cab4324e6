#pragma once
// One armory page (WeaponTabContent) and its weapon list (WeaponSelectionUI): a grid of weapon cells of
// one class beside the selected weapon's preview, stats, upgrade block, shop buttons and attachment tab
// buttons. The list decides which cell is selected (a pending reward weapon of the class, else the
// equipped weapon), which is equipped (equipped, unlocked and bought) and which is locked, and keeps the
// page's widgets on the selected weapon.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progression/WeaponTypes.h"
#include "game/ui/armory/GridScroller.h"

#include <vector>

namespace Dorvane::Data {
class WeaponData;
}
namespace Dorvane::UI {
class AttachmentTabsHandler;
class WeaponShopItem;
}  // namespace Dorvane::UI

namespace Dorvane {

class ArmoryUI;
class WeaponPreview;
class WeaponSelectionItem;
class WeaponSelectionUI;
class WeaponShopButtons;
class WeaponStatsUI;
class WeaponUpgradeUI;

class WeaponTabContent : public engine::Component {
    DORVANE_OBJECT(WeaponTabContent, engine::Component)

public:
    engine::Ref<WeaponPreview> m_WeaponPreview;
    engine::Ref<WeaponStatsUI> m_WeaponStatUI;
    engine::Ref<WeaponUpgradeUI> m_WeaponUpgradeUI;
    engine::Ref<WeaponShopButtons> m_WeaponShopButtons;
    engine::Ref<UI::AttachmentTabsHandler> m_AttachmentTabsHandler;
    Data::WeaponClass WeaponClass = Data::WeaponClass::Pistol;
    engine::Ref<Data::WeaponData> m_DefaultWeapon;

    void SetProperWeaponAsSelected();
    void SetWeapon(Data::WeaponData* weaponData);
    void SetWeaponStats(Data::WeaponData* selectedWeaponData);
    // The armory's tab opener; the flag changes nothing.
    void Show(bool animate);
    void Hide(bool animate);

    Data::WeaponData* Weapon() const { return _weaponData.Get(); }
    WeaponSelectionUI* GetWeaponSelectionUI();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<WeaponTabContent>& t);

private:
    // The previews of all pages share one stand: only the open page's weapon is shown.
    void ShowPreviewStand(bool shown);

    engine::Ref<Data::WeaponData> _weaponData;
    engine::Ref<WeaponSelectionUI> _weaponSelectionUI;
};

class WeaponSelectionUI : public engine::Component {
    DORVANE_OBJECT(WeaponSelectionUI, engine::Component)

public:
    static constexpr int kColumnCount = 2;

    UI::GridScroller m_GridScroller;
    Data::WeaponClass m_WeaponClass = Data::WeaponClass::Pistol;
    engine::Ref<WeaponShopButtons> m_WeaponShopButtons;
    engine::Ref<UI::AttachmentTabsHandler> m_AttachmentTabs;
    bool m_SelectFirstItemByDefault = true;
    std::vector<engine::Ref<WeaponSelectionItem>> WeaponSelectionItems;
    std::vector<engine::Ref<UI::WeaponShopItem>> WeaponShopItems;

    void UpdateButtonStatus();
    void ScrollToProperItem();
    // The pending reward weapon of this class (its cell becomes the selected one), else the equipped
    // weapon of the class; may be none.
    Data::WeaponData* GetSelectedWeaponData();
    void OnSelectWeapon(WeaponSelectionItem* cell);

    void Start() override;
    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<WeaponSelectionUI>& t);

private:
    void ShowProperButtonAsSelected();

    engine::Ref<ArmoryUI> _armoryUI;
    bool _bound = false;
};

}  // namespace Dorvane
