/*
 * Checks how repeated tweens move from one loop to the next, and how endless ones are brought to
 * an end. The tweens last one second per loop and the fixture steps an eighth of a second, so
 * eight steps make one loop. Most use a linear ease, which lets the value be read straight off the
 * elapsed time.
 */
#include "TweenFixture.h"

namespace engine::testing_tween {
namespace {

struct LoopCase {
    const char* name;
    LoopType type;
    float at025, at125, at225, atEnd;  // values at 0.25 s, 1.25 s, 2.25 s and after the third loop
};

class Loops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

// The steps stop at 0.25, 1.25, 2.25 and 3 s. At 1.25 s Restart is back at 0.25, Yoyo is coming
// down from 1 and reads 0.75, and Incremental has added the finished loop and reads 1.25.
TEST_P(Loops, ThreeLoopsOfZeroToOne) {
    const LoopCase& c = GetParam();
    float x = 0.0f;
    int steps = 0;
    int completes = 0;
    FloatTo(x, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(3, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    Run(2);
    EXPECT_FLOAT_EQ(x, c.at025);
    Run(8);
    EXPECT_FLOAT_EQ(x, c.at125);
    EXPECT_EQ(steps, 1);
    Run(8);
    EXPECT_FLOAT_EQ(x, c.at225);
    Run(6);
    EXPECT_FLOAT_EQ(x, c.atEnd);
    // The step callback also runs for the last loop, so three loops give three steps but just one
    // completion.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
}

INSTANTIATE_TEST_SUITE_P(Tween, Loops,
                         ::testing::Values(LoopCase{"Restart", LoopType::Restart, 0.25f, 0.25f, 0.25f, 1.0f},
                                           LoopCase{"Yoyo", LoopType::Yoyo, 0.25f, 0.75f, 0.25f, 1.0f},
                                           LoopCase{"Incremental", LoopType::Incremental, 0.25f, 1.25f, 2.25f, 3.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

using EndlessLoops = TweenFixture;

TEST_F(EndlessLoops, StopLoopingAfterCurrentEndsAtTheEndOfThatLoop) {
    float x = 0.0f;
    int completes = 0;
    Tween t = FloatTo(x, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++completes; });
    Run(20);  // 2.5 s
    EXPECT_EQ(t.CompletedLoops(), 2);
    // An endless tween has no finite total, so code that adds up durations has to expect infinity.
    EXPECT_TRUE(std::isinf(t.Duration()));
    t.StopLoopingAfterCurrent();
    // Three steps reach 2.875 s, still inside the third loop, so the tween must keep moving; the
    // fourth step ends it at 3 s.
    Run(3);
    EXPECT_FLOAT_EQ(x, 0.875f);
    EXPECT_EQ(completes, 0);
    Run(1);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

// The second Yoyo loop runs from 1 back to 0. Stopping lets it finish at 2 s, so the tween ends at
// its start value and not at its target.
TEST_F(EndlessLoops, YoyoStoppedOnTheWayBackEndsAtTheStart) {
    float x = 0.0f;
    Tween t = FloatTo(x, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Run(12);  // 1.5 s: on the way back
    t.StopLoopingAfterCurrent();
    Run(4);
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(EndlessLoops, CompleteEndsTheCurrentLoop) {
    float x = 0.0f;
    int completes = 0;
    Tween t = FloatTo(x, 1.0f, 1.0f).SetLoops(-1, LoopType::Incremental).OnComplete([&] { ++completes; });
    // 1.5 s is halfway through the second loop, which runs from 1 to 2. Complete jumps to the end
    // of that loop, since an endless tween has no last one.
    Run(12);
    t.Complete();
    EXPECT_FLOAT_EQ(x, 2.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

// 2500 s is a whole number of loops, so two more steps must leave the value a quarter of the way
// through a loop.
TEST_F(EndlessLoops, LongRunsKeepTheirPhase) {
    float x = 0.0f;
    FloatTo(x, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1);
    for (int i = 0; i < 20000; ++i) manager.Update(0.125f, 0.125f);  // 2500 s
    Run(2);
    EXPECT_NEAR(x, 0.25f, 1e-4f);
}

}  // namespace
}  // namespace engine::testing_tween
