#pragma once
// Plays the mix through an SDL2 audio device; SDL's audio thread calls AudioEngine::Mix.
#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class SdlAudioBackend final : public AudioBackend {
public:
    // Opens the default device. Returns nullptr and logs one line (with SDL's reason) when there is none.
    static std::unique_ptr<SdlAudioBackend> Open(AudioEngine& engine, int bufferFrames = 1024);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* Name() const override { return "sdl"; }
    // The device drives the clock; nothing to do per frame.
    void Update(double realDelta) override;
    using AudioBackend::Update;

    const std::string& DeviceDriver() const { return m_driver; }

private:
    SdlAudioBackend(AudioEngine& engine, std::uint32_t device, std::string driver);
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    AudioEngine& m_engine;
    std::uint32_t m_device = 0;
    std::string m_driver;
};

}  // namespace engine
