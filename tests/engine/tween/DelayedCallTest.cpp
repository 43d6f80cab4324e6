/*
 * Checks when delayed calls fire: on which frame, on which clock, how often and in what order with
 * their other callbacks. Tests either call Run for even steps or drive the manager directly with a
 * scaled and an unscaled delta. A call never fires inside the function that creates it; it waits
 * for a later update. Several tests record the frame number inside the callback, so a call that is
 * one frame early or late is caught.
 */
#include "TweenFixture.h"

#include "engine/base/Life.h"
#include "engine/time/Time.h"

namespace engine::testing_tween {
namespace {

using DelayedCall = TweenFixture;

TEST_F(DelayedCall, ZeroSecondsFiresAtTheNextUpdateWhateverItsClock) {
    int scaled = 0;
    int unscaled = 0;
    Tweens::DelayedCall(0.0f, [&] { ++scaled; });
    Tweens::DelayedCall(0.0f, [&] { ++unscaled; }, true);
    EXPECT_EQ(scaled + unscaled, 0);
    // Both deltas are zero, so the calls fire because an update happened and not because time
    // passed.
    manager.Update(0.0f, 0.0f);  // time scale 0 and a zero frame
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(unscaled, 1);
    manager.Update(0.1f, 0.1f);
    // The second update proves that each call fired once; afterwards no tween is left in the
    // manager.
    EXPECT_EQ(scaled + unscaled, 2);
    EXPECT_EQ(manager.TotalActive(), 0);
}

// For example, a delay of 0.25 with frames of 0.1 is first reached on frame 3, at 0.3.
struct DelayCase {
    float delay;
    float dt;
    int firesAtFrame;
};

class DelayedCallTiming : public TweenFixture, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedCallTiming, FiresAtTheFirstUpdateThatReachesTheDelay) {
    const DelayCase& c = GetParam();
    // Zero means the call has not fired, so frames are counted from 1.
    int firedAt = 0;
    int frame = 0;
    Tweens::DelayedCall(c.delay, [&] { firedAt = frame; });
    // The loop runs up to two frames past the expected one, so a late call reports its real frame
    // instead of just 0. The callback reads frame by reference and sees the current number.
    for (frame = 1; frame <= c.firesAtFrame + 2 && firedAt == 0; ++frame) manager.Update(c.dt, c.dt);
    EXPECT_EQ(firedAt, c.firesAtFrame);
}

// Float frame deltas that sum to a hair under the delay still fire it.
INSTANTIATE_TEST_SUITE_P(Tween, DelayedCallTiming,
                         ::testing::Values(DelayCase{0.3f, 0.1f, 3}, DelayCase{0.25f, 0.1f, 3},
                                           DelayCase{1.0f, 1.0f / 60.0f, 60}, DelayCase{0.5f, 0.5f, 1},
                                           DelayCase{0.2f, 1.0f, 1}, DelayCase{2.0f, 0.02f, 100}));

TEST_F(DelayedCall, FloatFramesLandDelaysAndLoopsOnTheirFrame) {
    // Three 0.1 s frames sum to a hair under 0.3 s in float; each of these still happens on frame 3.
    std::vector<std::string> seen;
    int frame = 0;
    // The label is captured by value because the returned callback outlives this call, while seen
    // and frame are shared by reference.
    auto mark = [&](const char* what) { return [&, what] { seen.push_back(std::string(what) + std::to_string(frame)); }; };
    float x = 0.0f;
    FloatTo(x, 1.0f, 0.1f).SetDelay(0.3f).OnStart(mark("start"));
    Tweens::DelayedCall(0.3f, mark("loop")).SetLoops(-1);
    for (frame = 1; frame <= 6; ++frame) manager.Update(0.1f, 0.1f);
    // The order matters as well: on frame 3 the tween created first reports before the timer.
    EXPECT_EQ(seen, (std::vector<std::string>{"start3", "loop3", "loop6"}));
}

// Each entry is the frame number times ten plus a digit for the call. The outer call gives 10 on
// frame 1, the nested zero delay 21 on frame 2. The nested 0.2 s delay counts 0.1 on frame 2 and
// 0.1 on frame 3, giving 32; had it also counted frame 1, it would have fired on frame 2.
TEST_F(DelayedCall, CreatedDuringAnUpdateWaitsForTheNextOne) {
    std::vector<int> fired;
    int frame = 1;
    Tweens::DelayedCall(0.0f, [&] {
        fired.push_back(frame * 10);
        Tweens::DelayedCall(0.0f, [&] { fired.push_back(frame * 10 + 1); });
        // A tween made here gets the next Update's full delta, no more.
        Tweens::DelayedCall(0.2f, [&] { fired.push_back(frame * 10 + 2); });
    });
    manager.Update(0.1f, 0.1f);
    frame = 2;
    manager.Update(0.1f, 0.1f);
    frame = 3;
    manager.Update(0.1f, 0.1f);
    EXPECT_EQ(fired, (std::vector<int>{10, 21, 32}));
}

// Within a loop the call itself comes before the step callback, and completion follows the last
// step.
TEST_F(DelayedCall, RepeatsWithAStepCallbackThenCompletes) {
    // An enemy burst: a shot every 0.1 s, three times, then the burst ends.
    Tweens::DelayedCall(0.1f, [&] { events.push_back("shot"); })
        .SetLoops(3)
        .OnStepComplete([&] { events.push_back("step"); })
        .OnComplete([&] { events.push_back("done"); });
    Run(2, 0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"shot", "step", "shot", "step"}));
    // One shot is left, so the four extra steps check that nothing follows the end.
    Run(5, 0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"shot", "step", "shot", "step", "shot", "step", "done"}));
}

