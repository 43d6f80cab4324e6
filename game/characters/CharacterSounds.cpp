#include "game/characters/CharacterSounds.h"

#include "engine/base/StaticReset.h"

namespace Dorvane::Characters::CharacterSounds {

namespace {
Sink& CurrentSink() {
    static Sink sink;
    return sink;
}
const engine::StaticResetRegistration resetSink{"Dorvane::Characters::CharacterSounds",
                                                 [] { CurrentSink() = nullptr; }};
}  // namespace

void SetSink(Sink sink) { CurrentSink() = std::move(sink); }

void Play(std::string_view group, float volume) {
    if (!group.empty() && CurrentSink()) CurrentSink()(group, volume, 0.0f);
}

void PlayDelayed(std::string_view group, float delay) {
    if (!group.empty() && CurrentSink()) CurrentSink()(group, 1.0f, delay);
}

void PlayHeadShot() { Play(kHeadShotGroup, 1.0f); }

}  // namespace Dorvane::Characters::CharacterSounds
