#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

TEST(AudioBackend, AMissingDeviceFallsBackToRecordingWithOneLogLine) {
    // A driver name no SDL build has stands in for a machine without sound hardware.
    const char* old = std::getenv("SDL_AUDIODRIVER");
    std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);

    AudioEngine engine;
    LogCapture capture;
    std::unique_ptr<AudioBackend> backend = CreateAudioBackend(engine, AudioBackendKind::Sdl);
    ASSERT_NE(backend, nullptr);
    EXPECT_STREQ(backend->Name(), "recording");
    EXPECT_TRUE(capture.Contains("no audio device", LogLevel::Warning));
    EXPECT_EQ(capture.Lines().size(), 1u);
    backend->Update(0.5);
    EXPECT_EQ(engine.SampleClock(), 24000);

    if (saved)
        setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioBackend, RecordingIsUsedWhenAsked) {
    AudioEngine engine;
    auto backend = CreateAudioBackend(engine, AudioBackendKind::Recording);
    EXPECT_STREQ(backend->Name(), "recording");
}

}  // namespace
}  // namespace engine