// The 0.35 s frame passes 0.1, 0.2 and 0.3, so three shots fire in one update; the fourth is due
// at 0.4.
TEST_F(DelayedCall, OneLongFrameFiresEveryStepItCovers) {
    int shots = 0;
    Tweens::DelayedCall(0.1f, [&] { ++shots; }).SetLoops(4);
    manager.Update(0.35f, 0.35f);
    EXPECT_EQ(shots, 3);
}

TEST_F(DelayedCall, EndlessRepeatsUntilKilled) {
    int rounds = 0;
    Tween timer = Tweens::DelayedCall(5.0f, [&] { ++rounds; }).SetLoops(-1);
    // 60 steps of 0.5 s make 30 s, or six rounds of 5 s. The 10 s after the kill would have added
    // two more.
    Run(60, 0.5f);
    EXPECT_EQ(rounds, 6);
    timer.Kill();
    Run(20, 0.5f);
    EXPECT_EQ(rounds, 6);
}

// Time supplies both deltas: at scale 0 the scaled one is zero while the unscaled one keeps
// running. SetUpdate(true) and the third argument of DelayedCall choose the unscaled clock.
TEST_F(DelayedCall, UnscaledRunsAtTimeScaleZeroScaledFreezes) {
    Time time;
    time.SetTimeScale(0.0f);
    float scaledValue = 0.0f;
    float unscaledValue = 0.0f;
    int scaledCalls = 0;
    int unscaledCalls = 0;
    Tween frozen = FloatTo(scaledValue, 1.0f, 0.5f);
    Tween running = FloatTo(unscaledValue, 1.0f, 0.5f).SetUpdate(true);
    Tweens::DelayedCall(0.25f, [&] { ++scaledCalls; });
    Tweens::DelayedCall(0.25f, [&] { ++unscaledCalls; }, true);
    // 30 frames make one second, longer than both the 0.5 s tween and the 0.25 s call.
    for (int i = 0; i < 30; ++i) {
        time.BeginFrame(1.0 / 30.0);
        manager.Update(time.DeltaTime(), time.UnscaledDeltaTime());
    }
    EXPECT_EQ(unscaledValue, 1.0f);
    EXPECT_FALSE(running.IsActive());
    EXPECT_EQ(unscaledCalls, 1);
    EXPECT_EQ(scaledValue, 0.0f);
    // Frozen is not paused: the tween still counts as playing and only gets no time.
    EXPECT_TRUE(frozen.IsPlaying());
    EXPECT_EQ(scaledCalls, 0);

    // With the scale back at 1, 15 frames give exactly the 0.5 s the tween needs, so none of the
    // frozen time was counted.
    time.SetTimeScale(1.0f);
    for (int i = 0; i < 15; ++i) {
        time.BeginFrame(1.0 / 30.0);
        manager.Update(time.DeltaTime(), time.UnscaledDeltaTime());
    }
    EXPECT_EQ(scaledValue, 1.0f);
    EXPECT_EQ(scaledCalls, 1);
}

TEST_F(DelayedCall, DiesSilentlyWithItsLinkedObject) {
    auto owner = std::make_unique<Lifetime>();
    int calls = 0;
    Tween t = Tweens::DelayedCall(0.25f, [&] { ++calls; })
                  .SetLink(owner->Watch())
                  .OnComplete([&] { ++calls; })
                  .OnKill([&] { ++calls; });
    // One step covers half of the 0.25 s delay, so the object dies while the call is still
    // pending.
    Run(1);
    owner.reset();
    EXPECT_TRUE(t.IsActive());  // noticed at its next update
    Run(4);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
}  // namespace engine::testing_tween
