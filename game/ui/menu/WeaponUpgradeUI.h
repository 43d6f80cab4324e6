#pragma once
// The upgrade block of one weapon (armory pages, the menu's weapon buttons, the upgrade popup): the next
// tier's price on the upgrade button with its tier stars; a tap upgrades one tier for cash when the wallet
// can pay and the weapon is unlocked, otherwise the button offers a rewarded ad that upgrades one, two or
// three tiers, the offered count stepping 1, 2, 3, 1, ... after every watched ad (saved under
// m_RvUpgradeMultiplierSaveKey, shared by every block with that key).
//
// The upgrade is told how it is paid: cash only on the cash tap (never after an ad), and the step wraps by
// the number of placements, whatever number of marks the scene gives.
//
// WeaponUpgradeAlertUI is the menu's tip line: more player health, or a stronger weapon, for the coming
// mission. WeaponUpgradePopupUI shows the block of one class with class tabs.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/UIPanel.h"
#include "game/progression/WeaponTypes.h"
#include "game/services/AdIds.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace Dorvane::Data {
class WeaponData;
}
namespace Dorvane::Ads {
class ButtonPlus;
}
namespace Dorvane::Characters {
class PlayerData;
}
namespace Dorvane::UI {
class UpgradeButtonUI;
}

namespace Dorvane {

class MainMenuWeaponSelectionButton;
class WeaponPreview;
class WeaponStatsUI;
class WeaponTab;

class WeaponUpgradeUI : public engine::Component {
    DORVANE_OBJECT(WeaponUpgradeUI, engine::Component)

public:
    static constexpr float RV_BUTTON_SHOW_DELAY = 2.0f;
    static constexpr int kPlacementCount = 3;

    engine::Ref<UI::UpgradeButtonUI> m_UpgradeButtonUI;
    engine::Ref<WeaponPreview> m_WeaponPreview;
    engine::Ref<WeaponStatsUI> m_WeaponStatsUI;
    engine::Ref<MainMenuWeaponSelectionButton> m_MainMenuWeaponSelectionButton;
    // The armory's attachment tab buttons (a Reward::IAttachmentTabButtons); may be empty.
    engine::Ref<engine::Component> m_AttachmentTabsHandler;
    std::string m_RvUpgradeMultiplierSaveKey = "rv_weapon_upgrade_step";
    // One mark per step ("1x", "2x", "3x").
    std::vector<engine::Ref<engine::SceneObject>> m_XVisual;
    engine::Ref<Ads::ButtonPlus> m_UpgradeButtonPlus;
    bool m_IsInMainMenu = false;
    float m_WeaponUpgradeDuration = 0.0f;
    float m_WeaponRefreshOnUpgradeDelay = 0.3f;
    // The armory tutorial (a Reward::IArmoryTutorial); may be empty.
    engine::Ref<engine::Component> m_ArmoryTutorial;

    void Initialize(Data::WeaponData* weaponData);
    void UpdateUpgradeButtonStatus();
    // The stats against the next tier, when the block has a stats panel.
    void UpdateWeaponStats();

    Data::WeaponData* Weapon() const { return _weaponData.Get(); }
    // The next tier's price, or -1 at the last tier.
    int NextPrice() const { return _upgradePrice; }
    // The saved offered-count step, 0 to kPlacementCount - 1.
    int Step() const;
    Ads::AdIds Placement(int step) const;
    // What a tap does now.
    enum class Offer { None, Cash, Ad };
    Offer CurrentOffer() const { return _offer; }

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<WeaponUpgradeUI>& t);

private:
    void UpgradeUpgradePrice();
    void OnCurrencyChanged(int previous, int current);
    void OnRvSuccess();
    void UpgradeWeapon(int count, bool paidWithCash);
    void UpgradeMultiplier();
    void SyncMultiplierVisual();
    void InitPlacementIds();
    bool TutorialRunning() const;

    std::array<Ads::AdIds, kPlacementCount> _xPlacementIds{};
    engine::Ref<Data::WeaponData> _weaponData;
    int _upgradePrice = -1;
    Offer _offer = Offer::None;
    engine::Subscription _currencyChanged;
    engine::Subscription _currencySet;
    engine::Tween _refreshDelay;
};

class WeaponUpgradeAlertUI : public engine::Component {
    DORVANE_OBJECT(WeaponUpgradeAlertUI, engine::Component)

public:
    static WeaponUpgradeAlertUI* Instance;
    static constexpr const char* kHealthTip = "Tips: Increase player health.";
    static constexpr const char* kWeaponTip = "Tips: Tougher enemies ahead. Buy or upgrade your weapon.";

    engine::Ref<Characters::PlayerData> m_PlayerData;
    engine::Ref<engine::Text> m_AlertText;
    float m_ScaleValue = 1.1f;
    engine::Color m_Color1{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color m_Color2{1.0f, 0.8f, 0.3f, 1.0f};
    float m_ChangeTime = 0.6f;

    void DetermineIfAlertShouldBeShown();
    bool WeaponRequiresUpgrading() const;
    int Checks() const { return _checks; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<WeaponUpgradeAlertUI>& t);

private:
    void ShowText(const char* text);

    int _checks = 0;
    engine::Tween _start, _colour, _scale;
};

}  // namespace Dorvane
