/*
 * Puts a running game together in a fixed order and takes it apart again. The constructor resets
 * static state, then sets up preferences, device services and audio, and last the world, whose
 * systems lean on what came before. Frame drives those parts once per step, and the destructor
 * starts with the world for the same reason. The preference store, the services and the engine
 * itself are also published through globals, which the destructor withdraws.
 */
#include "engine/app/Engine.h"

#include <unistd.h>

#include <atomic>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/RegisterAnimTypes.h"
#include "engine/assets/AssetSystem.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/RegisterCameraTypes.h"
#include "engine/fx/FloatingNumbers.h"
#include "engine/fx/RegisterFxTypes.h"
#include "engine/input/InputSystem.h"
#include "engine/input/RegisterInputTypes.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/nav/RegisterNavTypes.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/spline/RegisterSplineTypes.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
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

// The constructor calls this before it creates the world; a new engine module with reflected types
// adds its call here.
void RegisterEngineTypes() {
    RegisterPhysicsTypes();
    RegisterNavTypes();
    RegisterAnimTypes();
    RegisterSplineTypes();
    RegisterCameraTypes();
    RegisterFxTypes();
    RegisterUiTypes();
    RegisterInputTypes();
    RegisterRenderTypes();
}

Engine::Engine(EngineConfig config) : m_config(std::move(config)) {
    // Engines nest: if B is made while A lives, Current() is B, and A again once B is gone. This
    // counts on the later engine being destroyed first.
    m_previous = g_current;
    g_current = this;
    // Comes before the seed, the store and the services are set, so the reset cannot undo them.
    ResetAllStatics();  // a fresh engine starts from clean static state, in tests and in the app alike
    if (m_config.seed) random::Seed(*m_config.seed);

    if (m_config.inMemoryPrefs) m_prefs = std::make_unique<MemoryPreferenceStore>();
    else
        m_prefs = std::make_unique<SqlitePreferenceStore>(m_config.dataDir / SqlitePreferenceStore::kFileName,
                                                          m_config.prefsVfs);
    // PlayerPrefs gets a plain pointer; m_prefs keeps the ownership, and the destructor clears the
    // pointer before the store is freed.
    PlayerPrefs::SetStore(m_prefs.get());

    if (m_config.recordingServices) {
        // The services move out of the recording into m_services, so the rest of the engine
        // reaches both kinds the same way. m_recording stays null in a desktop run.
        m_recording = std::make_unique<device::RecordingServices>(device::MakeRecordingServices());
        m_services = std::make_unique<device::Services>(std::move(m_recording->services));
    } else {
        m_services = std::make_unique<device::Services>(device::MakeDesktopServices(m_config.dataDir));
    }

    device::SetCurrent(m_services.get());

    m_audio = std::make_unique<AudioEngine>();
    const auto library = m_config.contentDir / "audio" / "sounds.json";
    // A content folder without a sound library is accepted without a message. Load errors are
    // logged, and the library is still used if one came back.
    if (std::filesystem::exists(library)) {
        auto loaded = SoundGroupLibrary::LoadFile(library);
        for (const auto& error : loaded.errors) log::Error("{}", error);
        if (loaded.library) m_audio->SetLibrary(loaded.library);
    }
    m_audioBackend = CreateAudioBackend(*m_audio, AudioBackendKind::Recording);

    RegisterEngineTypes();
    m_world = std::make_unique<World>();
    // Systems run in the order they are added: input first, then loading, physics and navigation in the
    // physics step, then animation, cameras, effects and the UI after the frame's hooks.
    m_world->AddSystem<InputSystem>(*m_world);
    AssetSettings assets;
    assets.contentFolder = m_config.contentDir;
    if (!m_config.inMemoryPrefs) {
        assets.cacheFolder = m_config.dataDir / "content-cache";
    } else {
        // Nothing of an in-memory run may reach the player's own cache, nor another run's.
        static std::atomic<int> runs{0};
        // The process id keeps processes apart and the counter keeps engines within one process
        // apart: the second such engine of process 4321 uses dorvane-cache-4321-1.
        m_scratchCache = std::filesystem::temp_directory_path() /
                         ("dorvane-cache-" + std::to_string(getpid()) + "-" + std::to_string(runs.fetch_add(1)));
        assets.cacheFolder = m_scratchCache;
    }
    // A borrowed pointer: the services must outlive the world, which the destructor sees to.
    assets.webClient = m_services->web.get();
    m_assets = &m_world->AddSystem<AssetSystem>(*m_world, assets);
    m_world->AddSystem<PhysicsWorld>(*m_world);
    NavigationSystem::Install(*m_world);
    AnimationSystem::Install(*m_world);
    CameraSystem::Install(*m_world);
    FloatingNumbers::Install(*m_world);
    UISystem& ui = m_world->AddSystem<UISystem>(*m_world);
    // World-space canvases take pointer hits through the camera that draws them.
    ui.SetScreenRayProvider([world = m_world.get()](const Canvas& canvas, Vec2 point) -> std::optional<UiRay> {
        // A canvas without a camera of its own falls back to the main one. A canvas whose camera
        // object lacks a Camera component does not: it gets no ray.
        SceneObject* cameraObject = canvas.RootCanvas().WorldCamera();
        Camera* camera = cameraObject ? cameraObject->GetComponent<Camera>() : Camera::Main(*world);
        if (!camera) return std::nullopt;
        Ray ray = camera->ScreenPointToRay({point, 0.0f});
        return UiRay{ray.origin, ray.direction};
    });
}

// The world goes first, while the services, store and mixer its systems may use still exist. The
// scratch folder goes after the asset system that was given it, and the flush comes late enough to
// include preferences changed during teardown.
Engine::~Engine() {
    m_world.reset();
    m_audioBackend.reset();
    if (!m_scratchCache.empty()) {
        // The error code overload reports a failed delete without throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_scratchCache, ec);
    }
    PlayerPrefs::Flush();
    PlayerPrefs::SetStore(nullptr);
    if (device::Current() == m_services.get()) device::SetCurrent(nullptr);
    if (g_current == this) g_current = m_previous;
}

void Engine::UseDeviceAudio() {
    // The old backend is gone before the new one is made, so the mixer does not have two at once.
    m_audioBackend.reset();
    m_audioBackend = CreateAudioBackend(*m_audio, AudioBackendKind::Sdl);
}

// Services are polled with the time the world had before this step. The frame is counted last, so
// one that throws is missing from FrameCount.
void Engine::Frame(double realDelta) {
    m_services->Poll(m_world->GetTime().UnscaledTime());
    m_world->Frame(realDelta);
    m_audioBackend->Update(realDelta);
    PlayerPrefs::Save();
    ++m_frames;
}

}  // namespace engine
