#include "engine/app/Engine.h"

#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SoundGroupLibrary.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/device/CurrentServices.h"
#include "engine/device/Services.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

Engine::Engine(EngineConfig config) : m_config(std::move(config)) {
    m_previous = g_current;
    g_current = this;
    ResetAllStatics();  // a fresh engine starts from clean static state, in tests and in the app alike
    if (m_config.seed) random::Seed(*m_config.seed);

    if (m_config.inMemoryPrefs) m_prefs = std::make_unique<MemoryPreferenceStore>();
    else m_prefs = SqlitePreferenceStore::OpenInDirectory(m_config.dataDir);
    PlayerPrefs::SetStore(m_prefs.get());

    if (m_config.recordingServices) {
        m_recording = std::make_unique<device::RecordingServices>(device::MakeRecordingServices());
        m_services = std::make_unique<device::Services>(std::move(m_recording->services));
    } else {
        m_services = std::make_unique<device::Services>(device::MakeDesktopServices(m_config.dataDir));
    }

    device::SetCurrent(m_services.get());

    m_audio = std::make_unique<AudioEngine>();
    const auto library = m_config.contentDir / "audio" / "sounds.json";
    if (std::filesystem::exists(library)) {
        auto loaded = SoundGroupLibrary::LoadFile(library);
        for (const auto& error : loaded.errors) log::Error("{}", error);
        if (loaded.library) m_audio->SetLibrary(loaded.library);
    }
    m_audioBackend = CreateAudioBackend(*m_audio, m_config.window ? AudioBackendKind::Sdl : AudioBackendKind::Recording);

    m_world = std::make_unique<World>();
    AssetSettings assets;
    assets.contentFolder = m_config.contentDir;
    if (!m_config.inMemoryPrefs) assets.cacheFolder = m_config.dataDir / "content-cache";
    assets.webClient = m_services->web.get();
    m_assets = &m_world->AddSystem<AssetSystem>(*m_world, assets);
}

Engine::~Engine() {
    m_world.reset();
    m_audioBackend.reset();
    PlayerPrefs::Save();
    PlayerPrefs::SetStore(nullptr);
    if (device::Current() == m_services.get()) device::SetCurrent(nullptr);
    if (g_current == this) g_current = m_previous;
}

void Engine::Frame(double realDelta) {
    m_services->Poll(m_world->GetTime().UnscaledTime());
    m_world->Frame(realDelta);
    m_audioBackend->Update(realDelta);
    PlayerPrefs::Save();
    ++m_frames;
}

}  // namespace engine
