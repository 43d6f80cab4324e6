#pragma once
// Engine: everything one running game needs, assembled in one place for the window, the headless runner
// and the test harness alike: the world and its systems, the preference store, the phone-service
// stand-ins and the audio mixer.
#include "engine/core/World.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class PreferenceStore;
class AssetSystem;
class AudioEngine;
class AudioBackend;
namespace device {
struct Services;
struct RecordingServices;
}  // namespace device

struct EngineConfig {
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;   // ignored with inMemoryPrefs
    bool inMemoryPrefs = false;      // tests: nothing touches the disk
    std::string prefsVfs;            // tests: the SQLite VFS the store opens its file through (fault injection)
    bool recordingServices = false;  // tests and scripted runs: fakes instead of the desktop stand-ins
    bool window = false;             // a window will be tried (device audio starts once it opens)
    std::optional<std::uint64_t> seed;
};

// Touches the TypeInfo of every engine component and asset type so content can name them.
void RegisterEngineTypes();

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (the last one constructed that is alive).
    static Engine* Current();

    World& GetWorld() { return *m_world; }
    const World& GetWorld() const { return *m_world; }
    const EngineConfig& Config() const { return m_config; }
    PreferenceStore& Prefs() { return *m_prefs; }
    device::Services& Services() { return *m_services; }
    // Typed fakes when the engine was made with recordingServices, else null.
    device::RecordingServices* Recording() { return m_recording.get(); }
    AudioEngine& Audio() { return *m_audio; }
    AssetSystem& Assets() { return *m_assets; }
    const AssetSystem& Assets() const { return *m_assets; }

    // Sound to the audio device instead of the recording backend: once a window is open, so a run that
    // ends up headless never opens (or complains about) an audio device.
    void UseDeviceAudio();

    // One frame of `realDelta` seconds: services polled, the world's frame, audio advanced, prefs flushed.
    void Frame(double realDelta);
    std::int64_t FrameCount() const { return m_frames; }

private:
    EngineConfig m_config;
    std::unique_ptr<PreferenceStore> m_prefs;
    std::unique_ptr<device::Services> m_services;
    std::unique_ptr<device::RecordingServices> m_recording;
    std::unique_ptr<AudioEngine> m_audio;
    std::unique_ptr<AudioBackend> m_audioBackend;
    std::filesystem::path m_scratchCache;  // in-memory runs: downloads land here and go with the engine
    std::unique_ptr<World> m_world;
    AssetSystem* m_assets = nullptr;  // owned by the world
    std::int64_t m_frames = 0;
    Engine* m_previous = nullptr;
};

}  // namespace engine
