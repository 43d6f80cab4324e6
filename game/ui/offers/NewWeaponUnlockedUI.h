#pragma once
// Offers to equip the weapon that the reward schedule gives for the current level, compared with the
// equipped weapon of its class; Equip may sit behind "rv_gun_unlock". A weapon the player does not own
// yet is granted before it is equipped, so the equipped weapon is always one the player has. Closing or
// equipping hides the panel, and the main menu loads once it has hidden.
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "framework/UIPanel.h"

namespace engine {
class Button;
}
namespace Dorvane {
class WeaponPreview;
class WeaponStatsUI;
}  // namespace Dorvane
namespace Dorvane::Ads {
class ButtonPlus;
}
namespace Dorvane::Data {
class WeaponData;
}

namespace Dorvane::UI {

class NewWeaponUnlockedUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(NewWeaponUnlockedUI, KorvaKit::UI::UIPanel)

public:
    engine::Ref<WeaponPreview> m_WeaponPreview;
    engine::Ref<WeaponStatsUI> m_WeaponStatsUI;
    engine::Ref<Ads::ButtonPlus> m_EquipButton;
    engine::Ref<engine::Button> m_CloseButton;

    Data::WeaponData* Weapon() const { return _newUnlockedWeaponData.Get(); }

    void Show() override;
    void Hide() override;
    void OnHideCompleted() override;
    void Initialize(Data::WeaponData* weapon);
    bool TryGetWeaponData();
    void OnEquipBtnClick();
    void Equip();
    void Close();

    static void Reflect(engine::TypeBuilder<NewWeaponUnlockedUI>& t);

    void Start() override;

private:
    engine::Ref<Data::WeaponData> _newUnlockedWeaponData;
};

}  // namespace Dorvane::UI
