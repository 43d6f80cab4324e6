#pragma once
// The kit's one-shot sounds: each plays on a new object "Audio Source -> <clip>" with its own source;
// with automatic clean-up the object goes as soon as the sound has ended. Nothing plays while the game's
// audio switch is off or the clip is missing.
#include "engine/core/Component.h"
#include "game/player/kit/GameServices.h"

#include <functional>

namespace Tessaly::Brackwell {

class KitAudioSource;

class AudioManagerService final : public engine::Component, public IAudioManagerService {
    DORVANE_OBJECT(AudioManagerService, engine::Component)

public:
    // The game's audio switch; by default the mixer's sound switch. The game's audio manager replaces it.
    static std::function<bool()> AudioEnabled;
    static bool IsAudioEnabled();

    void PlayOneShot(const std::string& clip, const AudioSettings& settings) override;
    void PlayOneShotDelayed(const std::string& clip, const AudioSettings& settings, float delay) override;
    bool IsPlayingSource(const KitAudioSource* source) const;

private:
    engine::Routine PlayDelayed(std::string clip, AudioSettings settings, float delay);
    engine::Routine DestroyWhenStopped(engine::Ref<KitAudioSource> source);
};

}  // namespace Tessaly::Brackwell
