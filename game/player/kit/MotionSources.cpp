/*
 * Finds what the view motions need on the equipped weapon, stopping with null at the first missing
 * link so that callers test one result. Nothing is cached, so a weapon change shows at the next
 * call.
 */
#include "game/player/kit/MotionSources.h"

#include "game/player/kit/AttachmentBehaviours.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/ItemAnimationData.h"
#include "game/player/kit/WeaponAttachmentManagerBehaviour.h"
#include "game/player/kit/WeaponBehaviour.h"

namespace Tessaly::Brackwell {

ItemAnimationDataBehaviour* EquippedItemAnimationData(const InventoryBehaviour* inventory) {
    WeaponBehaviour* weapon = inventory ? inventory->GetEquippedWeapon() : nullptr;
    // The data is a component on the weapon's own object, unlike the scope below, which the
    // attachment manager picks.
    return weapon ? weapon->GetComponent<ItemAnimationDataBehaviour>() : nullptr;
}

ScopeBehaviour* EquippedScope(const InventoryBehaviour* inventory) {
    WeaponBehaviour* weapon = inventory ? inventory->GetEquippedWeapon() : nullptr;
    WeaponAttachmentManagerBehaviour* manager = weapon ? weapon->GetAttachmentManager() : nullptr;
    return manager ? manager->GetEquippedScope() : nullptr;
}

}  // namespace Tessaly::Brackwell
