/*
 * Requests the engine's type for the armory's components and for the plain structs they hold, and
 * registers the names of the one enum among them.
 */
#include "game/ui/armory/RegisterArmoryTypes.h"

#include "engine/reflect/Reflect.h"
#include "game/ui/armory/ArmoryTutorial.h"
#include "game/ui/armory/ArmoryUI.h"
#include "game/ui/armory/AttachmentSelectionItem.h"
#include "game/ui/armory/AttachmentTabs.h"
#include "game/ui/armory/AutoShowPanel.h"
#include "game/ui/armory/GridScroller.h"
#include "game/ui/armory/SelectionItem.h"
#include "game/ui/armory/WeaponButtonCreator.h"
#include "game/ui/armory/WeaponSelectionUI.h"
#include "game/ui/armory/WeaponShopButtons.h"
#include "game/ui/armory/WeaponTab.h"

namespace Dorvane {

// Types that others build on are listed ahead of them: SelectionItem before the weapon cell
// derived from it, and GridScroller before WeaponSelectionUI, which holds one by value. Keep to
// that when adding a type.
void RegisterArmoryTypes() {
    engine::TypeOf<SelectionItem>();
    engine::TypeOf<WeaponSelectionItem>();
    engine::TypeOf<WeaponButtonCreator>();
    engine::TypeOf<WeaponTab>();
    engine::TypeOf<UI::GridScroller>();
    engine::TypeOf<WeaponTabContent>();
    engine::TypeOf<WeaponSelectionUI>();
    engine::TypeOf<WeaponShopButtons>();
    engine::TypeOf<UI::WeaponShopItem>();
    engine::TypeOf<ArmoryUI::TabOpener>();
    engine::TypeOf<ArmoryUI>();
    engine::TypeOf<ArmoryOpenButtonsUI>();
    engine::TypeOf<UI::AttachmentTabButton>();
    engine::TypeOf<UI::AttachmentTabsHandler>();
    engine::TypeOf<UI::AttachmentTab>();
    engine::TypeOf<AttachmentSelectionItem>();
    engine::TypeOf<ArmoryTutorial>();
    engine::TypeOf<WeaponSelectorHand>();
    // The numbers repeat the values declared in PanelType, so a change there has to be made here
    // too. AutoShowPanelData, next in the list, has a field of this enum.
    engine::RegisterEnum<UI::PanelType>({{"WeaponShop", 0}, {"CharacterShop", 1}});
    engine::TypeOf<UI::AutoShowPanelData>();
    engine::TypeOf<UI::AutoShowPanel>();
    engine::TypeOf<AutoShowOpenUpgradePanel>();
}

}  // namespace Dorvane
