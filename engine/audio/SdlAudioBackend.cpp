/*
 * Feeds the engine's mix to an SDL2 audio device. Open starts SDL's audio subsystem, opens a
 * device whose callback gets the backend as its user data, then unpauses it; from there SDL's
 * audio thread pulls frames through Callback into AudioEngine::Mix. The engine is held by
 * reference and must outlive the backend.
 */
#include "engine/audio/SdlAudioBackend.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(AudioEngine& engine, int bufferFrames) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Warning("Audio: no audio device ({}); sound is recorded only", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = engine.SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = AudioEngine::kChannels;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = &SdlAudioBackend::Callback;
    // Built before the device because SDL needs its address as user data. Device id 0 makes the
    // destructor do nothing, so a failed open below quits the subsystem just once.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(engine, 0, ""));
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to the device's format, and the engine keeps its own rate.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        log::Warning("Audio: no audio device ({}); sound is recorded only", SDL_GetError());
        backend.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    backend->m_device = device;
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->m_driver = driver != nullptr ? driver : "";
    log::Info("Audio: {} Hz stereo on the \"{}\" driver, {} frame buffer", engine.SampleRate(), backend->m_driver,
              have.samples);
    // SDL opens devices paused; starting comes last, when m_device and m_driver are set.
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::SdlAudioBackend(AudioEngine& engine, std::uint32_t device, std::string driver)
    : m_engine(engine), m_device(device), m_driver(std::move(driver)) {}

SdlAudioBackend::~SdlAudioBackend() {
    if (m_device == 0) return;
    // Closing first stops the callback before the backend it points to is gone.
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Update(double) {}

void SdlAudioBackend::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // One frame holds a float per channel: 8192 stereo bytes are 8192 / 8 = 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * AudioEngine::kChannels);
    // SDL hands a byte buffer whose alignment suits its format (float here).
    float* out = reinterpret_cast<float*>(stream);
    backend->m_engine.Mix(out, frames);
}

}  // namespace engine
