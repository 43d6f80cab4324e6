/*
 * Gives the pending-reward logic one interface to the main menu's tabs, contract panel and armory.
 * Each link may be unset in the scene, and each method then has a fallback: no contract, a silent
 * event, a fixed tutorial level or a logged warning.
 */
#include "game/ui/offers/MainMenuRewardLinks.h"

#include "engine/base/Log.h"
#include "game/ui/ArmoryLinks.h"
#include "game/ui/menu/BottomBarUI.h"
#include "game/ui/menu/StartContractUI.h"

namespace Dorvane::Reward {

void MainMenuRewardLinks::Reflect(engine::TypeBuilder<MainMenuRewardLinks>& t) {
    t.Field("m_BottomBarUI", &MainMenuRewardLinks::m_BottomBarUI)
        .Field("m_BottomBarItemArmory", &MainMenuRewardLinks::m_BottomBarItemArmory)
        .Field("m_BottomBarCharacters", &MainMenuRewardLinks::m_BottomBarCharacters)
        .Field("m_StartContractUI", &MainMenuRewardLinks::m_StartContractUI)
        .Field("m_ArmoryTutorialLevel", &MainMenuRewardLinks::m_ArmoryTutorialLevel)
        .Field("m_ArmoryUI", &MainMenuRewardLinks::m_ArmoryUI);
}

// A tutorial present in the scene decides the level; the field, 3 by default, is the fallback.
int MainMenuRewardLinks::ArmoryTutorialLevel() const {
    const IArmoryTutorial* tutorial = IArmoryTutorial::Current();
    return tutorial ? tutorial->ShowTutorialAt() : m_ArmoryTutorialLevel;
}

bool MainMenuRewardLinks::HasContract() { return m_StartContractUI && m_StartContractUI->HasContract(); }

engine::EventSink<>& MainMenuRewardLinks::ContractHidden() {
    if (m_StartContractUI) return m_StartContractUI->OnHide;
    // The caller needs a reference to subscribe to, so a member stands in for the absent panel.
    // Nothing in this class raises it.
    return noContract;
}

void MainMenuRewardLinks::SwitchTo(BottomBarItem* item, const char* what) {
    if (!m_BottomBarUI || !item) {
        engine::log::Warning("{}: the main menu has no {} tab; the new reward is not shown", GetObject().Name(), what);
        return;
    }
    m_BottomBarUI->SwitchTo(item);
}

void MainMenuRewardLinks::OpenArmoryTab(Data::WeaponClass weaponClass) {
    SwitchTo(m_BottomBarItemArmory.Get(), "armory");
    // The cast yields null for an unset link or a component that is not an IArmoryTabs, and the
    // armory then stays on its own tab.
    if (auto* armory = dynamic_cast<IArmoryTabs*>(m_ArmoryUI.Get())) armory->OpenTab(weaponClass);
}

void MainMenuRewardLinks::OpenCharacters() { SwitchTo(m_BottomBarCharacters.Get(), "characters"); }

}  // namespace Dorvane::Reward
