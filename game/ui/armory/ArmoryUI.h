#pragma once
// The armory panel of the main menu: one tab per weapon class, each a tab button with its page, the
// analytics of opening and closing the class tabs, and the on-demand download of the weapon models.
// ArmoryOpenButtonsUI is the row of class buttons on the mission screen: a tap slides them away, hides
// the level selection and opens the armory on that class.
#include "engine/assets/AssetReference.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/UIPanel.h"
#include "game/progression/WeaponTypes.h"
#include "game/ui/ArmoryLinks.h"

#include <optional>
#include <vector>

namespace Dorvane {

class BottomBarItem;
class BottomBarUI;
class LevelSelectionUI;
class WeaponTab;
class WeaponTabContent;

class ArmoryUI : public KorvaKit::UI::UIPanel, public Reward::IArmoryTabs {
    DORVANE_OBJECT(ArmoryUI, KorvaKit::UI::UIPanel)

public:
    struct TabOpener {
        engine::Ref<Dorvane::WeaponTab> WeaponTab;
        engine::Ref<Dorvane::WeaponTabContent> WeaponTabContent;

        static void Reflect(engine::TypeBuilder<TabOpener>& t);
    };

    std::vector<TabOpener> m_WeaponTabs;
    // The content label of the downloadable weapon models.
    engine::AssetReference m_WeaponJobKey;

    void Show(Data::WeaponClass weaponClass);
    void Show() override;
    void OnShowCompleted() override;
    void Hide() override;
    void OpenTab(Data::WeaponClass weaponClass) override;
    void StartDownloadingWeaponBundleIfNeeded();
    void SetCurrentClass(Data::WeaponClass weaponClass) { _currentClass = weaponClass; }

    Data::WeaponClass CurrentClass() const { return _currentClass; }
    // The class of the open tab; none while no tab is open.
    std::optional<Data::WeaponClass> OpenClass() const;
    WeaponTabContent* OpenContent() const;

    void Awake() override;
    void Start() override;

    static void Reflect(engine::TypeBuilder<ArmoryUI>& t);

private:
    Data::WeaponClass _currentClass = Data::WeaponClass::Pistol;
    int _currentOpenTab = -1;
};

class ArmoryOpenButtonsUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(ArmoryOpenButtonsUI, KorvaKit::UI::UIPanel)

public:
    static constexpr float kSlideDuration = 0.25f;

    std::vector<engine::Ref<WeaponTab>> m_WeaponTabOpenButtons;
    engine::Ref<ArmoryUI> m_ArmoryUI;
    engine::Ref<LevelSelectionUI> m_LevelSelectionUI;
    bool m_ShowOnAwake = false;
    // A completed-level count.
    int m_DontShowBeforeLevel = 0;
    // When set, the armory opens through the tab bar's armory tab, so the bar shows where the player is.
    engine::Ref<BottomBarUI> m_BottomBarUI;
    engine::Ref<BottomBarItem> m_BottomBarItemArmory;

    void Awake() override;
    void Show() override;
    void Hide() override;
    void OpenArmory(WeaponTab* button);
    engine::Sequence HideAllButtons();

    bool InputBlocked() const { return _inputBlocked; }

    static void Reflect(engine::TypeBuilder<ArmoryOpenButtonsUI>& t);

private:
    bool LevelReached() const;

    bool _inputBlocked = false;
};

}  // namespace Dorvane
