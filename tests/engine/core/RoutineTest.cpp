/*
 * Exercises coroutines owned by components: when they advance, how waits and nesting behave, and
 * what stops them. StartRoutine runs a routine up to its first wait at once, and world.Frame
 * resumes it from then on, so the expected counts include that first step. The fixture steps 0.1 s
 * per frame. Stopping is tested through deactivation, destruction of the owner and a call from
 * inside the routine itself.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using engine::Component;
using engine::Routine;
using engine::World;

class Counter : public Component {
public:
    int ticks = 0;
    bool finished = false;
    // Ticks before each wait, so n ticks need only n - 1 frames, and finished is set one frame
    // after the last tick. With 3: one tick at the start, three after two frames, finished after
    // the third.
    Routine CountFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++ticks;
            co_await engine::NextFrame{};
        }
        finished = true;
    }
    Routine WaitScaled(float seconds) {
        co_await engine::Seconds(seconds);
        finished = true;
    }
    Routine WaitReal(float seconds) {
        co_await engine::RealSeconds(seconds);
        finished = true;
    }
    Routine Inner() {
        co_await engine::NextFrame{};
        ++ticks;
    }
    // When the first Inner ends, Outer goes on in the same frame and enters the second. Two Inners
    // thus take two frames in all, with no frame lost on the return.
    Routine Outer() {
        co_await Inner();
        co_await Inner();
        finished = true;
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.1);
    }
    World world;
    // The initialisers run in declaration order: world first, then object, then counter. Moving
    // world below them would use it before it is constructed.
    engine::SceneObject& object = world.CreateObject("Runner");
    Counter* counter = object.AddComponent<Counter>();
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenOncePerFrame) {
    counter->StartRoutine(counter->CountFrames(3));
    EXPECT_EQ(counter->ticks, 1);
    Frames(2);
    EXPECT_EQ(counter->ticks, 3);
    EXPECT_FALSE(counter->finished);
    Frames(1);
    EXPECT_TRUE(counter->finished);
}

TEST_F(RoutineTest, ScaledWaitFreezesAtTimeScaleZeroButRealWaitDoesNot) {
    // A second component is needed because each Counter has a single finished flag and the two
    // waits must be told apart.
    Counter* other = object.AddComponent<Counter>();
    counter->StartRoutine(counter->WaitScaled(0.25f));
    other->StartRoutine(other->WaitReal(0.25f));
    world.GetTime().SetTimeScale(0.0f);
    // Five frames are 0.5 s of real time, past the 0.25 s wait, but no scaled time passes at scale
    // 0. The three frames after the scale is restored give the 0.3 s the other wait needs.
    Frames(5);
    EXPECT_FALSE(counter->finished);
    EXPECT_TRUE(other->finished);
    world.GetTime().SetTimeScale(1.0f);
    Frames(3);
    EXPECT_TRUE(counter->finished);
}

TEST_F(RoutineTest, NestedRoutinesResumeTheirCaller) {
    counter->StartRoutine(counter->Outer());
    Frames(1);
    EXPECT_EQ(counter->ticks, 1);
    Frames(1);
    EXPECT_EQ(counter->ticks, 2);
    EXPECT_TRUE(counter->finished);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesForGood) {
    counter->StartRoutine(counter->CountFrames(100));
    object.SetActive(false);
    object.SetActive(true);
    Frames(3);
    // Still the one tick from the start: reactivating the object does not bring the routine back.
    EXPECT_EQ(counter->ticks, 1);
    EXPECT_EQ(world.Routines().CountFor(counter), 0u);
}

TEST_F(RoutineTest, DisablingOnlyTheComponentKeepsRoutinesRunning) {
    counter->StartRoutine(counter->CountFrames(100));
    counter->SetEnabled(false);
    Frames(2);
    // One tick at the start and one for each of two frames, although the component is disabled.
    EXPECT_EQ(counter->ticks, 3);
}

TEST_F(RoutineTest, DestroyedOwnerStopsRoutineAndInactiveOwnerCannotStartOne) {
    counter->StartRoutine(counter->CountFrames(100));
    // Ends both object and counter, so the rest of this test must not use either of them.
    world.DestroyImmediate(object);
    Frames(2);
    EXPECT_EQ(world.Routines().Count(), 0u);

    engine::SceneObject& sleeping = world.CreateObject("Sleeping");
    sleeping.SetActive(false);
    auto* c = sleeping.AddComponent<Counter>();
    EXPECT_FALSE(c->StartRoutine(c->CountFrames(3)));
}

TEST_F(RoutineTest, StopFromInsideItsOwnRoutineIsSafe) {
    struct SelfStopper : Component {
        engine::RoutineId id;
        int steps = 0;
        Routine Run() {
            while (true) {
                ++steps;
                // Stops at the second step, not the first, because the first runs inside
                // StartRoutine before its result has been stored in id. The code after this call
                // still runs up to the co_await, and the routine is not resumed from there.
                if (steps == 2) StopRoutine(id);
                co_await engine::NextFrame{};
            }
        }
    };
    auto* s = object.AddComponent<SelfStopper>();
    s->id = s->StartRoutine(s->Run());
    Frames(5);
    EXPECT_EQ(s->steps, 2);
}

}  // namespace

namespace {

TEST(RoutineWaits, UntilKeepsCapturedStateAliveExactlyOnce) {
    engine::World world;
    struct Waiter : engine::Component {
        bool done = false;
        engine::Routine Run(std::shared_ptr<int> flag) {
            auto raised = [flag] { return *flag == 1; };
            co_await engine::Until(raised);
            done = true;
        }
    };
    auto flag = std::make_shared<int>(0);
    auto* w = world.CreateObject("Waiter").AddComponent<Waiter>();
    w->StartRoutine(w->Run(flag));
    world.Frame(0.1);
    EXPECT_FALSE(w->done);
    *flag = 1;
    world.Frame(0.1);
    EXPECT_TRUE(w->done);
    // Only the test's own pointer may remain. The parameter, the lambda and any copy kept by the
    // wait must each have been released, so a leaked copy would show as a count above 1.
    EXPECT_EQ(flag.use_count(), 1);
}

}  // namespace
