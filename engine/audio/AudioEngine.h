#pragma once
// The mixer: voices of sound groups with per-voice volume and pitch, a sample clock with exact scheduled
// starts, fades, and playlist controllers for music under a master playlist volume. Output is interleaved
// stereo float at SampleRate(). A backend pulls samples with Mix() (a device callback) or moves the clock
// with Advance() (headless); every other method is for the game thread. All methods are thread-safe.
#include "engine/audio/AudioTypes.h"
#include "engine/audio/SoundGroupLibrary.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioEngineConfig {
    int sampleRate = 48000;
    // Voices beyond this steal the oldest effect voice.
    int maxVoices = 64;
};

class AudioEngine {
public:
    static constexpr int kChannels = 2;

    explicit AudioEngine(AudioEngineConfig config = {});
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Stops every voice; playlist controllers look their playlist up again by name.
    void SetLibrary(std::shared_ptr<const SoundGroupLibrary> library);
    std::shared_ptr<const SoundGroupLibrary> Library() const;

    // effects
    // An empty handle when the group is unknown (logged once per name), "" or "[Uncategorized]", or
    // refused by the group's voice limit.
    VoiceHandle Play(std::string_view group, float volume = 1.0f, std::optional<float> pitch = std::nullopt,
                     double delay = 0.0);
    VoiceHandle Play(std::string_view group, const PlayParams& params);
    // Starts at an absolute sample-clock time in seconds (a time already past starts at once).
    VoiceHandle PlayScheduled(std::string_view group, double clockTime, float volume = 1.0f);
    // Plays a clip that is in no group (scene sources with their own settings).
    VoiceHandle PlayClip(std::string_view clip, const PlayParams& params = {});
    // Plays the group rising from silence over `seconds`.
    VoiceHandle FadeIn(std::string_view group, float seconds, float volume = 1.0f);

    void Stop(VoiceHandle voice);
    void StopGroup(std::string_view group);
    void StopAll();
    // Fades every voice of the group to silence over `seconds`, then stops it; voices still waiting for
    // their start are cancelled. Zero seconds stops at once.
    void FadeOut(std::string_view group, float seconds);
    void FadeOutVoice(VoiceHandle voice, float seconds);

    void SetVolume(VoiceHandle voice, float volume);
    void SetPitch(VoiceHandle voice, float pitch);
    void SetLoop(VoiceHandle voice, bool loop);
    void Pause(VoiceHandle voice);
    void Resume(VoiceHandle voice);

    // True from Play until the voice ends or stops, scheduled time included; false while paused.
    bool IsPlaying(VoiceHandle voice) const;
    bool IsGroupPlaying(std::string_view group) const;
    std::optional<VoiceInfo> Info(VoiceHandle voice) const;
    // Variation names of a group in authored order (empty for an unknown group, which is logged).
    std::vector<std::string> Variations(std::string_view group) const;
    int VoiceCount() const;

    // master
    // Off mutes everything (effects and music) while the clock and voices carry on.
    void SetSoundEnabled(bool enabled);
    bool SoundEnabled() const;
    void SetMasterVolume(float volume);
    float MasterVolume() const;

    // playlists
    // An empty handle for an unknown playlist (logged).
    PlaylistHandle CreatePlaylistController(std::string_view playlist);
    void DestroyPlaylistController(PlaylistHandle controller);
    // Stops what plays and starts the first song now.
    void RestartPlaylist(PlaylistHandle controller);
    void StopPlaylist(PlaylistHandle controller);
    // Moves to the next (previous) song now, crossfading when the playlist has a crossfade.
    void NextSong(PlaylistHandle controller);
    void PreviousSong(PlaylistHandle controller);
    void SetPlaylistVolume(PlaylistHandle controller, float volume);
    float PlaylistVolume(PlaylistHandle controller) const;
    // Ramps the controller's volume to `target` over `seconds` of the sample clock.
    void FadePlaylistVolume(PlaylistHandle controller, float target, float seconds);
    bool IsPlaylistPlaying(PlaylistHandle controller) const;
    // Index of the song playing, -1 when stopped.
    int CurrentSong(PlaylistHandle controller) const;
    void SetPlaylistMasterVolume(float volume);
    float PlaylistMasterVolume() const;

    // clock
    int SampleRate() const { return m_sampleRate; }
    // Frames mixed since the engine was made.
    std::int64_t SampleClock() const { return m_clock.load(std::memory_order_acquire); }
    double DspTime() const { return static_cast<double>(SampleClock()) / m_sampleRate; }

