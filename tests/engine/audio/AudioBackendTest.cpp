/*
 * Checks which audio backend is chosen and who moves the engine's sample clock. The SDL tests set
 * SDL_AUDIODRIVER through a scoped guard before they open a backend, because SDL reads the
 * variable when its audio starts. The clock then serves as evidence: it advances when a backend
 * pulls samples and stands still once the device is closed.
 */
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/base/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace engine {
namespace {

// Picks the SDL audio driver for one test.
class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* driver) {
        // Copied into a string at once, since the setenv below may invalidate the pointer from
        // getenv.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) m_saved = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ScopedAudioDriver() {
        // An empty optional means the variable was not set before, so it is removed rather than
        // left with a value.
        if (m_saved)
            setenv("SDL_AUDIODRIVER", m_saved->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    // A copy would restore the environment a second time, possibly over a newer setting.
    ScopedAudioDriver(const ScopedAudioDriver&) = delete;
    ScopedAudioDriver& operator=(const ScopedAudioDriver&) = delete;

private:
    std::optional<std::string> m_saved;
};

TEST(AudioBackend, AMissingDeviceFallsBackToRecordingWithOneLogLine) {
    // A driver name no SDL build has stands in for a machine without sound hardware.
    ScopedAudioDriver driver("no-such-audio-driver");

    AudioEngine engine;
    // Starts after the engine is built, so the count of one line covers backend creation and
    // nothing earlier.
    LogCapture capture;
    std::unique_ptr<AudioBackend> backend = CreateAudioBackend(engine, AudioBackendKind::Sdl);
    ASSERT_NE(backend, nullptr);
    EXPECT_STREQ(backend->Name(), "recording");
    EXPECT_TRUE(capture.Contains("no audio device", LogLevel::Warning));
    EXPECT_EQ(capture.Lines().size(), 1u);
    backend->Update(0.5);
    // Half a second at 48000 frames per second is 24000 frames.
    EXPECT_EQ(engine.SampleClock(), 24000);
}

TEST(AudioBackend, TheDeviceThreadMixesWhileTheGameThreadPlays) {
    // SDL's dummy driver runs a real callback thread without sound hardware.
    ScopedAudioDriver driver("dummy");
    AudioEngine engine;
    auto library = std::make_shared<SoundGroupLibrary>();
    library->AddGroup(audio_test::Group("Tick", {audio_test::ConstantClip("tick", 480)}));
    engine.SetLibrary(library);
    auto backend = SdlAudioBackend::Open(engine, 256);
    if (!backend) GTEST_SKIP() << "this SDL has no dummy audio driver";
    EXPECT_EQ(backend->DeviceDriver(), "dummy");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);  // only a broken device waits this long
    int plays = 0;
    // Play runs on this thread while the device callback mixes, so the two overlap. The deadline
    // ends the loop even if the clock never moves.
    while (engine.SampleClock() < 512 && std::chrono::steady_clock::now() < deadline) {
        engine.Play("Tick");
        ++plays;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GE(engine.SampleClock(), 512) << "the device thread pulled samples";
    EXPECT_GT(plays, 0);
    // The engine is declared first and outlives the backend, so callbacks have a valid engine
    // until the device closes. The clock is read after that.
    backend.reset();
    const std::int64_t stopped = engine.SampleClock();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(engine.SampleClock(), stopped) << "closing the device ends the callbacks";
}

TEST(AudioBackend, RecordingIsUsedWhenAsked) {
    AudioEngine engine;
    auto backend = CreateAudioBackend(engine, AudioBackendKind::Recording);
    EXPECT_STREQ(backend->Name(), "recording");
}

}  // namespace
}  // namespace engine
