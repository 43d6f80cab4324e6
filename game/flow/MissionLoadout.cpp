/*
 * Keeps one level number and weapon pair in static storage, which Set replaces whole, Clear
 * empties and For reads only for the matching level.
 */
#include "game/flow/MissionLoadout.h"

#include "engine/base/StaticReset.h"
#include "engine/core/Ref.h"
#include "game/progression/WeaponData.h"

namespace Dorvane {
namespace {

struct Loadout {
    int levelNumber = 0;
    engine::Ref<Data::WeaponData> weapon;
};

Loadout& Current() {
    static Loadout loadout;
    // Registered once, on the first call, together with the pair it resets.
    static const engine::StaticResetRegistration reset{"Dorvane.MissionLoadout", [] { loadout = Loadout{}; }};
    return loadout;
}

}  // namespace

void MissionLoadout::Set(int levelNumber, Data::WeaponData* weapon) { Current() = Loadout{levelNumber, weapon}; }

void MissionLoadout::Clear() { Current() = Loadout{}; }

Data::WeaponData* MissionLoadout::For(int levelNumber) {
    const Loadout& loadout = Current();
    return loadout.levelNumber == levelNumber ? loadout.weapon.Get() : nullptr;
}

}  // namespace Dorvane
