#pragma once
// The one door through which the game plays sound: sound groups by name on the engine mixer, delayed and
// chained effects on the mixer's sample clock, fades, and music playlists under the master playlist volume.
// While sound is off every effect call does nothing and music is silenced through the master volume.
//
// A delay is counted from now on the audio clock (a headshot confirmation 0.5 s after the hit), never
// taken as an absolute clock time, which would play every delayed sound at once.
#include "engine/audio/AudioTypes.h"
#include "engine/core/Component.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class AudioEngine;
}

namespace Dorvane {

class AudioManager : public engine::Component {
    DORVANE_OBJECT(AudioManager, engine::Component)

public:
    static constexpr float kMasterPlaylistVolume = 0.6f;

    std::string m_ButtonSFX;
    std::string m_HeadShotSFX;

    static AudioManager* Instance;

    static bool AudioEnabled() { return Instance != nullptr && _audioEnabled; }
    static void SetAudioEnabledFlag(bool value) { _audioEnabled = value; }
    static void SetAsEnabled(bool value);

    static void ButtonClick();
    static void Play(std::string_view sfx, float volume, std::optional<float> pitch = std::nullopt);
    static void PlayVariation(std::string_view sfx, int variationIndex, float volume);
    static void Stop(std::string_view sfx);
    static void FadeOut(std::string_view sfx, float fadeOutTime);
    static void PlayHeadShot();
    // Plays `sfx` `delay` seconds from now on the audio clock.
    static void PlayDelayed(std::string_view sfx, double delay);
    // Plays `loopStartSFX`, then `loopSFX` once the first clip has ended plus `extraDelay`.
    static void PlayChainAudio(std::string_view loopStartSFX, std::string_view loopSFX, float extraDelay);
    static bool Exists(std::string_view soundGroup);

    // Music by playlist name; these do not look at the sound switch (the master volume does that).
    static void StartPlaylist(const std::string& playlist, float fadeInDuration);
    static void StopPlaylist(const std::string& playlist, float fadeOutDuration);
    static bool IsPlaylistPlaying(const std::string& playlist);

    // Tests play into a mixer of their own; empty means the running engine's.
    static engine::AudioEngine* MixerOverride;

    static void Reflect(engine::TypeBuilder<AudioManager>& t);

    void Awake() override;
    void OnDestroy() override;

private:
    static engine::AudioEngine* Mixer();
    engine::PlaylistHandle Controller(const std::string& playlist);

    static bool _audioEnabled;
    struct Music {
        engine::PlaylistHandle controller{};
        int generation = 0;  // a newer start cancels an older stop still waiting for its fade
    };
    std::map<std::string, Music, std::less<>> music;
};

}  // namespace Dorvane
