/*
 * Checks the audio engine to the exact frame without a sound device. Tests move time by asking the
 * recording backend to advance or by calling MixLeft, which returns the mixed samples; both push
 * the same sample clock. The backend gathers records of starts, stops and fades, so timing can be
 * compared with what is heard. Clips hold one constant value, which makes an output sample the
 * plain product of clip value and volumes. At 48000 frames per second, a time in seconds times
 * kRate gives the expected frame.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace engine {
namespace {

using namespace audio_test;

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto library = std::make_shared<SoundGroupLibrary>();
        library->AddClip(ConstantClip("long", kRate * 4));
        library->AddGroup(Group("Beep", {ConstantClip("beep", kRate / 10)}));  // 4800 frames
        library->AddGroup(Group("Long", {ConstantClip("long", kRate * 4)}));
        library->AddGroup(Group("Other", {ConstantClip("other", kRate * 4, 0.5f)}));
        // The clip has 4800 samples at half the engine's rate, so it lasts 0.2 seconds, or 9600
        // output frames.
        SoundGroup half = Group("HalfRate", {ConstantClip("half", kRate / 10, 1.0f, kRate / 2)});
        library->AddGroup(half);
        engine.SetLibrary(library);
    }

    // Declared before the backend, which refers to it; members are destroyed in reverse order, so
    // the backend goes first.
    AudioEngine engine;
    RecordingAudioBackend backend{engine};
};

struct ScheduleCase {
    const char* name;
    std::int64_t clockBefore;  // frames mixed before the call
    double delay;              // < 0: use `absolute`
    // Seconds on the engine's own clock, used when delay is negative.
    double absolute;
    // Counted from the clock's zero, not from the moment of the call.
    std::int64_t expectedStart;
};

class ScheduledStart : public AudioEngineTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(ScheduledStart, BeginsOnTheExactFrame) {
    const ScheduleCase& c = GetParam();
    // Moves the clock off zero, so that a start counted from the wrong origin would be noticed.
    backend.AdvanceFrames(c.clockBefore);
    VoiceHandle voice = c.delay >= 0 ? engine.Play("Beep", 1.0f, std::nullopt, c.delay)
                                     : engine.PlayScheduled("Beep", c.absolute);
    ASSERT_TRUE(voice);
    EXPECT_TRUE(engine.IsPlaying(voice)) << "a scheduled voice counts as playing before it sounds";

    // Mix across the start and look at the samples themselves.
    const int frames = static_cast<int>(c.expectedStart - c.clockBefore) + 300;
    // The length reaches 300 frames past the start. With a clock of 333 and a start at 338, that
    // is 5 + 300 = 305 frames.
    std::vector<float> left = MixLeft(engine, frames);
    // The first mixed sample belongs to frame clockBefore, so the start frame is turned into an
    // index by subtracting it.
    const auto at = static_cast<std::size_t>(c.expectedStart - c.clockBefore);
    // A voice that starts at once has no earlier sample in this mix to compare with.
    if (at > 0) {
        EXPECT_EQ(left[at - 1], 0.0f);
    }
    // Full level on the very first frame: a plain start has no ramp.
    EXPECT_EQ(left[at], 1.0f);

    auto started = backend.RecordsOf(AudioRecordKind::Started, "Beep");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].frame, c.expectedStart);
    EXPECT_DOUBLE_EQ(started[0].time, double(c.expectedStart) / kRate);
}

// The delays convert at 48000 frames per second: 0.25 s is 12000 frames, and 0.0001 s is 4.8,
// rounded to 5. An absolute 0.5 s is frame 24000. An absolute 0.05 s is frame 2400, already past
// at 4800, so that voice starts at 4800.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScheduledStart,
    ::testing::Values(ScheduleCase{"NoDelay", 1000, 0.0, 0, 1000},
                      ScheduleCase{"DelayFromNow", 4800, 0.25, 0, 4800 + 12000},
                      ScheduleCase{"DelayInsideABlock", 333, 0.0001, 0, 333 + 5},
                      ScheduleCase{"AbsoluteClockTime", 4800, -1, 0.5, 24000},
                      ScheduleCase{"PastTimeStartsAtOnce", 4800, -1, 0.05, 4800}),
    [](const ::testing::TestParamInfo<ScheduleCase>& param) { return std::string(param.param.name); });

TEST_F(AudioEngineTest, TheClockFollowsFrameTimesWithoutDrift) {
    // Each update is worth 800 frames, and 600 of them make 480000. Rounding errors carried from
    // one update to the next would show up in this exact comparison.
    for (int i = 0; i < 600; ++i) backend.Update(1.0 / 60.0);
    EXPECT_EQ(engine.SampleClock(), 10 * kRate);
    Time time;
    time.SetTimeScale(0.0f);  // audio follows real time, not the game's time scale
    // The scale is zero by now, so the half second reaches the audio clock just because unscaled
    // time is used: 10 + 0.5 = 10.5.
    time.BeginFrame(0.5);
    backend.Update(time);
    EXPECT_DOUBLE_EQ(engine.DspTime(), 10.5);
}

TEST_F(AudioEngineTest, AChainStartsWhereTheFirstClipEnds) {
    backend.AdvanceFrames(1234);
    VoiceHandle first = engine.Play("Beep");
    auto info = engine.Info(first);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sampleCount, 4800);
    EXPECT_EQ(info->sampleRate, kRate);
    const double extra = 0.05;
    // The clip lasts 4800 / 48000 = 0.1 s and the gap adds 2400 frames, so Long is due at 1234 +
    // 4800 + 2400 = 8434.
    engine.PlayScheduled("Long", engine.DspTime() + double(info->sampleCount) / info->sampleRate + extra);
    backend.Update(1.0);
    auto beepEnd = backend.RecordsOf(AudioRecordKind::Stopped, "Beep");
    auto longStart = backend.RecordsOf(AudioRecordKind::Started, "Long");
    ASSERT_EQ(beepEnd.size(), 1u);
    ASSERT_EQ(longStart.size(), 1u);
    EXPECT_EQ(beepEnd[0].reason, StopReason::Ended);
    EXPECT_EQ(beepEnd[0].frame, 1234 + 4800);
    EXPECT_EQ(longStart[0].frame, 1234 + 4800 + 2400);
}

TEST_F(AudioEngineTest, StopGroupStopsOnlyThatGroup) {
    VoiceHandle a1 = engine.Play("Long");
    VoiceHandle a2 = engine.Play("Long");
    // Due at frame 96000, long after the stop at frame 1000, so it is still waiting when the group
    // is stopped.
    VoiceHandle later = engine.Play("Long", 1.0f, std::nullopt, 2.0);
    VoiceHandle b = engine.Play("Other");
    backend.AdvanceFrames(1000);
    engine.StopGroup("Long");
    EXPECT_FALSE(engine.IsPlaying(a1));
    EXPECT_FALSE(engine.IsPlaying(a2));
    EXPECT_FALSE(engine.IsPlaying(later));
    EXPECT_TRUE(engine.IsPlaying(b));
    EXPECT_FALSE(engine.IsGroupPlaying("Long"));
    EXPECT_TRUE(engine.IsGroupPlaying("Other"));

    auto stopped = backend.RecordsOf(AudioRecordKind::Stopped, "Long");
    ASSERT_EQ(stopped.size(), 3u);
    EXPECT_EQ(stopped[0].reason, StopReason::Stopped);
    EXPECT_EQ(stopped[0].frame, 1000);
    // The records follow the order of the Play calls, which puts the delayed voice last.
    EXPECT_EQ(stopped[2].reason, StopReason::Cancelled) << "the delayed one never started";

    std::vector<float> left = MixLeft(engine, 256);
    EXPECT_FLOAT_EQ(left[100], 0.5f) << "only the other group is heard";
}

TEST_F(AudioEngineTest, FadeOutReachesSilenceThenStops) {
    VoiceHandle voice = engine.Play("Long");
    backend.AdvanceFrames(4800);
    engine.FadeOut("Long", 0.1f);  // 4800 frames
    // Covers the whole fade and 512 frames beyond it, so the silence after the end is checked too.
    std::vector<float> left = MixLeft(engine, 4800 + 512);
    EXPECT_NEAR(left[0], 1.0f, 1e-3f);
    // Halfway through a linear fade, the level is half.
    EXPECT_NEAR(left[2400], 0.5f, 1e-3f);
    // Each sample must be lower than the one before; a gain changed once per block would fail
    // here. ASSERT stops at the first bad index instead of reporting thousands.
    for (std::size_t i = 1; i < 4800; ++i) ASSERT_LT(left[i], left[i - 1]) << "at " << i;
    EXPECT_LT(left[4799], 1e-3f);
    for (std::size_t i = 4800; i < left.size(); ++i) ASSERT_EQ(left[i], 0.0f) << "at " << i;
    EXPECT_FALSE(engine.IsPlaying(voice));

    auto fades = backend.RecordsOf(AudioRecordKind::FadeOut, "Long");
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0].frame, 4800);
    auto stopped = backend.RecordsOf(AudioRecordKind::Stopped, "Long");
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0].reason, StopReason::FadedOut);
    // The fade began at frame 4800 and ran for 4800 frames.
    EXPECT_EQ(stopped[0].frame, 9600);
}

TEST_F(AudioEngineTest, ZeroSecondFadeStopsAtOnceAndFadeInRisesFromSilence) {
    VoiceHandle voice = engine.Play("Long");
    engine.FadeOut("Long", 0.0f);
    // No frame has been mixed since the call, so a zero-length fade does not wait for the mixer.
    EXPECT_FALSE(engine.IsPlaying(voice));

    // The earlier voice has stopped, so the sound measured below comes from a voice that FadeIn
    // starts itself.
    engine.FadeIn("Long", 0.01f);  // 480 frames
    std::vector<float> left = MixLeft(engine, 1000);
    EXPECT_LT(left[0], 0.01f);
    EXPECT_NEAR(left[240], 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(left[600], 1.0f);
}

TEST_F(AudioEngineTest, PitchResamplesAndZeroMeansTheVariationsPitch) {
    struct Case {
        const char* group;
        std::optional<float> pitch;
        std::int64_t expectedLength;
    };
    // Length is the sample count divided by pitch, scaled by engine rate over clip rate. Pitch 2
    // gives 4800 / 2 = 2400 and pitch 0.5 gives 9600; HalfRate gives 4800 * 48000 / 24000 = 9600.
    const Case cases[] = {
        {"Beep", std::nullopt, 4800},
        {"Beep", 2.0f, 2400},
        {"Beep", 0.5f, 9600},
        {"Beep", 0.0f, 4800},  // callers pass 0 for "no override"
        {"HalfRate", std::nullopt, 9600},
    };
    for (const Case& c : cases) {
        // A pitch of -1 in the trace stands for no override.
        SCOPED_TRACE(::testing::Message() << c.group << " pitch " << c.pitch.value_or(-1));
        backend.ClearRecords();
        const std::int64_t start = engine.SampleClock();
        engine.Play(c.group, 1.0f, c.pitch);
        // Longer than the longest case, 9600 frames, so a voice has ended before the next case
        // begins.
        backend.AdvanceFrames(20000);
        auto stopped = backend.RecordsOf(AudioRecordKind::Stopped, c.group);
        ASSERT_EQ(stopped.size(), 1u);
        // The clock keeps running from case to case, so the length is measured from this case's
        // own start.
        EXPECT_EQ(stopped[0].frame - start, c.expectedLength);
    }
}

TEST_F(AudioEngineTest, VolumesMultiplyAndTheMasterSwitchMutesWhileTheClockRuns) {
    VoiceHandle voice = engine.Play("Other", 0.5f);  // clip value 0.5
    // Play volume 0.5 times clip value 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(MixLeft(engine, 512)[300], 0.25f);

    engine.SetSoundEnabled(false);
    MixLeft(engine, 256);  // the block where the mute ramps in
    std::vector<float> muted = MixLeft(engine, 512);
    for (float sample : muted) ASSERT_EQ(sample, 0.0f);
    // Muting leaves the voice alive and moving through its clip, so sound can return without a new
    // Play.
    EXPECT_TRUE(engine.IsPlaying(voice));
    EXPECT_EQ(engine.SampleClock(), 512 + 256 + 512);

    engine.SetSoundEnabled(true);
    engine.SetMasterVolume(0.5f);
    // Lets the gain change settle in one block before measuring. The level is then 0.5 * 0.5 * 0.5
    // = 0.125.
    MixLeft(engine, 256);
    EXPECT_FLOAT_EQ(MixLeft(engine, 256)[10], 0.125f);
}

TEST_F(AudioEngineTest, PauseHoldsThePlayPosition) {
    VoiceHandle voice = engine.Play("Beep");
    backend.AdvanceFrames(2400);
    engine.Pause(voice);
    EXPECT_FALSE(engine.IsPlaying(voice));
    backend.AdvanceFrames(10000);
    engine.Resume(voice);
    backend.AdvanceFrames(10000);
    auto stopped = backend.RecordsOf(AudioRecordKind::Stopped, "Beep");
    ASSERT_EQ(stopped.size(), 1u);
    // 2400 frames play, 10000 pass while paused, and the remaining 2400 play after Resume, which
    // gives 14800. The pause itself leaves no Stopped record.
    EXPECT_EQ(stopped[0].frame, 2400 + 10000 + 2400);
}

struct RetriggerCase {
    Retrigger rule;
    bool thirdPlays;
    bool firstSurvives;
};

class VoiceLimit : public ::testing::TestWithParam<RetriggerCase> {};

TEST_P(VoiceLimit, FollowsTheGroupsRetriggerRule) {
    // Builds its own engine instead of using the shared fixture, because the group's limits must
    // be set before it goes into the library.
    AudioEngine engine;
    RecordingAudioBackend backend(engine);
    auto library = std::make_shared<SoundGroupLibrary>();
    SoundGroup group = Group("Shot", {ConstantClip("shot", kRate)});
    // Two voices fit, so the third Play below is the one that meets the limit.
    group.m_Voices = 2;
    group.m_Retrigger = GetParam().rule;
    library->AddGroup(group);
    engine.SetLibrary(library);

    VoiceHandle first = engine.Play("Shot");
    VoiceHandle second = engine.Play("Shot");
    VoiceHandle third = engine.Play("Shot");
    // A refused Play returns an empty handle, which converts to false.
    EXPECT_EQ(static_cast<bool>(third), GetParam().thirdPlays);
    EXPECT_EQ(engine.IsPlaying(first), GetParam().firstSurvives);
    EXPECT_TRUE(engine.IsPlaying(second));
    // The limit holds under both rules; they differ in which voice gives way.
    EXPECT_EQ(engine.VoiceCount(), 2);
    if (!GetParam().firstSurvives) {
        auto stopped = backend.RecordsOf(AudioRecordKind::Stopped, "Shot");
        ASSERT_EQ(stopped.size(), 1u);
        EXPECT_EQ(stopped[0].voice, first);
    }
}

// StopOldest gives the first voice's place to the third, while Ignore refuses the third and leaves
// the first alone.
INSTANTIATE_TEST_SUITE_P(Rules, VoiceLimit,
                         ::testing::Values(RetriggerCase{Retrigger::StopOldest, true, false},
                                           RetriggerCase{Retrigger::Ignore, false, true}));

TEST(AudioVariations, RandomChoicesRepeatUnderTheSameSeed) {
    AudioEngine engine;
    auto library = std::make_shared<SoundGroupLibrary>();
    SoundGroup group = Group("Hit", {ConstantClip("a", 4800), ConstantClip("b", 4800), ConstantClip("c", 4800),
                                     ConstantClip("d", 4800)});
    for (SoundVariation& v : group.m_Variations) {
        // The random offset is added to a base pitch of 1, hence the range from 0.9 to 1.1 checked
        // below.
        v.m_RandomPitchMin = -0.1f;
        v.m_RandomPitchMax = 0.1f;
    }
    library->AddGroup(group);
    engine.SetLibrary(library);

    auto draw = [&](std::uint64_t seed) {
        // Reseeding on each call makes a sequence depend on the seed alone, not on earlier draws.
        random::Seed(seed);
        std::vector<std::pair<std::string, float>> picks;
        for (int i = 0; i < 40; ++i) {
            VoiceHandle voice = engine.Play("Hit");
            auto info = engine.Info(voice);
            picks.emplace_back(info->variation, info->pitch);
            // Stopped at once so that 40 voices do not pile up against a voice limit; the info is
            // read while the voice is still live.
            engine.Stop(voice);
        }
        return picks;
    };
    auto first = draw(1234);
    EXPECT_EQ(draw(1234), first);
    EXPECT_NE(draw(99), first);
    std::set<std::string> names;
    for (const auto& [name, pitch] : first) {
        names.insert(name);
        EXPECT_GE(pitch, 0.9f);
        EXPECT_LE(pitch, 1.1f);
    }
    // Forty draws over four clips could in theory miss one, but the seed is fixed, so the outcome
    // repeats from run to run.
    EXPECT_EQ(names.size(), 4u);

    // A named variation and an explicit pitch draw nothing.
    random::Seed(5);
    // Remembers the first value after this seed. After reseeding and playing, the next value must
    // still be that one; a single draw inside Play would shift it.
    float before = random::Value();
    random::Seed(5);
    PlayParams params;
    params.variation = "c";
    params.pitch = 1.0f;
    auto info = engine.Info(engine.Play("Hit", params));
    EXPECT_EQ(info->variation, "c");
    EXPECT_FLOAT_EQ(info->pitch, 1.0f);
    EXPECT_EQ(random::Value(), before);
    EXPECT_EQ(engine.Variations("Hit"), (std::vector<std::string>{"a", "b", "c", "d"}));
    // The generator is shared, so a fixed seed left in place would carry over into later tests.
    random::Unseed();
}

TEST(AudioVariations, SequenceModeTakesTurns) {
    AudioEngine engine;
    auto library = std::make_shared<SoundGroupLibrary>();
    SoundGroup group = Group("Step", {ConstantClip("l", 10), ConstantClip("r", 10)});
    group.m_VariationMode = VariationMode::Sequence;
    library->AddGroup(group);
    engine.SetLibrary(library);
    std::vector<std::string> order;
    // Nothing is mixed between the calls, so the turns follow the number of plays and not the end
    // of a clip.
    for (int i = 0; i < 4; ++i) order.push_back(engine.Info(engine.Play("Step"))->variation);
    EXPECT_EQ(order, (std::vector<std::string>{"l", "r", "l", "r"}));
}

TEST_F(AudioEngineTest, UnknownGroupsAreLoggedOnceAndNoGroupNamesAreSilent) {
    LogCapture capture;
    EXPECT_FALSE(engine.Play("Missing"));
    EXPECT_FALSE(engine.Play("Missing"));
    EXPECT_FALSE(engine.Play(""));
    EXPECT_FALSE(engine.Play("[Uncategorized]"));
    EXPECT_FALSE(engine.PlayClip("nothing"));
    int warnings = 0;
    for (const LogLine& line : capture.Lines()) warnings += line.level == LogLevel::Warning;
    // One warning covers both "Missing" calls and one comes from the unknown clip. The empty name
    // and "[Uncategorized]" add none.
    EXPECT_EQ(warnings, 2);
    EXPECT_TRUE(capture.Contains("\"Missing\"", LogLevel::Warning));
    EXPECT_EQ(engine.VoiceCount(), 0);
}

TEST_F(AudioEngineTest, RecordHandlersMayPlaySounds) {
    int started = 0;
    Subscription sub = backend.OnRecorded.Subscribe([&](const AudioRecord& record) {
        // Plays from inside the record callback. The counter lets just the first start trigger
        // another sound; without it, each Beep would start the next one.
        if (record.kind == AudioRecordKind::Started && record.group == "Beep" && ++started == 1) engine.Play("Beep");
    });
    engine.Play("Beep");
    backend.Update(0.05);
    // A second step gives the voice started by the handler time to be recorded as well.
    backend.Update(0.05);
    EXPECT_EQ(started, 2);
}

TEST(AudioEngineLimits, ManyVoicesStealTheOldest) {
    // The second setting caps the engine at four voices.
    AudioEngine engine(AudioEngineConfig{kRate, 4});
    auto library = std::make_shared<SoundGroupLibrary>();
    library->AddGroup(Group("Any", {ConstantClip("any", kRate)}));
    engine.SetLibrary(library);
    VoiceHandle first = engine.Play("Any");
    // Together with the first, this makes five plays for four places, so the oldest is dropped.
    for (int i = 0; i < 4; ++i) engine.Play("Any");
    EXPECT_EQ(engine.VoiceCount(), 4);
    EXPECT_FALSE(engine.IsPlaying(first));
}

}  // namespace
}  // namespace engine
