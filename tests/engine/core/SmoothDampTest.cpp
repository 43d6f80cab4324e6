// The damped follow behind drag-to-turn: it settles on the target within a few smoothing times, never
// passes it, keeps its speed across calls, lands at once without smoothing and stands still without time.
#include "engine/base/SmoothDamp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::math::SmoothDamp;

TEST(SmoothDamp, SettlesOnTheTargetWithoutPassingIt) {
    // A target on each side of the start shows that the rule against overshooting holds in both
    // directions.
    for (float target : {100.0f, -40.0f}) {
        float value = 0.0f, velocity = 0.0f;
        float previousGap = std::fabs(target);
        // Sixty steps of 1/60 s make one second, four times the smoothing time of 0.25 s. The gap
        // left may then be 1% of the target: 1 for 100, 0.4 for -40.
        for (int frame = 0; frame < 60; ++frame) {
            value = SmoothDamp(value, target, velocity, 0.25f, 1.0f / 60.0f);
            const float gap = std::fabs(target - value);
            EXPECT_LE(gap, previousGap + 1e-4f) << "never moves away";
            EXPECT_TRUE(target > 0 ? value <= target : value >= target) << "never passes " << target;
            previousGap = gap;
        }
        EXPECT_NEAR(value, target, 0.01f * std::fabs(target)) << "four smoothing times later";
    }
}

TEST(SmoothDamp, KeepsItsSpeedAcrossCallsAndHonoursTheCap) {
    float velocity = 0.0f;
    const float first = SmoothDamp(0.0f, 10.0f, velocity, 0.5f, 0.1f);
    EXPECT_GT(velocity, 0.0f);
    // Both later calls start from the same position with the same settings and differ only in the
    // velocity passed in, so any gap between the results comes from the carried speed.
    float still = 0.0f;
    const float fresh = SmoothDamp(first, 10.0f, still, 0.5f, 0.1f);
    const float carried = SmoothDamp(first, 10.0f, velocity, 0.5f, 0.1f);
    EXPECT_GT(carried, fresh) << "the speed carried in moves it further";
    float capped = 0.0f;
    // The last argument caps the speed: 10 units per second for 0.1 s allows at most 1 unit,
    // however far away the target is.
    const float slow = SmoothDamp(0.0f, 1000.0f, capped, 0.5f, 0.1f, 10.0f);
    EXPECT_LE(slow, 10.0f * 0.1f + 1e-3f);
}

TEST(SmoothDamp, NoSmoothingLandsAtOnceAndNoTimeChangesNothing) {
    float velocity = 3.0f;
    // Landing at once also clears the velocity; otherwise the old speed of 3 would leak into the
    // next smoothed call.
    EXPECT_EQ(SmoothDamp(0.0f, 7.0f, velocity, 0.0f, 1.0f / 60.0f), 7.0f);
    EXPECT_EQ(velocity, 0.0f);
    velocity = 3.0f;
    EXPECT_EQ(SmoothDamp(2.0f, 7.0f, velocity, 0.3f, 0.0f), 2.0f);
    EXPECT_EQ(velocity, 3.0f);
}

}  // namespace