    // backends
    // Overwrites `frames` stereo frames of `out` with the mix and moves the clock on.
    void Mix(float* out, int frames);
    // Moves the clock and every voice on by `frames` without producing samples.
    void Advance(std::int64_t frames);
    void SetRecorder(AudioRecorder* recorder);

private:
    struct Voice {
        std::uint64_t id = 0;
        const SoundGroup* group = nullptr;
        int variation = -1;
        std::shared_ptr<const AudioClip> clip;
        std::uint64_t playlist = 0;
        std::int64_t startFrame = 0;
        bool started = false;
        bool paused = false;
        bool loop = false;
        bool dead = false;
        double position = 0.0;  // clip frames
        double step = 1.0;      // clip frames per output frame
        float pitch = 1.0f;
        float volume = 1.0f;
        float fadeGain = 1.0f;
        float fadeTarget = 1.0f;
        float fadeStep = 0.0f;
        std::int64_t fadeFramesLeft = 0;
        bool stopAfterFade = false;
        std::int64_t fadeOutAt = -1;  // a crossfade that begins at this clock frame
        std::int64_t fadeOutFrames = 0;
    };

    struct Controller {
        std::uint64_t id = 0;
        std::string name;
        const Playlist* list = nullptr;
        float volume = 1.0f;
        float fadeTarget = 1.0f;
        std::int64_t fadeFramesLeft = 0;
        float appliedGain = 0.0f;  // bus gain at the end of the last block, so changes ramp
        float blockStart = 0.0f;
        float blockEnd = 0.0f;
        bool playing = false;
        int song = -1;
        int nextSong = -1;
        std::uint64_t current = 0;
        std::uint64_t next = 0;
        std::vector<int> variationCursor;  // per song, for group songs
    };

    struct Choice {
        const SoundGroup* group = nullptr;
        int variation = -1;
    };

    // all below run with m_mutex held
    std::optional<Choice> Resolve(std::string_view group, const PlayParams& params);
    VoiceHandle StartVoice(const SoundGroup* group, int variation, std::shared_ptr<const AudioClip> clip,
                           const PlayParams& params, float baseVolume, float basePitch, std::uint64_t playlist);
    bool MakeRoom(const SoundGroup* group);
    Voice* FindVoice(std::uint64_t id);
    const Voice* FindVoice(std::uint64_t id) const;
    Controller* FindController(std::uint64_t id);
    const Controller* FindController(std::uint64_t id) const;
    void EndVoice(Voice& voice, StopReason reason, std::int64_t frame);
    void BeginFade(Voice& voice, float target, std::int64_t frames, bool stopAfter);
    void FadeOutLocked(Voice& voice, float seconds);
    void RemoveDead();
    std::int64_t Frames(double seconds) const;
    void Render(float* out, std::int64_t frames);
    void RenderBlock(float* out, int frames);
    void MixVoice(Voice& voice, float* out, std::int64_t blockStart, int frames, float gainStart, float gainEnd);
    void UpdatePlaylists(std::int64_t now);
    std::uint64_t StartSong(Controller& controller, int song, std::int64_t startFrame, std::int64_t fadeInFrames);
    void ScheduleFollower(Controller& controller, Voice& current);
    void JumpToSong(Controller& controller, int target);
    void StopControllerVoices(Controller& controller, StopReason reason);
    int WrapSong(const Controller& controller, int song) const;
    void Emit(AudioRecordKind kind, std::int64_t frame, const Voice* voice, float value = 0.0f,
              StopReason reason = StopReason::Ended, std::uint64_t playlist = 0);

    const int m_sampleRate;
    const int m_maxVoices;
    mutable std::mutex m_mutex;
    std::atomic<std::int64_t> m_clock{0};
    std::shared_ptr<const SoundGroupLibrary> m_library;
    std::vector<Voice> m_voices;
    std::vector<Controller> m_controllers;
    std::vector<std::pair<const SoundGroup*, int>> m_sequenceCursor;
    std::uint64_t m_nextId = 1;
    bool m_enabled = true;
    float m_masterVolume = 1.0f;
    float m_playlistMaster = 1.0f;
    float m_effectsApplied = 1.0f;
    AudioRecorder* m_recorder = nullptr;
    mutable std::set<std::string, std::less<>> m_warnedNames;
};

}  // namespace engine
