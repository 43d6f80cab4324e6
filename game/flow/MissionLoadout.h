#pragma once
// A weapon the player carries for one mission only (the bonus mission's weapon): it is never stored as
// the class's equipped weapon, so the player's own choice and what they own stay as they were. The
// loadout holds for the level it was set for and is dropped by the next Set or Clear.
namespace Dorvane::Data {
class WeaponData;
}

namespace Dorvane {

class MissionLoadout {
public:
    MissionLoadout() = delete;

    static void Set(int levelNumber, Data::WeaponData* weapon);
    static void Clear();
    // The weapon for `levelNumber`, or null when none was set for it.
    static Data::WeaponData* For(int levelNumber);
};

}  // namespace Dorvane
