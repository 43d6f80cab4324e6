/*
 * Checks the ways a running tween can be ended or looked up from outside: through its own handle,
 * all at once, by id, by target, or by the death of an object it is linked to. Each test starts
 * tweens on local floats, steps the fixture's clock with Run and then looks at the value, the
 * callbacks and the handle. The step used here is an eighth of a second, so eight steps make up a
 * one-second tween.
 */
#include "TweenFixture.h"

namespace engine::testing_tween {
namespace {

struct EndCase {
    const char* name;
    std::function<void(const Tween&)> end;
    float value;  // where the value is left (started at 0, a quarter done)
    int completes;
    int kills;
    bool alive;
};

// Joins the shared fixture with the case table, so each way of ending starts from the same
// quarter-done tween.
class KillOrComplete : public TweenFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(KillOrComplete, RunsTheRightCallbacks) {
    const EndCase& c = GetParam();
    float x = 0.0f;
    int completes = 0;
    int kills = 0;
    Tween t = FloatTo(x, 1.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++completes; })
                  .OnKill([&] { ++kills; });
    // Two steps of a one-second linear tween leave x at 0.25, the value a plain kill must keep.
    Run(2);
    c.end(t);
    EXPECT_FLOAT_EQ(x, c.value);
    EXPECT_EQ(completes, c.completes);
    EXPECT_EQ(kills, c.kills);
    EXPECT_EQ(t.IsActive(), c.alive);
    // Eight more steps would pass the tween's natural end, so a callback that could still fire, or
    // fire twice, shows up here.
    Run(8);  // nothing more happens
    EXPECT_EQ(completes, c.completes);
    EXPECT_EQ(kills, c.kills);
}

// Completing jumps to the end value while killing leaves it where it is. Either way the kill
// callback runs once, unless auto-kill is off and the tween stays alive.
INSTANTIATE_TEST_SUITE_P(
    Tween, KillOrComplete,
    ::testing::Values(EndCase{"Kill", [](const Tween& tw) { tw.Kill(); }, 0.25f, 0, 1, false},
                      EndCase{"KillCompleting", [](const Tween& tw) { tw.Kill(true); }, 1.0f, 1, 1, false},
                      EndCase{"Complete", [](const Tween& tw) { tw.Complete(); }, 1.0f, 1, 1, false},
                      EndCase{"CompleteWithoutCallbacks", [](const Tween& tw) { tw.Complete(false); }, 1.0f, 0, 1, false},
                      EndCase{"CompleteKeptAlive",
                              [](const Tween& tw) {
                                  // The handle passed in is const, so the setting is made through
                                  // a copy. Both handles refer to the same tween, so the Complete
                                  // below sees the change.
                                  Tween(tw).SetAutoKill(false);
                                  tw.Complete();
                              },
                              1.0f, 1, 0, true},
                      EndCase{"KillAllCompleting", [](const Tween&) { Tweens::KillAll(true); }, 1.0f, 1, 1, false}),
    [](const auto& param) { return std::string(param.param.name); });

using TweenControl = TweenFixture;

// The exempt timer repeats every 0.5 s, so it fires twice in the one second after KillAll. No step
// ran before the kill, which is why x is still exactly 0.
TEST_F(TweenControl, KillAllSparesExemptTimers) {
    float x = 0.0f;
    int serviceRounds = 0;
    int gameCalls = 0;
    FloatTo(x, 1.0f, 1.0f);
    Tweens::DelayedCall(0.5f, [&] { ++gameCalls; });
    Tweens::DelayedCall(0.5f, [&] { ++serviceRounds; }, true).SetLoops(-1).SetKillAllExempt();
    EXPECT_EQ(Tweens::TotalPlaying(), 3);
    // The result counts the tweens that were killed, leaving out the spared timer.
    EXPECT_EQ(Tweens::KillAll(), 2);
    Run(8);
    EXPECT_EQ(gameCalls, 0);
    EXPECT_EQ(serviceRounds, 2);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(Tweens::TotalPlaying(), 1);
}

// Ids are compared whole: killing "door" takes both tweens with that id but not "doormat". The
// calls return how many tweens they acted on, and 0 for an id nobody uses.
TEST_F(TweenControl, KillCompleteAndQueryById) {
    float a = 0, b = 0, c = 0;
    FloatTo(a, 1.0f, 1.0f).SetId("door");
    FloatTo(b, 1.0f, 1.0f).SetId("door");
    FloatTo(c, 1.0f, 1.0f).SetId("doormat");
    Run(1);
    EXPECT_TRUE(Tweens::IsTweening("door"));
    EXPECT_EQ(Tweens::Kill("door"), 2);
    EXPECT_FALSE(Tweens::IsTweening("door"));
    EXPECT_TRUE(Tweens::IsTweening(std::string("doormat")));
    EXPECT_EQ(Tweens::Complete("doormat"), 1);
    EXPECT_EQ(c, 1.0f);
    EXPECT_LT(a, 1.0f);
    EXPECT_EQ(Tweens::Kill("nothing"), 0);
}

// A target is matched by address and covers value tweens and delayed calls alike. A paused tween
// still counts as tweening unless the second argument asks for playing ones only.
TEST_F(TweenControl, KillAndQueryByTarget) {
    float a = 0, b = 0;
    int mine = 0;
    FloatTo(a, 1.0f, 1.0f).SetTarget(&a);
    Tweens::DelayedCall(1.0f, [&] { ++mine; }).SetTarget(&a);
    FloatTo(b, 1.0f, 1.0f).SetTarget(&b).Pause();
    EXPECT_TRUE(Tweens::IsTweening(&b));
    EXPECT_FALSE(Tweens::IsTweening(&b, true));  // paused
    EXPECT_EQ(Tweens::Kill(&a), 2);
    EXPECT_FALSE(Tweens::IsTweening(&a));
    // A null target matches nothing, so it cannot serve as a way to kill everything; the tween on
    // b is still there below.
    EXPECT_EQ(Tweens::Kill(static_cast<const void*>(nullptr)), 0);
    Run(10);
    EXPECT_EQ(mine, 0);
    EXPECT_TRUE(Tweens::IsTweening(&b));
}

TEST_F(TweenControl, LinkedTweenDiesSilentlyWithItsObject) {
    auto owner = std::make_unique<Lifetime>();
    float x = 0.0f;
    int calls = 0;
    Tween t = FloatTo(x, 1.0f, 1.0f)
                  .SetLink(owner->Watch())
                  .OnUpdate([&] { ++calls; })
                  .OnComplete([&] { ++calls; })
                  .OnKill([&] { ++calls; });
    Run(2);
    // Both calls so far come from OnUpdate, one for each step.
    EXPECT_EQ(calls, 2);
    const float before = x;
    // Once the lifetime has ended, the next step drops the tween without writing x or running a
    // callback, since either could touch a dead object.
    owner->End();
    Run(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(x, before);
    EXPECT_FALSE(t.IsActive());

    // Completing or killing a tween whose object is dead does not call into it either.
    auto other = std::make_unique<Lifetime>();
    Tween u = FloatTo(x, 5.0f, 1.0f).SetLink(other->Watch()).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    other.reset();
    // No step has run since the object died, so Complete itself has to notice; otherwise x would
    // jump to 5.
    u.Complete();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(x, before);
}

TEST_F(TweenControl, HandlesStayDeadAfterTheirSlotIsReused) {
    float x = 0.0f;
    Tween first = FloatTo(x, 1.0f, 1.0f);
    first.Kill();
    Run(1);  // frees the slot
    Tween second = FloatTo(x, 2.0f, 1.0f);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    // Killing through the old handle must not reach the new tween, even if that one now sits in
    // the same slot.
    first.Kill();
    EXPECT_TRUE(second.IsActive());
    EXPECT_FALSE(first == second);
}

}  // namespace
}  // namespace engine::testing_tween
