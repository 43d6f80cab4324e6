/*
 * Checks a haptics controller made of static calls: which presets the rate limit holds back, what
 * forcing does, how long a constant vibration blocks another, and how the on/off setting is read.
 * SetUp puts recording services behind the controller, a test then plays something and advances
 * the world's clock, and the recorder tells what got through. The controller's state is static, so
 * it is cleared both before and after a test. Where the rate limit matters, the time stamp of the
 * last vibration is checked along with the counts.
 */
#include "framework/VibrationController.h"

#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/device/CurrentServices.h"
#include "engine/device/RecordingHaptics.h"
#include "engine/device/Services.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

namespace KorvaKit::Utilities {
namespace {

using engine::device::HapticCall;
using engine::device::HapticPreset;
using VC = VibrationController;

// The game paused (time scale 0): the limit runs on unscaled time all the same.
class VibrationControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first so that an enabled switch or a time stamp left by an earlier test cannot
        // decide this one.
        engine::ResetAllStatics();
        engine::device::SetCurrent(&fakes.services);
        world.GetTime().SetTimeScale(0.0f);
        Advance(1.0);  // well past the start-up stamp of 0
    }
    void TearDown() override {
        // The current services are a pointer into this fixture, so it is taken back before the
        // fixture is destroyed.
        engine::device::SetCurrent(nullptr);
        VC::Reset();
    }
    // One frame of the whole length, not a series of short ones.
    void Advance(double seconds) { world.Frame(seconds); }
    std::size_t Played(HapticPreset preset) const { return fakes.haptics->Count(preset); }

    engine::World world;
    engine::device::RecordingServices fakes = engine::device::MakeRecordingServices();
};

TEST_F(VibrationControllerTest, RateLimitedPresetsNeedMoreThanTheGap) {
    struct Case {
        double gap;
        std::size_t expected;
    };
    for (const Case c : {Case{0.05, 1}, Case{0.15, 2}}) {
        // Each case starts with an empty record and a full second since the last vibration, so the
        // first trigger plays and the gap alone decides the second: 0.05 leaves one, 0.15 gives
        // two.
        fakes.haptics->Clear();
        Advance(1.0);
        VC::PlayMediumTrigger();
        Advance(c.gap);
        VC::PlayMediumTrigger();
        EXPECT_EQ(Played(HapticPreset::MediumImpact), c.expected) << "gap " << c.gap;
    }
}

TEST_F(VibrationControllerTest, AForcedPresetInTheGapPlaysWithoutMovingTheStamp) {
    VC::PlayLightTrigger();
    const double stamp = VC::LastVibrationPlayedAt();
    Advance(0.05);
    // The argument forces the preset past the limit. Because the stamp stays put, the failure
    // below is measured over 0.11 and not over 0.06.
    VC::PlaySuccess(true);
    EXPECT_EQ(Played(HapticPreset::Success), 1u);
    EXPECT_EQ(VC::LastVibrationPlayedAt(), stamp);
    Advance(0.06);  // 0.11 after the light impact, 0.06 after the forced success
    VC::PlayFailure();
    EXPECT_EQ(Played(HapticPreset::Failure), 1u) << "measured from the light impact";
}

TEST_F(VibrationControllerTest, SelectionIgnoresTheLimitAndLeavesTheStamp) {
    VC::PlayHeavyTrigger();
    const double stamp = VC::LastVibrationPlayedAt();
    // Five calls 0.01 apart follow right after the heavy impact, closer than the gap that holds
    // back a medium one, and still each is played.
    for (int shot = 0; shot < 5; ++shot) {
        VC::PlaySelection();
        Advance(0.01);
    }
    EXPECT_EQ(Played(HapticPreset::Selection), 5u);
    EXPECT_EQ(VC::LastVibrationPlayedAt(), stamp);
}

TEST_F(VibrationControllerTest, SwitchedOffNothingPlaysAndTheStampStays) {
    VC::PlayWarning();
    const double stamp = VC::LastVibrationPlayedAt();
    // Drops the warning from the record, so that an empty list speaks for the calls below alone.
    fakes.haptics->Clear();
    VC::SetEnabled(false);
    // Moves well past the limit, which leaves the switch as the one reason for silence; even the
    // forced preset must obey it.
    Advance(0.5);
    VC::PlaySelection();
    VC::PlayMediumTrigger(true);
    VC::PlayContinuous(1.0f, 0.5f, 0.5f);
    EXPECT_TRUE(fakes.haptics->Calls().empty());
    EXPECT_EQ(VC::LastVibrationPlayedAt(), stamp);
}

TEST_F(VibrationControllerTest, TheStoredSettingSwitchesHaptics) {
    engine::MemoryPreferenceStore store;
    engine::PlayerPrefs::SetStore(&store);
    struct Case {
        int stored;  // -1: nothing stored
        bool enabled;
    };
    // With nothing stored haptics are on; of the values tried, 1 turns them on, while 0 and 2 turn
    // them off.
    for (const Case c : {Case{-1, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
        store.DeleteAll();
        if (c.stored >= 0) store.SetInt(VC::kHapticSettingsKey, c.stored);
        // Starts from the opposite state, so the expected result has to come from
        // ApplyStoredSetting.
        VC::SetEnabled(!c.enabled);
        VC::ApplyStoredSetting();
        EXPECT_EQ(VC::IsEnabled(), c.enabled) << "stored " << c.stored;
    }
    // The store is a local of this test, so PlayerPrefs must let go of it before it is destroyed.
    engine::PlayerPrefs::SetStore(nullptr);
}

TEST_F(VibrationControllerTest, AConstantVibrationBlocksAnotherOnlyWhileItRuns) {
    auto constants = [&] {
        std::size_t n = 0;
        for (const HapticCall& call : fakes.haptics->Calls()) n += call.kind == HapticCall::Kind::Constant;
        return n;
    };
    // The first argument is the length in seconds: 0.5 blocks the second call, made at the same
    // moment, and has run out after the 0.6 advance.
    VC::PlayContinuous(0.5f, 1.0f, 0.5f);
    VC::PlayContinuous(0.5f, 1.0f, 0.5f);
    EXPECT_EQ(constants(), 1u);
    Advance(0.6);
    EXPECT_FALSE(VC::IsPlayingContinuous());
    VC::PlayContinuous(2.0f, 1.0f, 0.5f);
    EXPECT_EQ(constants(), 2u) << "the first one has run out";

    VC::SetEnabled(false);
    // The two-second vibration is still running when haptics are switched off, so the stop has to
    // reach the device regardless of the switch.
    VC::StopContinuous();
    // Stops the test here if the record is empty, since back() on an empty list is undefined.
    ASSERT_FALSE(fakes.haptics->Calls().empty());
    EXPECT_EQ(fakes.haptics->Calls().back().kind, HapticCall::Kind::Stop) << "stops even with haptics off";
    EXPECT_FALSE(VC::IsPlayingContinuous());
}

TEST_F(VibrationControllerTest, NoDeviceIsQuiet) {
    engine::device::SetCurrent(nullptr);
    VC::PlayMediumTrigger(true);
    VC::PlayContinuous(1.0f, 1.0f, 1.0f);
    VC::StopContinuous();
    EXPECT_TRUE(fakes.haptics->Calls().empty());
}

}  // namespace
}  // namespace KorvaKit::Utilities
