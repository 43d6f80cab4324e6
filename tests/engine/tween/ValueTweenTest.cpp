/*
 * Checks single value tweens: where they start and end, how each value type blends, when callbacks
 * fire, and what the handle reports and controls. A test creates tweens on the fixture's current
 * manager, steps it in frames of 0.125 s through Run, and reads the captured variable that the
 * setter writes. Linear ease is set where a value partway is to be worked out by hand.
 */
#include "TweenFixture.h"

#include "engine/base/Log.h"
#include "engine/base/Math.h"

#include <limits>

namespace engine::testing_tween {
namespace {

using ValueTween = TweenFixture;

TEST_F(ValueTween, EndsExactlyOnTheEndValueWithTheDefaultEase) {
    float x = 0.0f;
    Tween t = FloatTo(x, 10.0f, 1.0f);
    Run(4);  // 0.5 s: OutQuad is three quarters there
    EXPECT_FLOAT_EQ(x, 7.5f);
    Run(3);
    EXPECT_TRUE(t.IsActive());
    Run(1);
    // Compared without tolerance: the last step has to land on the end value itself, with no
    // rounding left over from the curve.
    EXPECT_EQ(x, 10.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(manager.TotalActive(), 0);
}

TEST_F(ValueTween, ReadsItsStartValueWhenItStartsNotWhenCreated) {
    float x = 0.0f;
    FloatTo(x, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    x = 4.0f;  // changed while the delay runs
    Run(4);    // delay over: starts from 4 at 0.5 s
    EXPECT_FLOAT_EQ(x, 4.0f);
    Run(4);
    // Halfway from 4 to 10. A start value read at creation would give 5 here.
    EXPECT_FLOAT_EQ(x, 7.0f);
}

TEST_F(ValueTween, RelativeAddsToTheStartValue) {
    float x = 5.0f;
    // The end value 3 becomes an offset from the 5 read at the start.
    FloatTo(x, 3.0f, 0.5f).SetRelative();
    Run(4);
    EXPECT_FLOAT_EQ(x, 8.0f);
}

TEST_F(ValueTween, SpeedBasedReadsUnitsPerSecond) {
    float x = 0.0f;
    // The last argument now acts as a speed: 10 units at 5 per second take 2 s, and Duration
    // reports that time once the tween runs.
    Tween t = FloatTo(x, 10.0f, 5.0f).SetSpeedBased().SetEase(Ease::Linear);
    Run(8);  // 1 s of 2
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
    Run(8);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FALSE(t.IsActive());

    Quat q{1, 0, 0, 0};
    // Rotations measure their distance in degrees: 90 at 45 per second take 2 s, so eight frames
    // cover 45.
    Tweens::To([&] { return q; }, [&](Quat v) { q = v; }, math::Euler({0, 90, 0}), 45.0f)
        .SetSpeedBased()
        .SetEase(Ease::Linear);
    Run(8);
    EXPECT_NEAR(math::Angle(q, math::Euler({0, 45, 0})), 0.0f, 0.05f);
}

TEST_F(ValueTween, EachValueTypeInterpolates) {
    int i = 0;
    Vec3 v{0.0f};
    Color c = Color::Black();
    Quat q{1, 0, 0, 0};
    Tweens::To([&] { return i; }, [&](int n) { i = n; }, 10, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return v; }, [&](Vec3 n) { v = n; }, Vec3(2, 4, 6), 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return c; }, [&](Color n) { c = n; }, Color::White(), 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return q; }, [&](Quat n) { q = n; }, math::Euler({0, 90, 0}), 1.0f).SetEase(Ease::Linear);
    Run(2);  // a quarter
    EXPECT_EQ(i, 3);  // 2.5 rounds away from zero
    EXPECT_FLOAT_EQ(v.z, 1.5f);
    EXPECT_FLOAT_EQ(c.g, 0.25f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_NEAR(math::Angle(q, math::Euler({0, 22.5f, 0})), 0.0f, 0.05f);
    Run(6);
    EXPECT_EQ(i, 10);
    EXPECT_EQ(v, Vec3(2, 4, 6));
    EXPECT_EQ(c, Color::White());
    EXPECT_NEAR(math::Angle(q, math::Euler({0, 90, 0})), 0.0f, 0.05f);
}

TEST_F(ValueTween, QuatTakesTheShortWay) {
    Quat q = math::Euler({0, 170, 0});
    // From 170 to -170 is 20 degrees by way of 180. The long way round would be at 0 when halfway.
    Tweens::To([&] { return q; }, [&](Quat n) { q = n; }, math::Euler({0, -170, 0}), 1.0f).SetEase(Ease::Linear);
    Run(4);
    EXPECT_NEAR(math::Angle(q, math::Euler({0, 180, 0})), 0.0f, 0.05f);
}

TEST_F(ValueTween, CustomCurveReplacesTheEase) {
    float x = 0.0f;
    FloatTo(x, 1.0f, 1.0f).SetEase([](float t) { return t < 0.5f ? 0.0f : 1.0f; });
    // 0.375 s lies before the curve's jump at 0.5, and two more frames give 0.625 s, after it.
    Run(3);
    EXPECT_EQ(x, 0.0f);
    Run(2);
    EXPECT_EQ(x, 1.0f);
}

TEST_F(ValueTween, CallbacksRunInOrder) {
    float x = 0.0f;
    int updates = 0;
    FloatTo(x, 1.0f, 0.25f)
        .OnStart([&] { events.push_back("start"); })
        .OnUpdate([&] { ++updates; })
        .OnStepComplete([&] { events.push_back("step"); })
        .OnComplete([&] { events.push_back("complete"); })
        .OnKill([&] { events.push_back("kill"); });
    // Two frames finish the tween; the third shows that no hook fires after the kill.
    Run(3);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "step", "complete", "kill"}));
    EXPECT_EQ(updates, 2);
}

