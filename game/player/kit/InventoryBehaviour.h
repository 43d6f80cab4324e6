#pragma once
// The player's weapon loadout as the kit sees it (implemented by Inventory).
#include "engine/core/Component.h"

namespace Dorvane::Data {
class WeaponData;
}

namespace Tessaly::Brackwell {

class WeaponBehaviour;

class InventoryBehaviour : public engine::Component {
    DORVANE_OBJECT(InventoryBehaviour, engine::Component)

public:
    virtual int GetLastIndex() const = 0;
    virtual int GetNextIndex() const = 0;
    virtual Dorvane::Data::WeaponData* GetEquipped() const = 0;
    virtual int GetEquippedIndex() const = 0;
    virtual void Init(Dorvane::Data::WeaponData* equippedAtStart) = 0;
    virtual Dorvane::Data::WeaponData* Equip(int index) = 0;
    virtual int GetIndexOf(const Dorvane::Data::WeaponData* weaponData) const = 0;
    virtual WeaponBehaviour* GetEquippedWeapon() const = 0;
};

}  // namespace Tessaly::Brackwell
