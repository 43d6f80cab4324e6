#pragma once
// Picking one of a character's sound clips (melee swings, grenade throws).
#include <string>
#include <vector>

namespace Tessaly::Brackwell {

struct KitAudioClips {
    // A random clip of the list; an empty list gives no clip, which plays nothing.
    static const std::string& PickRandom(const std::vector<std::string>& clips);
};

}  // namespace Tessaly::Brackwell
