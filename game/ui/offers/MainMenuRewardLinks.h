#pragma once
// The main menu as the pending-reward switch drives it: the tab bar with its armory and characters tabs,
// the contract panel that goes first, and the level at which the armory tutorial runs. A tab that the
// menu does not have yet is skipped with a warning.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "game/ui/AutoShowReward.h"

namespace Dorvane {
class BottomBarItem;
class BottomBarUI;
}  // namespace Dorvane
namespace Dorvane::UI {
class StartContractUI;
}

namespace Dorvane::Reward {

class MainMenuRewardLinks : public engine::Component, public IAutoShowMenu {
    DORVANE_OBJECT(MainMenuRewardLinks, engine::Component)

public:
    engine::Ref<BottomBarUI> m_BottomBarUI;
    engine::Ref<BottomBarItem> m_BottomBarItemArmory;
    engine::Ref<BottomBarItem> m_BottomBarCharacters;
    engine::Ref<UI::StartContractUI> m_StartContractUI;
    // Used while the scene has no armory tutorial.
    int m_ArmoryTutorialLevel = 3;
    // The armory (a Reward::IArmoryTabs): opened on the reward's class after the tab switch.
    engine::Ref<engine::Component> m_ArmoryUI;

    bool HasContract() override;
    engine::EventSink<>& ContractHidden() override;
    int ArmoryTutorialLevel() const override;
    void OpenArmoryTab(Data::WeaponClass weaponClass) override;
    void OpenCharacters() override;

    static void Reflect(engine::TypeBuilder<MainMenuRewardLinks>& t);

private:
    void SwitchTo(BottomBarItem* item, const char* what);

    engine::Event<MainMenuRewardLinks> noContract;
};

}  // namespace Dorvane::Reward
