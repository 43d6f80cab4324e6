/*
 * Registers the main menu's enums and types with the engine's reflection in one call. The two
 * enums come first, as lists of names and numbers, followed by one TypeOf call for each component
 * or plain data type. It keeps no state and returns nothing.
 */
#include "game/ui/menu/RegisterMenuTypes.h"

#include "engine/reflect/Reflect.h"
#include "game/ui/menu/BottomBarUI.h"
#include "game/ui/menu/ButtonShineEffect.h"
#include "game/ui/menu/CurrencyUI.h"
#include "game/ui/menu/LevelProgressItem.h"
#include "game/ui/menu/LevelProgressionMap.h"
#include "game/ui/menu/LevelSelectionUI.h"
#include "game/ui/menu/MainMenuCameraController.h"
#include "game/ui/menu/MainMenuWeaponSelectorUI.h"
#include "game/ui/menu/MapUI.h"
#include "game/ui/menu/MissionHolder.h"
#include "game/ui/menu/OutlinableHandler.h"
#include "game/ui/menu/PointerClickAnalytics.h"
#include "game/ui/menu/SimpleUIAnimation.h"
#include "game/ui/menu/Star.h"
#include "game/ui/menu/StartContractUI.h"
#include "game/ui/menu/StatUI.h"
#include "game/ui/menu/TierBasedStar.h"
#include "game/ui/menu/UnlockWeaponCompareBar.h"
#include "game/ui/menu/UpgradeButtonUI.h"
#include "game/ui/menu/WeaponStatsUI.h"
#include "game/ui/menu/WeaponUpgradeUI.h"

namespace Dorvane {

void RegisterMenuTypes() {
    // Names and numbers are written out by hand here, so a change to either enum doesn't reach
    // these lists by itself; both have to be edited together.
    engine::RegisterEnum<ProgressionState>({{"Normal", 0}, {"Current", 1}, {"Completed", 2}});
    // The names are plain strings, which the compiler can't check against the enum. "Ammunation"
    // is the registered spelling, and text that refers to this value by name has to match it.
    engine::RegisterEnum<WeaponStatsUI::StatsType>({{"Ammunation", 0}, {"Damage", 1}, {"Accuracy", 2}, {"FireRate", 3}});
    // The result of TypeOf is dropped here and below, as the calls are made for their effect
    // alone. Plain structs need a line as well as components: SimpleUIAnimation is the type of a
    // field in SimpleUIAnimator, which follows it. A new type that the menu's content names needs
    // its header included above and a line in this list.
    engine::TypeOf<SimpleUIAnimation>();
    engine::TypeOf<SimpleUIAnimator>();
    engine::TypeOf<ButtonShineEffect>();
    engine::TypeOf<OutlinableHandler>();
    engine::TypeOf<PointerClickAnalytics>();
    engine::TypeOf<ValueRange>();
    engine::TypeOf<UI::ValueRangeBasedOnWeaponClass>();
    engine::TypeOf<StatUI>();
    engine::TypeOf<WeaponStatsUI>();
    engine::TypeOf<Star>();
    engine::TypeOf<TierBasedStar>();
    engine::TypeOf<WeaponTierRewardChecker>();
    engine::TypeOf<UI::UpgradeButtonUI>();
    engine::TypeOf<WeaponUpgradeUI>();
    engine::TypeOf<WeaponUpgradeAlertUI>();
    engine::TypeOf<LevelProgressItem>();
    engine::TypeOf<LevelProgressionMap>();
    engine::TypeOf<UI::CurrencyUI>();
    engine::TypeOf<BottomBarItem>();
    engine::TypeOf<BottomBarUI>();
    engine::TypeOf<TopBarUI>();
    engine::TypeOf<MainMenuAnalytics>();
    engine::TypeOf<MainMenuCameraController>();
    engine::TypeOf<MainMenuWeaponSelectionButton>();
    engine::TypeOf<MainMenuWeaponSelectorUI>();
    engine::TypeOf<MissionHolder>();
    engine::TypeOf<MissionHolder3D>();
    engine::TypeOf<LevelSelectionUI>();
    engine::TypeOf<MissionHoldersChunk>();
    engine::TypeOf<UI::MapStartMissionUI>();
    engine::TypeOf<MapUI>();
    engine::TypeOf<ShowWeaponIconOfMission>();
    engine::TypeOf<UI::StartContractUI>();
    engine::TypeOf<UI::WarningPopupUI>();
    engine::TypeOf<UnlockWeaponCompareBar>();
    engine::TypeOf<UI::UnlockWeaponMaxData>();
}

}  // namespace Dorvane
