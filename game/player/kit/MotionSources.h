#pragma once
// What the view motions read of the equipped weapon.
namespace Tessaly::Brackwell {

class InventoryBehaviour;
class ItemAnimationDataBehaviour;
class ScopeBehaviour;

// The equipped weapon's view-motion data; none without a weapon or data.
ItemAnimationDataBehaviour* EquippedItemAnimationData(const InventoryBehaviour* inventory);
// The equipped weapon's scope; none without a weapon, attachment manager or scope.
ScopeBehaviour* EquippedScope(const InventoryBehaviour* inventory);

}  // namespace Tessaly::Brackwell
