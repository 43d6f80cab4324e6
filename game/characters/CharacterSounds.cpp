#include "game/characters/CharacterSounds.h"

#include "engine/base/StaticReset.h"
#include "game/services/AudioManager.h"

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

// Without a sink of their own (tests set one) the sounds go to the game's audio manager.
void Play(std::string_view group, float volume) {
    if (group.empty()) return;
    if (CurrentSink()) CurrentSink()(group, volume, 0.0f);
    else AudioManager::Play(group, volume);
}

void PlayDelayed(std::string_view group, float delay) {
    if (group.empty()) return;
    if (CurrentSink()) CurrentSink()(group, 1.0f, delay);
    else AudioManager::PlayDelayed(group, delay);
}

void PlayHeadShot() { Play(kHeadShotGroup, 1.0f); }

}  // namespace Dorvane::Characters::CharacterSounds
