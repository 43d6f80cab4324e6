/*
 * Switches the bottom bar by itself when the current level number calls for it, through two
 * components that work independently. AutoShowPanel checks its conditions in Start, waits in
 * HasContract for a pending contract to be hidden, and lets Open switch the tab after a delay. It
 * remembers the level in PlayerPrefs, while AutoShowOpenUpgradePanel keeps no record and acts each
 * time its Start runs on a scheduled level.
 */
#include "game/ui/armory/AutoShowPanel.h"

#include "engine/core/RefCodec.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/LevelManager.h"
#include "game/ui/AutoShowReward.h"
#include "game/ui/armory/ArmoryTutorial.h"
#include "game/ui/armory/ArmoryUI.h"
#include "game/ui/menu/BottomBarUI.h"
#include "game/ui/menu/StartContractUI.h"

#include <algorithm>

namespace Dorvane::UI {

void AutoShowPanelData::Reflect(engine::TypeBuilder<AutoShowPanelData>& t) {
    t.Field("m_LevelNo", &AutoShowPanelData::m_LevelNo);
    t.Field("m_PanelType", &AutoShowPanelData::m_PanelType);
}

void AutoShowPanel::Reflect(engine::TypeBuilder<AutoShowPanel>& t) {
    t.Field("m_BottomBarUI", &AutoShowPanel::m_BottomBarUI);
    t.Field("m_BottomBarItemArmory", &AutoShowPanel::m_BottomBarItemArmory);
    t.Field("m_BottomBarCharacters", &AutoShowPanel::m_BottomBarCharacters);
    t.Field("m_StartContractUI", &AutoShowPanel::m_StartContractUI);
    t.Field("m_ArmoryTutorial", &AutoShowPanel::m_ArmoryTutorial);
    t.Field("m_Delay", &AutoShowPanel::m_Delay);
    t.Field("m_Data", &AutoShowPanel::m_Data);
}

int AutoShowPanel::LastShownAtLevel() {
    // Before anything is saved this gives -1, which matches no level number from zero up.
    _lastShownAtLevel = engine::PlayerPrefs::GetInt(kLastShownKey, -1);
    return _lastShownAtLevel;
}

void AutoShowPanel::SetLastShownAtLevel(int level) {
    _lastShownAtLevel = level;
    engine::PlayerPrefs::SetInt(kLastShownKey, level);
}

void AutoShowPanel::SortByLevel() {
    // The stable sort keeps entries of the same level in their list order, so the search in Start
    // takes the one listed first.
    std::stable_sort(m_Data.begin(), m_Data.end(), [](const AutoShowPanelData& a, const AutoShowPanelData& b) { return a.m_LevelNo < b.m_LevelNo; });
}

void AutoShowPanel::Start() {
    if (Reward::AutoShowReward::PlayerData() || Reward::AutoShowReward::WeaponData()) return;
    const LevelManager* levels = LevelManager::Instance;
    if (!levels) return;
    const int n = levels->CurrentLevelNumber();
    if (m_ArmoryTutorial && n == m_ArmoryTutorial->ShowTutorialAt()) return;
    if (LastShownAtLevel() == n) return;
    // The level is recorded before the schedule is searched, so a level with no entry or a bonus
    // level counts as done too. The reward and tutorial exits above leave it unrecorded: on level
    // 5 with 4 saved, such an exit keeps 4 and a later Start can still show the panel.
    SetLastShownAtLevel(n);
    SortByLevel();
    auto it = std::find_if(m_Data.begin(), m_Data.end(), [n](const AutoShowPanelData& d) { return d.m_LevelNo == n; });
    if (it == m_Data.end()) return;
    _currentData = *it;
    const LevelData* level = levels->GetCurrentLevelData();
    if (level && level->IsBonusLevel) return;
    HasContract();
}

// Returns nothing despite its name: it goes on to ShowPanel now or, if a contract is there, when
// the contract panel hides.
void AutoShowPanel::HasContract() {
    if (m_StartContractUI && m_StartContractUI->HasContract()) {
        _contractHidden = m_StartContractUI->OnHide.Subscribe([this] {
            _contractHidden.Reset();
            ShowPanel();
        });
        return;
    }
    ShowPanel();
}

void AutoShowPanel::ShowPanel() { StartRoutine(Open()); }

engine::Routine AutoShowPanel::Open() {
    co_await engine::Seconds(m_Delay);
    if (!m_BottomBarUI) co_return;
    BottomBarItem* tab = _currentData.m_PanelType == PanelType::WeaponShop ? m_BottomBarItemArmory.Get() : m_BottomBarCharacters.Get();
    if (tab) m_BottomBarUI->SwitchTo(tab);
}

}  // namespace Dorvane::UI

namespace Dorvane {

void AutoShowOpenUpgradePanel::Reflect(engine::TypeBuilder<AutoShowOpenUpgradePanel>& t) {
    t.Field("m_UpgradeSchedule", &AutoShowOpenUpgradePanel::m_UpgradeSchedule);
    t.Field("m_BottomBarUI", &AutoShowOpenUpgradePanel::m_BottomBarUI);
    t.Field("m_BottomBarItemArmory", &AutoShowOpenUpgradePanel::m_BottomBarItemArmory);
    t.Field("m_Delay", &AutoShowOpenUpgradePanel::m_Delay);
}

void AutoShowOpenUpgradePanel::Start() {
    const LevelManager* levels = LevelManager::Instance;
    if (!levels) return;
    Data::WeaponClass weaponClass = Data::WeaponClass::Pistol;
    if (!m_UpgradeSchedule.TryGetValue(levels->CurrentLevelNumber(), weaponClass)) return;
    StartRoutine(Open(weaponClass));
}

// The class is taken by value, so it lives in the routine through the wait. The bar switches
// before the armory tab is opened, and the tab is opened even without a bar.
engine::Routine AutoShowOpenUpgradePanel::Open(Data::WeaponClass weaponClass) {
    co_await engine::Seconds(m_Delay);
    if (m_BottomBarUI && m_BottomBarItemArmory) m_BottomBarUI->SwitchTo(m_BottomBarItemArmory.Get());
    if (auto* armory = GetObject().GetComponent<ArmoryUI>()) armory->OpenTab(weaponClass);
}

}  // namespace Dorvane
