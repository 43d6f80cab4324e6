/*
 * Builds sequences from tweens, intervals and callbacks, steps them by eighths of a second and
 * checks values and event times. Frames advances the fixture's clock and the manager together,
 * Mark stamps events with that clock, and Part wires the two into a linear tween. Stepping with
 * Run or the manager directly leaves the clock behind, so tests that compare event times use
 * Frames. Eighths are exact in binary, which keeps sums such as 0.625 free of rounding.
 */
#include "TweenFixture.h"

#include "engine/base/Life.h"
#include "engine/base/Log.h"

#include <fmt/format.h>

namespace engine::testing_tween {
namespace {

class SequenceTimeline : public TweenFixture {
protected:
    // Logs "<name>@<seconds since the sequence began>" for each event.
    std::function<void()> Mark(const std::string& name) {
        // The name is copied because the callback outlives this call, while the time is read when
        // the event fires.
        return [this, name] { events.push_back(fmt::format("{}@{}", name, now)); };
    }
    Tween Part(const std::string& name, float& value, float duration) {
        return FloatTo(value, 1.0f, duration)
            .SetEase(Ease::Linear)
            .OnStart(Mark(name + ".start"))
            .OnComplete(Mark(name + ".end"));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the update, so an event carries the time at the end of its
            // frame: something due at 0 logs as 0.125.
            now += 0.125f;
            manager.Update(0.125f, 0.125f);
        }
    }
    float now = 0.0f;
};

TEST_F(SequenceTimeline, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence s = Tweens::Sequence()
                     .Append(Part("a", a, 1.0f))       // 0 .. 1
                     .Join(Part("b", b, 0.5f))         // 0 .. 0.5
                     .AppendInterval(0.5f)             // 1 .. 1.5
                     .AppendCallback(Mark("cb1.5"))    // 1.5
                     .Insert(0.25f, Part("c", c, 0.25f))  // 0.25 .. 0.5
                     .Append(Part("d", d, 1.0f))       // 1.5 .. 2.5
                     .InsertCallback(0.5f, Mark("cb0.5"))
                     .OnComplete(Mark("seq.end"));
    // The insert at 0.25 ends before 1.5 and so does not move the end of the sequence; d is
    // appended at 1.5 and ends at 2.5.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Frames(10);  // 1.25 s
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(d, 0.0f);
    Frames(6);  // 2 s
    EXPECT_FLOAT_EQ(d, 0.5f);
    Frames(4);
    EXPECT_EQ(d, 1.0f);
    EXPECT_FALSE(s.IsActive());
    // Events within a frame follow the timeline, and those due at the same moment keep the order
    // in which they were added: b, c and cb0.5 at 0.5, then cb1.5 before d.
    EXPECT_EQ(events, (std::vector<std::string>{"a.start@0.125", "b.start@0.125", "c.start@0.25", "b.end@0.5",
                                                 "c.end@0.5", "cb0.5@0.5", "a.end@1", "cb1.5@1.5", "d.start@1.5",
                                                 "d.end@2.5", "seq.end@2.5"}));
}

TEST_F(SequenceTimeline, PrependShiftsEverythingLater) {
    float a = 0, b = 0;
    // b goes in front and moves a to 0.25, then the interval moves both again: b runs 0.25 to 0.5
    // and a 0.5 to 1. The callback is inserted after the shifts, so it stays at 0.
    Tweens::Sequence()
        .Append(Part("a", a, 0.5f))
        .Prepend(Part("b", b, 0.25f))
        .PrependInterval(0.25f)
        .InsertCallback(0.0f, Mark("cb0"));
    Frames(8);
    EXPECT_EQ(events, (std::vector<std::string>{"cb0@0.125", "b.start@0.25", "b.end@0.5", "a.start@0.5", "a.end@1"}));
}

TEST_F(SequenceTimeline, LaterPartsReadTheirStartWhenReached) {
    float x = 0.0f;
    // Both parts drive x. A start value read while building would be 0 for the second part,
    // putting its halfway point at 1.5.
    Tweens::Sequence()
        .Append(FloatTo(x, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(FloatTo(x, 3.0f, 0.5f).SetEase(Ease::Linear));
    Frames(6);  // second part starts from 1, so halfway is 2
    EXPECT_FLOAT_EQ(x, 2.0f);
}

TEST_F(SequenceTimeline, RestartLoopsReplayCallbacksAndStartValues) {
    float x = 0.0f;
    int marks = 0;
    int middles = 0;
    int steps = 0;
    Tweens::Sequence()
        .AppendCallback([&] { ++marks; })
        .Append(FloatTo(x, 1.0f, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.25f, [&] { ++middles; })
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; });
    Frames(5);  // 0.625: second loop, one frame in
    // 0.125 s into a 0.5 s loop that starts from 0 again: the restart has put x back before
    // playing on.
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_EQ(marks, 2);
    Frames(7);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(marks, 3);
    EXPECT_EQ(middles, 3);  // a restart jumps back, it does not play backwards over them
    EXPECT_EQ(steps, 3);
}

TEST_F(SequenceTimeline, YoyoPlaysThePartsBackwards) {
    float x = 0.0f;
    Sequence s = Tweens::Sequence()
                     .Append(FloatTo(x, 1.0f, 1.0f).SetEase(Ease::Linear))
                     .Append(FloatTo(x, 2.0f, 1.0f).SetEase(Ease::Linear))
                     .SetLoops(2, LoopType::Yoyo);
    Frames(12);
    EXPECT_FLOAT_EQ(x, 1.5f);
    Frames(8);  // 2.5 s: back at 1.5
    EXPECT_FLOAT_EQ(x, 1.5f);
    // The second part has to return to its start value 1 before the first writes 0.5; in the other
    // order x would be left at 1.
    manager.Update(1.0f, 1.0f);  // 3.5 s in one frame: both parts move back, the earlier one shows
    EXPECT_FLOAT_EQ(x, 0.5f);
    Frames(4);
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTimeline, EndlessYoyoStopsAfterTheCurrentLoop) {
    float x = 0.0f;
    int completes = 0;
    Sequence s = Tweens::Sequence()
                     .Append(FloatTo(x, 1.0f, 0.5f).SetEase(Ease::Linear))
                     .SetLoops(-1, LoopType::Yoyo)
                     .OnComplete([&] { ++completes; });
    Frames(18);  // 2.25 s: the fifth loop, forwards
    EXPECT_FLOAT_EQ(x, 0.5f);
    // Half of a 0.5 s loop is left, so the end comes two frames later, and at 1 because this loop
    // runs forwards.
    s.StopLoopingAfterCurrent();
    Frames(1);
    EXPECT_FLOAT_EQ(x, 0.75f);
    EXPECT_EQ(completes, 0);
    Frames(1);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTimeline, EaseAppliesOverTheWholeSequence) {
    float x = 0.0f;
    // The child is linear so that the outer curve shows alone: at half the time, 0.5 squared is
    // 0.25.
    Tweens::Sequence().Append(FloatTo(x, 1.0f, 1.0f).SetEase(Ease::Linear)).SetEase(Ease::InQuad);
    Frames(4);
    EXPECT_FLOAT_EQ(x, 0.25f);
}

TEST_F(SequenceTimeline, ChildrenFollowTheSequenceClockAndDelay) {
    float x = 0.0f;
    Tweens::Sequence()
        .Append(FloatTo(x, 1.0f, 0.5f).SetEase(Ease::Linear).SetUpdate(false))
        .SetUpdate(true)
        .SetDelay(0.25f);
    // On the scaled clock, which the child asked for, x would stay at 0. The sequence counts 0.5 s
    // of unscaled time, less the 0.25 s delay, which is half of the child.
    for (int i = 0; i < 4; ++i) manager.Update(0.0f, 0.125f);  // time scale 0
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(SequenceTimeline, NestedSequencesLoopWithTheirParent) {
    float x = 0.0f;
    int inner = 0;
    Sequence child = Tweens::Sequence().Append(FloatTo(x, 1.0f, 0.25f)).AppendCallback([&] { ++inner; });
    // A parent loop lasts 0.25 + 0.25 = 0.5 s, so eight frames hold two. The child has finished in
    // the first and must be played afresh for its callback to fire again.
    Tweens::Sequence().AppendInterval(0.25f).Append(child).SetLoops(2);
    Frames(8);
    EXPECT_EQ(inner, 2);
    EXPECT_FALSE(child.IsActive());
}

TEST_F(SequenceTimeline, RestartAndCompleteRunTheRemainingCallbacks) {
    int marks = 0;
    float x = 0.0f;
    Sequence s = Tweens::Sequence()
                     .Append(FloatTo(x, 1.0f, 1.0f))
                     .InsertCallback(0.5f, [&] { ++marks; })
                     .AppendCallback([&] { ++marks; })
                     .SetAutoKill(false);
    // At 0.25 s neither callback is due yet, so Complete has to run both. With auto-kill off the
    // handle stays usable for the restart below.
    Frames(2);
    s.Complete();
    EXPECT_EQ(marks, 2);
    EXPECT_EQ(x, 1.0f);
    s.Restart();
    EXPECT_EQ(x, 0.0f);
    Frames(8);
    EXPECT_EQ(marks, 4);
    s.Rewind();
    s.Complete(false);  // to the end, without the callbacks on the way
    EXPECT_EQ(marks, 4);
    EXPECT_EQ(x, 1.0f);
}

TEST_F(SequenceTimeline, ATweenInsideIsDrivenOnlyByTheSequence) {
    LogCapture capture;
    float x = 0.0f;
    Tween part = FloatTo(x, 1.0f, 1.0f).SetEase(Ease::Linear);
    Sequence s = Tweens::Sequence().Append(part);
    // None of these calls may take hold: after four frames x is exactly halfway, with no delay,
    // and the part still counts as playing.
    part.Kill();
    part.Pause();
    part.SetDelay(2.0f);
    EXPECT_TRUE(capture.Contains("inside a sequence", LogLevel::Warning));
    EXPECT_FALSE(Tweens::IsTweening(&x));
    Frames(4);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_TRUE(part.IsActive());
    EXPECT_TRUE(part.IsPlaying());
    s.Kill();
    EXPECT_FALSE(part.IsActive());
    Frames(4);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(SequenceTimeline, RefusesWhatItCannotHold) {
    LogCapture capture;
    float x = 0.0f;
    Tween running = FloatTo(x, 1.0f, 1.0f);
    Frames(1);
    Sequence s = Tweens::Sequence();
    s.Append(s);
    EXPECT_TRUE(capture.Contains("cannot contain itself", LogLevel::Error));
    s.Append(running);
    EXPECT_TRUE(capture.Contains("already started", LogLevel::Error));

    Tween part = FloatTo(x, 1.0f, 1.0f);
    Sequence other = Tweens::Sequence().Append(part);
    s.Append(part);
    EXPECT_TRUE(capture.Contains("already inside a sequence", LogLevel::Error));
    Sequence outer = Tweens::Sequence().Append(s);
    // The first refusal logged the same text, so the capture is emptied to prove that an indirect
    // cycle, outer holding s and s holding outer, is caught as well.
    capture.Clear();
    s.Append(outer);
    EXPECT_TRUE(capture.Contains("cannot contain itself", LogLevel::Error));

    // This frame starts the other sequence, which closes its timeline: the refused interval leaves
    // the duration at 1.
    Frames(1);
    capture.Clear();
    other.AppendInterval(1.0f);
    EXPECT_TRUE(capture.Contains("sequence has already started", LogLevel::Error));
    EXPECT_FLOAT_EQ(other.Duration(), 1.0f);
}

TEST_F(SequenceTimeline, ChildWithADeadLinkStopsButTheSequenceGoesOn) {
    auto owner = std::make_unique<Lifetime>();
    float x = 0.0f;
    float y = 0.0f;
    int childUpdates = 0;
    Sequence s = Tweens::Sequence()
                     .Append(FloatTo(x, 1.0f, 1.0f).SetLink(owner->Watch()).OnUpdate([&] { ++childUpdates; }))
                     .Join(FloatTo(y, 1.0f, 1.0f).SetEase(Ease::Linear));
    Frames(2);
    // This child has no linear ease, so its value is recorded instead of computed. y is linear and
    // must reach 6 * 0.125 = 0.75 regardless.
    const float frozen = x;
    const int updates = childUpdates;
    owner.reset();
    Frames(4);
    EXPECT_EQ(x, frozen);
    EXPECT_EQ(childUpdates, updates);
    EXPECT_FLOAT_EQ(y, 0.75f);
    EXPECT_TRUE(s.IsActive());
}

}  // namespace
}  // namespace engine::testing_tween
