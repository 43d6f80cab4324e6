/*
 * Registers the characters screen's types with the engine's reflection in one call: the panels,
 * previews, upgrade block, skins tab and notification badges, together with one enum and one plain
 * struct. It holds no state and returns nothing.
 */
#include "game/ui/characters/RegisterCharactersScreenTypes.h"

#include "engine/reflect/Reflect.h"
#include "game/ui/characters/CardsProgressBar.h"
#include "game/ui/characters/NotificationBadges.h"
#include "game/ui/characters/PanelSlider.h"
#include "game/ui/characters/PlayerCharacterPreview.h"
#include "game/ui/characters/PlayerCharactersUI.h"
#include "game/ui/characters/PlayerUpgradeUI.h"
#include "game/ui/characters/RotateWithMouse.h"
#include "game/ui/characters/SkinTab.h"

namespace Dorvane {

void RegisterCharactersScreenTypes() {
    engine::TypeOf<UI::PanelSlider>();
    engine::TypeOf<UI::CardsProgressBar>();
    engine::TypeOf<RotateWithMouse>();
    engine::TypeOf<UI::PlayerCharacterPreview>();
    // An enum has no Reflect method to list its members, so its names and numbers are written out
    // here by hand. They must stay equal to the declaration of StatsType, where Accuracy is 2; a
    // new stat needs an entry in both places. The enum goes ahead of StatsValueRange, which has a
    // field of this type.
    engine::RegisterEnum<UI::StatsType>({{"Health", 0}, {"Speed", 1}, {"Accuracy", 2}});
    engine::TypeOf<UI::StatsValueRange>();
    engine::TypeOf<UI::PlayerStatsUI>();
    engine::TypeOf<UI::PlayerUpgradeUI>();
    engine::TypeOf<UI::PlayerUpgradePopupUI>();
    engine::TypeOf<UI::PlayerCharacterPanel>();
    engine::TypeOf<UI::PlayerCharacterUIButtons>();
    engine::TypeOf<UI::PlayerCharactersUI>();
    engine::TypeOf<UI::SkinSelectionItem>();
    engine::TypeOf<UI::SkinTab>();
    engine::TypeOf<UI::SkinTabButton>();
    engine::TypeOf<Notification::NotificationBadgeUI>();
    engine::TypeOf<Notification::NotificationBadge>();
    engine::TypeOf<Notification::NotificaitonBadgeAB>();
    engine::TypeOf<Notification::NotificationBadgeATB>();
    engine::TypeOf<Notification::NotificationBadgeWeapon>();
    engine::TypeOf<Notification::NotificationBadgeSkinButton>();
    engine::TypeOf<Notification::NotificationBadgeSkinTabButton>();
    engine::TypeOf<Notification::NotificationBadgeCharacters>();
    engine::TypeOf<Notification::NotificationGroupBadge>();
    engine::TypeOf<Notification::NotificationDot>();
}

}  // namespace Dorvane
