/*
 * Decodes WAV data built in memory and checks the samples, then feeds in damaged or unsupported
 * data and checks that each error names both the file and the problem. WavBytes makes the input;
 * only the last check goes to LoadWav and a path on disk.
 */
#include "engine/audio/WavFile.h"
#include "tests/engine/audio/WavTestSupport.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace audio_test;

TEST(WavFile, ReadsSixteenBitStereo) {
    // Six interleaved samples in two channels make three frames.
    std::string bytes = WavBytes({0, 16384, -32768, 32767, 100, -100}, 2, 22050);
    WavLoadResult result = DecodeWav(bytes, "shot.wav", "shot");
    ASSERT_TRUE(result) << result.error;
    const AudioClip& clip = *result.clip;
    EXPECT_EQ(clip.name, "shot");
    EXPECT_EQ(clip.channels, 2);
    EXPECT_EQ(clip.sampleRate, 22050);
    EXPECT_EQ(clip.FrameCount(), 3);
    // Samples are divided by 32768: 16384 gives 0.5 and -32768 gives -1, while 32767 falls just
    // short of 1, hence the tolerance below.
    EXPECT_FLOAT_EQ(clip.samples[1], 0.5f);
    EXPECT_FLOAT_EQ(clip.samples[2], -1.0f);
    EXPECT_NEAR(clip.samples[3], 1.0f, 1e-4f);
}

TEST(WavFile, BadFilesNameTheFileAndTheProblem) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* fragment;
    };
    std::string truncated = WavBytes({1, 2, 3, 4}, 1, 48000);
    // Cuts into the data chunk, leaving 5 of the 8 bytes its header promises.
    truncated.resize(truncated.size() - 3);
    // NoData keeps 36 bytes: the 12-byte RIFF header and the 24-byte fmt chunk, with nothing after
    // them.
    const Case cases[] = {
        {"NotRiff", "hello, this is text", "not a RIFF/WAVE file"},
        {"EightBit", WavBytes({1, 2}, 1, 48000, 8), "8-bit"},
        {"Float", WavBytes({1, 2}, 1, 48000, 16, 3), "not PCM"},
        {"SixChannels", WavBytes({1, 2, 3, 4, 5, 6}, 6, 48000), "6 channels"},
        {"TruncatedData", truncated, "chunk \"data\" is truncated"},
        {"NoData", WavBytes({}, 1, 48000).substr(0, 36), "no data chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WavLoadResult result = DecodeWav(c.bytes, "sounds/bad.wav", "bad");
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find("sounds/bad.wav: "), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.fragment), std::string::npos) << result.error;
    }
    WavLoadResult missing = LoadWav("/nonexistent/dir/x.wav", "x");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("/nonexistent/dir/x.wav"), std::string::npos);
}

}  // namespace
}  // namespace engine
