#pragma once
// The player's equipped weapon as progression needs it: which weapon record it was built from, and its
// per-shot damage. The shooter kit's character component implements it on the player's object.
namespace Dorvane {

namespace Data {
class WeaponData;
}

class IEquippedWeaponHolder {
public:
    virtual ~IEquippedWeaponHolder() = default;

    // Null while no weapon is equipped.
    virtual Data::WeaponData* GetEquippedWeaponData() = 0;
    virtual int GetEquippedWeaponDamage() const = 0;
    virtual void SetEquippedWeaponDamage(int damage) = 0;
};

}  // namespace Dorvane
