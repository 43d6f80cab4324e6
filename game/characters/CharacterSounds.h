#pragma once
// Where the characters' sound groups (death, a hostage's call for help) go: the game's audio manager,
// unless a sink is set (tests listen there).
#include <functional>
#include <string_view>

namespace Dorvane::Characters::CharacterSounds {

// (sound group, volume, delay in seconds)
using Sink = std::function<void(std::string_view group, float volume, float delay)>;

void SetSink(Sink sink);
// Plays `group` at `volume` (AudioManager.Play); an empty group name plays nothing.
void Play(std::string_view group, float volume = 1.0f);
// Plays `group` after `delay` seconds (AudioManager.PlayDelayed).
void PlayDelayed(std::string_view group, float delay);
// The headshot sound (AudioManager.PlayHeadShot), the sound group kHeadShotGroup.
inline constexpr std::string_view kHeadShotGroup = "HeadShot";
void PlayHeadShot();

}  // namespace Dorvane::Characters::CharacterSounds