TEST_F(ValueTween, ProgressQueries) {
    float x = 0.0f;
    Tween t = FloatTo(x, 1.0f, 1.0f).SetLoops(2).SetDelay(0.5f);
    Run(4);
    EXPECT_EQ(t.Elapsed(), 0.0f);  // still in the delay
    Run(6);                        // 0.75 s played
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.75f);
    // With loops counted the whole is 2 s, so 0.75 / 2 = 0.375. Passing false measures within the
    // current loop of 1 s.
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(), 0.375f);
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(false), 0.75f);
    Run(4);
    EXPECT_EQ(t.CompletedLoops(), 1);
    EXPECT_FLOAT_EQ(t.Elapsed(false), 0.25f);
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
    EXPECT_FLOAT_EQ(t.Duration(false), 1.0f);
}

TEST_F(ValueTween, PausePlayGotoRewindRestart) {
    float x = 0.0f;
    int completes = 0;
    Tween t = FloatTo(x, 1.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
    Run(2);
    t.Pause();
    Run(4);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Run(2);
    EXPECT_FLOAT_EQ(x, 0.5f);

    // Goto writes the value at once, without a frame, and leaves the tween paused unless its
    // second argument is true. From 0.25 the six frames below cover the remaining 0.75 s.
    t.Goto(0.75f);
    EXPECT_FLOAT_EQ(x, 0.75f);
    EXPECT_FALSE(t.IsPlaying());
    t.Goto(0.25f, true);
    EXPECT_FLOAT_EQ(x, 0.25f);
    Run(6);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // auto-kill off

    // Rewind goes back to the start value and stays paused, which the two idle frames confirm;
    // Restart also sets it playing.
    t.Rewind();
    EXPECT_EQ(x, 0.0f);
    Run(2);
    EXPECT_EQ(x, 0.0f);
    t.Restart();
    Run(8);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(completes, 2);
}

TEST_F(ValueTween, DeadHandlesAreHarmless) {
    Tween empty;
    EXPECT_FALSE(empty.IsActive());
    // The chain must pass through an empty handle without effect; FAIL would trip if Kill(true)
    // ran the completion callback.
    empty.SetEase(Ease::OutBack).SetLoops(3).OnComplete([] { FAIL(); }).Kill(true);
    empty.Complete();
    empty.Restart();
    EXPECT_EQ(empty.Elapsed(), 0.0f);

    float x = 0.0f;
    Tween t;
    {
        TweenManager other;
        // Made on the inner manager directly, since Tweens would use the fixture's. The handle
        // then outlives its owner and has to notice.
        t = other.To<float>([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f);
        EXPECT_TRUE(t.IsActive());
    }
    EXPECT_FALSE(t.IsActive());  // its manager is gone
    t.Complete();
    EXPECT_EQ(x, 0.0f);
}

TEST_F(ValueTween, NoCurrentManagerCreatesNothing) {
    // The fixture's destructor clears the current manager too, so nothing needs restoring.
    TweenManager::SetCurrent(nullptr);
    LogCapture capture;
    float x = 0.0f;
    EXPECT_FALSE(FloatTo(x, 1.0f, 1.0f).IsActive());
    EXPECT_TRUE(capture.Contains("no current TweenManager", LogLevel::Error));
    EXPECT_EQ(Tweens::KillAll(), 0);
}

TEST_F(ValueTween, HostileDurationsDoNotHang) {
    LogCapture capture;
    float x = 0.0f;
    Tween nan = FloatTo(x, 1.0f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(capture.Contains("duration", LogLevel::Warning));
    // A NaN duration behaves like none at all: one frame puts x on its end value and ends the
    // tween.
    Run(1);
    EXPECT_EQ(x, 1.0f);
    EXPECT_FALSE(nan.IsActive());

    int steps = 0;
    // 0.125 / 1e-7 is 1.25 million loops in a single frame. The update has to stop far short of
    // that, yet leave the endless tween alive.
    Tween spin = FloatTo(x, 2.0f, 1e-7f).SetLoops(-1).OnStepComplete([&] { ++steps; });
    Run(1);
    EXPECT_GT(steps, 0);
    EXPECT_LE(steps, 1000);
    EXPECT_TRUE(spin.IsActive());
}

}  // namespace
}  // namespace engine::testing_tween
