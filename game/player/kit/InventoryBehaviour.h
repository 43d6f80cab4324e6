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
    // How many weapons the loadout holds.
    virtual int GetLoadoutSize() const { return 0; }
    // Every weapon copy of the loadout has finished loading (a switch waits for it).
    virtual bool IsPreloadingComplete() const { return true; }
};

}  // namespace Tessaly::Brackwell
