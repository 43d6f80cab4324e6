/*
 * Picks a list entry by random index and returns a reference, static for an empty list so it stays
 * valid.
 */
#include "game/player/kit/KitAudioClips.h"

#include "engine/base/Random.h"

namespace Tessaly::Brackwell {

const std::string& KitAudioClips::PickRandom(const std::vector<std::string>& clips) {
    static const std::string kNone;
    if (clips.empty()) return kNone;
    return clips[static_cast<std::size_t>(engine::random::Range(0, static_cast<int>(clips.size())))];
}

}  // namespace Tessaly::Brackwell
