/*
 * Runs callbacks that call back into the tween API in the middle of a manager update, then counts
 * what fired. A handle used inside its own callback is declared first and captured by reference,
 * so the callback sees the value assigned from the finished chain. Run steps 0.125 s a frame,
 * which turns the durations below into frame counts.
 */
#include "TweenFixture.h"

#include "engine/base/Log.h"

namespace engine::testing_tween {
namespace {

// Callbacks that edit the manager while it is updating: nothing may crash, skip or run twice.
using Reentrancy = TweenFixture;

TEST_F(Reentrancy, ACallbackKillsAllDuringUpdate) {
    float a = 0, b = 0, c = 0;
    int kills = 0;
    int completes = 0;
    int survivorCalls = 0;
    auto count = [&](Tween t) { t.OnKill([&] { ++kills; }).OnComplete([&] { ++completes; }); };
    count(FloatTo(a, 1.0f, 1.0f));
    count(FloatTo(b, 1.0f, 1.0f).OnUpdate([&] {
        // The update goes in creation order: a has moved by now and c has not. b dies in this call
        // too, so its hook runs once and leaves a single delayed call behind.
        Tweens::KillAll();
        Tweens::DelayedCall(0.0f, [&] { ++survivorCalls; });  // made after the kill: lives on
    }));
    count(FloatTo(c, 1.0f, 1.0f));
    Run(1);
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(completes, 0);
    EXPECT_GT(a, 0.0f);
    EXPECT_EQ(c, 0.0f);  // killed before its turn
    Run(2);
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(survivorCalls, 1);
    EXPECT_EQ(manager.TotalActive(), 0);
    EXPECT_EQ(manager.StorageCount(), 0u);
}

TEST_F(Reentrancy, ATweenKillsItselfFromItsOwnCallbacks) {
    float x = 0.0f;
    int completes = 0;
    int kills = 0;
    Tween t;
    t = FloatTo(x, 1.0f, 1.0f).OnUpdate([&] { t.Kill(); }).OnComplete([&] { ++completes; }).OnKill([&] {
        ++kills;
        t.Kill();  // again, from its own kill hook
        Tweens::KillAll();
    });
    Run(10);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
}

TEST_F(Reentrancy, ATweenCompletesItselfOnce) {
    float x = 0.0f;
    int completes = 0;
    int steps = 0;
    Tween t;
    t = FloatTo(x, 1.0f, 1.0f)
            .SetLoops(3)
            .OnUpdate([&] { t.Complete(); })
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
    Run(1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(steps, 3);  // the loops it jumped over end too
    EXPECT_EQ(x, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Reentrancy, OnCompleteRestartingItselfKeepsItAlive) {
    float x = 0.0f;
    int rounds = 0;
    Tween t;
    t = FloatTo(x, 1.0f, 0.25f).OnComplete([&] {
        // A round takes two frames. Rounds 1 and 2 restart and round 3 lets the tween end, so ten
        // frames leave room for an unwanted fourth to show.
        if (++rounds < 3) t.Restart();
    });
    Run(10);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Reentrancy, CallbacksKillTweensBeforeAndAfterThemInOrder) {
    float a = 0, c = 0;
    Tween first = FloatTo(a, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tween last;
    // Due in the first frame, after first has moved and before last has. Kill(true) jumps first to
    // its end value, so a is 1, while the plain Kill leaves c untouched.
    Tweens::DelayedCall(0.125f, [&] {
        first.Kill(true);
        last.Kill();
    });
    last = FloatTo(c, 1.0f, 1.0f);
    Run(1);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(c, 0.0f);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(last.IsActive());
}

TEST_F(Reentrancy, ACallbackReplacingItsOwnHookIsSafe) {
    float x = 0.0f;
    std::vector<int> seen;
    Tween t;
    const std::string big(64, 'x');  // a capture too large for std::function's small buffer
    t = FloatTo(x, 1.0f, 1.0f).OnUpdate([&, big] {
        seen.push_back(static_cast<int>(big.size()));
        t.OnUpdate([&] { seen.push_back(0); });
        seen.push_back(static_cast<int>(big.size()));  // captures of the replaced hook still alive
    });
    Run(2);
    EXPECT_EQ(seen, (std::vector<int>{64, 64, 0}));
}

TEST_F(Reentrancy, SequenceCallbacksMayKillOrCompleteTheirSequence) {
    float x = 0.0f;
    int after = 0;
    Sequence s;
    s = Tweens::Sequence()
            .AppendCallback([&] { s.Complete(); })
            .Append(FloatTo(x, 1.0f, 1.0f))
            .AppendCallback([&] { ++after; });
    Run(1);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(s.IsActive());

    Sequence k;
    int inside = 0;
    k = Tweens::Sequence()
            .Append(FloatTo(x, 0.0f, 0.25f).OnComplete([&] { k.Kill(); }))
            .AppendCallback([&] { ++inside; });
    Run(4);
    EXPECT_EQ(inside, 0);
    EXPECT_FALSE(k.IsActive());
}

TEST_F(Reentrancy, UpdateFromACallbackIsRefused) {
    LogCapture capture;
    int calls = 0;
    Tweens::DelayedCall(0.0f, [&] {
        ++calls;
        // Had this nested step of 1 s run, it would have carried the 0.5 s call past its time and
        // made calls 2.
        manager.Update(1.0f, 1.0f);
    });
    Tweens::DelayedCall(0.5f, [&] { ++calls; });
    Run(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(capture.Contains("inside a tween callback", LogLevel::Error));
}

TEST_F(Reentrancy, CapturesDestroyedWithATweenMayUseTheApi) {
    // A capture whose destructor kills another tween, as an RAII member might.
    struct KillOnDestroy {
        Tween victim;
        ~KillOnDestroy() { victim.Kill(); }
    };
    float x = 0.0f;
    Tween victim = FloatTo(x, 1.0f, 10.0f);
    auto guard = std::make_shared<KillOnDestroy>();
    guard->victim = victim;
    Tweens::DelayedCall(0.0f, [guard] {});
    // The copy inside the tween's callback is now the last owner, so the destructor runs when the
    // manager drops that callback. The victim lasts 10 s and cannot end by itself within these
    // frames.
    guard.reset();
    Run(2);
    EXPECT_FALSE(victim.IsActive());
    Run(1);
    EXPECT_EQ(manager.StorageCount(), 0u);
}

}  // namespace
}  // namespace engine::testing_tween
