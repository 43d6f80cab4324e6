// The frame-rate mean is over the frames actually taken, and follows the last frameRange frames.
#include "game/services/FPSCounter.h"

#include <gtest/gtest.h>

namespace {

using Dorvane::Utilities::FPSCounter;

TEST(FPSCounter, APartlyFilledRingAveragesOnlyTheFramesTaken) {
    FPSCounter counter(60);
    EXPECT_FLOAT_EQ(counter.GetFPS(), 0.0f);
    // Ten ticks fill ten of the 60 slots: 10 frames / (10 / 30 s) = 30, while dividing all 60
    // slots by that third of a second would give 180.
    for (int i = 0; i < 10; ++i) counter.Tick(1.0f / 30.0f);
    EXPECT_NEAR(counter.GetFPS(), 30.0f, 1e-3) << "not 180, as counting the empty slots as 0 s would give";
    EXPECT_EQ(counter.ToString(), "30");
}

TEST(FPSCounter, OldFramesLeaveTheMeanAndLongRunsDoNotDrift) {
    FPSCounter counter(4);
    for (int i = 0; i < 4; ++i) counter.Tick(0.1f);
    // These push out all four 0.1 s frames, leaving 4 / 0.08 s = 50.
    for (int i = 0; i < 4; ++i) counter.Tick(0.02f);
    EXPECT_NEAR(counter.GetFPS(), 50.0f, 1e-3);
    // After the alternation the ring holds two frames of each length: 4 / 0.068 s, about 58.8.
    for (int i = 0; i < 1000000; ++i) counter.Tick(i % 2 ? 0.013f : 0.021f);
    EXPECT_NEAR(counter.GetFPS(), 4.0f / (2 * 0.013f + 2 * 0.021f), 1e-2);
}

}  // namespace
