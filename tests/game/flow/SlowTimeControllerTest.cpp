// Slow motion on the engine's clocks: the first request wins, the ease back runs on real time and
// nothing but its end or a reset lets the next request in.
#include "engine/testing/Harness.h"
#include "engine/tween/Tweens.h"
#include "game/flow/SlowTimeController.h"

#include <gtest/gtest.h>

namespace {

using Dorvane::Utilities::SlowTimeController;

class SlowTime : public ::testing::Test {
protected:
    ~SlowTime() override { SlowTimeController::ResetActive(); }
    engine::Time& Clock() { return h.GetTime(); }
    engine::testing::Harness h;
};

TEST_F(SlowTime, TheFirstRequestWinsAndEasesBackOnRealTime) {
    SlowTimeController::SlowTime(0.1f, 1.0f, 0.75f, 0.4f);
    EXPECT_FLOAT_EQ(Clock().TimeScale(), 0.1f);
    EXPECT_FLOAT_EQ(Clock().FixedDeltaTime(), 0.005f);
    SlowTimeController::SlowTime(0.5f, 1.0f, 5.0f, 5.0f);  // ignored
    SlowTimeController::FreezeFrame();                     // ignored too: time is already slow
    EXPECT_FLOAT_EQ(Clock().TimeScale(), 0.1f);

    h.StepSeconds(0.7);
    EXPECT_FLOAT_EQ(Clock().TimeScale(), 0.1f) << "held for 0.75 s of real time";
    h.StepSeconds(0.3);
    EXPECT_GT(Clock().TimeScale(), 0.1f);
    EXPECT_LT(Clock().TimeScale(), 1.0f);
    h.StepSeconds(0.2);
    EXPECT_FALSE(SlowTimeController::IsActive);
    EXPECT_FLOAT_EQ(Clock().TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Clock().FixedDeltaTime(), 0.02f);
    EXPECT_LT(Clock().TimeSinceStart(), 0.5) << "gameplay time crawled meanwhile";
}

TEST_F(SlowTime, AResetEndsItAtOnceAndAKillAllCannotStrandIt) {
    SlowTimeController::SlowTime(0.2f, 1.0f, 0.75f, 0.4f);
    SlowTimeController::ResetActive();
    EXPECT_FALSE(SlowTimeController::IsActive);
    EXPECT_FLOAT_EQ(Clock().TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Clock().FixedDeltaTime(), 0.02f);

    SlowTimeController::SlowTime(0.5f, 1.0f, 0.2f, 0.2f);
    EXPECT_FLOAT_EQ(Clock().FixedDeltaTime(), 0.01f);
    engine::Tweens::KillAll();  // a screen stopping every tween
    h.StepSeconds(0.5);
    EXPECT_FALSE(SlowTimeController::IsActive);
    EXPECT_FLOAT_EQ(Clock().TimeScale(), 1.0f);
}

TEST_F(SlowTime, WithoutPhysicsChangesOnlyTheTimeScaleMoves) {
    SlowTimeController::SetPhysicsTimeChangeStatus(false);
    SlowTimeController::SlowTime(0.1f, 1.0f, 0.1f, 0.1f);
    EXPECT_FLOAT_EQ(Clock().TimeScale(), 0.1f);
    EXPECT_FLOAT_EQ(Clock().FixedDeltaTime(), 0.02f);
    SlowTimeController::SetPhysicsTimeChangeStatus(true);
}

}  // namespace
