#pragma once
// Small value types shared by the mixer, its backends and the game's audio code.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// A voice: one playing (or scheduled) sound. Stays valid as a key after the voice ends; it then reads as
// not playing.
struct VoiceHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(VoiceHandle, VoiceHandle) = default;
};

// A playlist controller: one music player with its own volume, playing one playlist.
struct PlaylistHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(PlaylistHandle, PlaylistHandle) = default;
};

struct PlayParams {
    // A fraction of the group's (and variation's) volume.
    float volume = 1.0f;
    // Replaces the variation's pitch (and its random range) when set and above zero. Zero or below means
    // "no override", as callers that pass 0 for "default" expect.
    std::optional<float> pitch;
    // Seconds after the current sample clock.
    double delay = 0.0;
    // An absolute sample-clock time in seconds; wins over `delay`. A time already past starts at once.
    std::optional<double> startTime;
    // Plays this named variation instead of choosing one.
    std::string variation;
    // Seconds to ramp up from silence.
    float fadeIn = 0.0f;
    // Overrides the group's loop setting.
    std::optional<bool> loop;
};

enum class StopReason {
    Ended,      // the clip played to its end
    Stopped,    // Stop, StopGroup or StopAll
    FadedOut,   // a fade reached silence
    Stolen,     // made room for a newer voice
    Cancelled,  // stopped before its scheduled start
};

enum class AudioRecordKind { Scheduled, Started, Stopped, FadeOut, FadeIn, PlaylistSong, PlaylistStopped };

// One thing the mixer did, stamped with the sample clock. Backends that record keep these.
struct AudioRecord {
    AudioRecordKind kind = AudioRecordKind::Started;
    std::int64_t frame = 0;  // sample clock at which it happened (or will, for Scheduled)
    double time = 0.0;       // the same in seconds
    VoiceHandle voice;
    PlaylistHandle playlist;
    std::string group;
    std::string variation;
    std::string clip;
    float value = 0.0f;  // fade seconds; song index for PlaylistSong
    StopReason reason = StopReason::Ended;
};

struct VoiceInfo {
    std::string group;
    std::string variation;
    std::string clip;
    std::int64_t sampleCount = 0;  // frames of the clip
    int sampleRate = 0;
    double clipLength = 0.0;  // seconds at pitch 1
    double startTime = 0.0;   // sample-clock seconds
    float pitch = 1.0f;
    bool started = false;
    bool paused = false;
    bool loop = false;
};

// Receives the mixer's records. Called with the mixer's lock held, possibly on the mixing thread: it must
// not call back into the engine.
class AudioRecorder {
public:
    virtual ~AudioRecorder() = default;
    virtual void Record(const AudioRecord& record) = 0;
};

}  // namespace engine
