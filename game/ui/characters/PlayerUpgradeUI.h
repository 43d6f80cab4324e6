#pragma once
// The upgrade of the equipped character, tier by tier: the health and speed rows with the next tier's
// gain (PlayerStatsUI), and the upgrade button (PlayerUpgradeUI) that buys one tier with the upgrade
// currency or, when the player cannot pay, offers a rewarded ad granting one, two or three tiers, the
// offer stepping 1, 2, 3, 1, ... after each watched ad (saved under m_RvUpgradeMultiplierSaveKey).
//
// The upgrade is told how it is paid: cash only on the cash tap, never after an ad. The step wraps by the
// three placements whatever number of marks the scene gives, and the next step is stored before the
// button refreshes, so the next request asks for the placement its label shows.
//
// PlayerUpgradePopupUI is the stand-alone pop-up of the same block, opened by scene bindings.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Event.h"
#include "framework/UIPanel.h"
#include "game/services/AdIds.h"
#include "game/ui/menu/ValueRange.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
}
namespace Dorvane {
class StatUI;
}
namespace Dorvane::Ads {
class ButtonPlus;
}
namespace Dorvane::Characters {
class PlayerData;
class PlayerUpgradePopupData;
}  // namespace Dorvane::Characters

namespace Dorvane::UI {

class PlayerCharacterPreview;
class PlayerCharactersUI;
class UpgradeButtonUI;

enum class StatsType { Health = 0, Speed = 1, Accuracy = 2 };

struct StatsValueRange {
    UI::StatsType StatsType = UI::StatsType::Health;
    Dorvane::ValueRange ValueRange;

    static void Reflect(engine::TypeBuilder<StatsValueRange>& t);
};

class PlayerStatsUI : public engine::Component {
    DORVANE_OBJECT(PlayerStatsUI, engine::Component)

public:
    static constexpr const char* kHealthLabel = "Health: ";
    static constexpr const char* kSpeedLabel = "Speed: ";

    // Row 0 health, row 1 speed.
    std::vector<engine::Ref<StatUI>> m_Stats;
    std::vector<StatsValueRange> m_StatsValueRanges;

    // The target's current values; the change texts compare the equipped character's next tier with its
    // current one, and any other character with the equipped one.
    void SetStats(Characters::PlayerData* targetData);
    void ShowUpgradeComparison(Characters::PlayerData* playerData) { SetStats(playerData); }
    void ShowComparisonWithOtherCharacter(Characters::PlayerData* othersData) { SetStats(othersData); }
    // The first range of the type; 0 to 100 when there is none.
    Dorvane::ValueRange RangeOf(StatsType type) const;

    static void Reflect(engine::TypeBuilder<PlayerStatsUI>& t);

private:
    UpdateValueHelper _updateValueHelper;
};

class PlayerUpgradeUI : public engine::Component {
    DORVANE_OBJECT(PlayerUpgradeUI, engine::Component)

public:
    static constexpr float RV_BUTTON_SHOW_DELAY = 2.0f;
    static constexpr int kPlacementCount = 3;

    engine::Ref<UpgradeButtonUI> m_UpgradeButtonUI;
    engine::Ref<PlayerStatsUI> m_PlayerStatsUI;
    engine::Ref<PlayerCharacterPreview> m_PlayerCharacterPreview;
    // When set (the block under the carousel), the preview refreshed is that of the panel on show.
    engine::Ref<PlayerCharactersUI> m_PlayerCharactersUI;
    std::string m_RvUpgradeMultiplierSaveKey = "rv_player_upgrade_step";
    // One mark per step ("1x", "2x", "3x").
    std::vector<engine::Ref<engine::SceneObject>> m_XVisual;
    bool m_IsInMainMenu = false;
    engine::Ref<Ads::ButtonPlus> m_UpgradeButtonPlusRv;

    void Initialize(Characters::PlayerData* playerData);
    void UpgradePlayer(int count, bool paidWithCash);
    void OnRvSuccess();
    void UpdateButtonStatus();

    Characters::PlayerData* Character() const { return _playerData.Get(); }
    // The next tier's price, or -1 when there is none.
    int UpgradePrice() const { return _upgradePrice; }
    // The saved offered-count step, 0 to kPlacementCount - 1.
    int Step() const;
    Ads::AdIds Placement(int step) const;
    enum class Offer { None, Cash, Ad };
    Offer CurrentOffer() const { return _offer; }

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<PlayerUpgradeUI>& t);

private:
    void ComputePrice();
    void OnCurrencyChanged();
    void ShowStepMark();
    PlayerCharacterPreview* Preview() const;

    std::array<Ads::AdIds, kPlacementCount> _placements{};
    engine::Ref<Characters::PlayerData> _playerData;
    int _upgradePrice = -1;
    Offer _offer = Offer::None;
    engine::Subscription _currencyChanged;
    engine::Subscription _currencySet;
};

class PlayerUpgradePopupUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(PlayerUpgradePopupUI, KorvaKit::UI::UIPanel)

public:
    static PlayerUpgradePopupUI* Instance;
    static constexpr const char* kMenuName = "Player_Upgrade";

    engine::Ref<Characters::PlayerData> PlayerData;
    engine::Ref<Characters::PlayerUpgradePopupData> m_PopupData;
    engine::Ref<engine::Button> m_CloseButton;
    engine::Ref<PlayerCharacterPreview> m_PlayerCharacterPreview;
    engine::Ref<PlayerStatsUI> m_PlayerStatsUI;
    engine::Ref<PlayerUpgradeUI> m_PlayerUpgradeUI;

    // Shows the pop-up when the current level index is listed; otherwise calls onComplete at once.
    void ShowPopUpIfNeeded(std::function<void()> onComplete);
    void ShowPopUp(std::function<void()> onComplete);

    void Awake() override;
    void Start() override;
    void Show() override;
    void OnHideCompleted() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<PlayerUpgradePopupUI>& t);

private:
    std::function<void()> _onComplete;
};

}  // namespace Dorvane::UI
