#pragma once
// The menu tabs that open by themselves a moment after the main menu loads. AutoShowPanel opens the
// armory or the characters tab once per configured mission number (the number is stored before the
// other checks, so a second visit at that number opens nothing); it stands back for a pending reward,
// the armory tutorial's mission and a bonus mission, and waits for a due contract's screen to close.
// AutoShowOpenUpgradePanel opens the armory on a class tab each time the menu loads at a scheduled
// mission number.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/routine/Routine.h"
#include "framework/SerializableDictionary.h"
#include "game/progression/WeaponTypes.h"

#include <cstdint>
#include <vector>

namespace Dorvane {
class ArmoryTutorial;
class ArmoryUI;
class BottomBarItem;
class BottomBarUI;
}  // namespace Dorvane
namespace Dorvane::UI {
class StartContractUI;
}

namespace Dorvane::UI {

enum class PanelType : std::int32_t { WeaponShop = 0, CharacterShop = 1 };

struct AutoShowPanelData {
    int m_LevelNo = 0;
    PanelType m_PanelType = PanelType::WeaponShop;

    static void Reflect(engine::TypeBuilder<AutoShowPanelData>& t);
};

class AutoShowPanel : public engine::Component {
    DORVANE_OBJECT(AutoShowPanel, engine::Component)

public:
    static constexpr const char* kLastShownKey = "_lastShownKey";

    engine::Ref<BottomBarUI> m_BottomBarUI;
    engine::Ref<BottomBarItem> m_BottomBarItemArmory;
    engine::Ref<BottomBarItem> m_BottomBarCharacters;
    engine::Ref<StartContractUI> m_StartContractUI;
    engine::Ref<ArmoryTutorial> m_ArmoryTutorial;
    float m_Delay = 0.5f;
    std::vector<AutoShowPanelData> m_Data;

    const char* LastShownKey() const { return kLastShownKey; }
    int LastShownAtLevel();
    void SetLastShownAtLevel(int level);
    void ShowPanel();
    void SortByLevel();
    void HasContract();

    void Start() override;

    static void Reflect(engine::TypeBuilder<AutoShowPanel>& t);

private:
    engine::Routine Open();

    int _lastShownAtLevel = -1;
    AutoShowPanelData _currentData;
    engine::Subscription _contractHidden;
};

}  // namespace Dorvane::UI

namespace Dorvane {

using UpgradeTabShowSchedule = KorvaKit::Utilities::SerializableDictionary<int, Data::WeaponClass>;

class AutoShowOpenUpgradePanel : public engine::Component {
    DORVANE_OBJECT(AutoShowOpenUpgradePanel, engine::Component)

public:
    UpgradeTabShowSchedule m_UpgradeSchedule;
    engine::Ref<BottomBarUI> m_BottomBarUI;
    engine::Ref<BottomBarItem> m_BottomBarItemArmory;
    float m_Delay = 0.5f;

    void Start() override;

    static void Reflect(engine::TypeBuilder<AutoShowOpenUpgradePanel>& t);

private:
    engine::Routine Open(Data::WeaponClass weaponClass);
};

}  // namespace Dorvane
