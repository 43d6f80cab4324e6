#pragma once
// Below the mission card, the 3D models of the weapons the selected mission lets the player take: one
// centred when the mission allows one class, otherwise the equipped pistol and the equipped rifle. Each
// button carries the weapon's upgrade block, a selected mark and, for the mission's own class, a
// recommended mark. Only a tap stores the class ("selected_weapon_class") and reports it; setting a
// button up refreshes its marks silently.
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIPanel.h"
#include "game/progression/WeaponData.h"

#include <vector>

namespace Dorvane {

struct LevelData;
class WeaponUpgradeAlertUI;
class WeaponUpgradeUI;

class MainMenuWeaponSelectionButton : public engine::Component {
    DORVANE_OBJECT(MainMenuWeaponSelectionButton, engine::Component)

public:
    static constexpr int kPreviewLayer = 5;
    static constexpr const char* kSelectedWeaponClassKey = "selected_weapon_class";

    engine::Ref<MainMenuWeaponSelectionButton> m_OtherWeaponSelectionButton;
    engine::Ref<engine::RectTransform> m_Rect;
    engine::Ref<engine::SceneObject> m_WeaponParent;
    engine::Ref<WeaponUpgradeUI> m_WeaponUpgradeUI;
    engine::Ref<engine::Button> SelectButton;
    engine::Ref<engine::SceneObject> m_SelectedState;
    engine::Ref<engine::SceneObject> m_RecommendedState;
    engine::Ref<engine::ParticleSystem> m_UpgradeParticleSystem;
    std::vector<engine::Ref<WeaponUpgradeUI>> m_AllWeaponUpgrades;

    void Init(Data::WeaponData* weaponData, const LevelData* levelData);
    // The marks from the stored class, without a sound, a store or a report.
    void RefreshSelection();
    // The player's tap: stores the class and reports it.
    void SelectWeapon();
    void DeselectWeapon();
    void PlayUpdateEffect();
    void ApplyUpgrades();
    void RefreshAllWindows();

    Data::WeaponData* Weapon() const { return _weaponData.Get(); }
    engine::SceneObject* Model() const { return _currentWeapon.Get(); }
    bool Selected() const { return _selected; }
    bool Recommended() const { return _isRecommended; }

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<MainMenuWeaponSelectionButton>& t);

private:
    void ShowSelected();
    void ReleaseModel();

    engine::Ref<Data::WeaponData> _weaponData;
    engine::Ref<engine::SceneObject> _currentWeapon;
    bool _selected = false;
    bool _isRecommended = false;
    const LevelData* _levelData = nullptr;
    engine::Ref<WeaponUpgradeAlertUI> _weaponUpgradeAlertUI;
};

class MainMenuWeaponSelectorUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(MainMenuWeaponSelectorUI, KorvaKit::UI::UIPanel)

public:
    engine::Ref<MainMenuWeaponSelectionButton> m_WeaponSelectionButton1;
    engine::Ref<MainMenuWeaponSelectionButton> m_WeaponSelectionButton2;

    // Nothing before the first enable.
    void Initialize();

    void Awake() override;
    void OnEnable() override;
    void Show() override;
    void OnHideCompleted() override;

    static void Reflect(engine::TypeBuilder<MainMenuWeaponSelectorUI>& t);

private:
    engine::Vec2 _weaponSelection1InitialPosition{0.0f, 0.0f};
    bool _isReadyForInitializing = false;
};

}  // namespace Dorvane
