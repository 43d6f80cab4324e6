// Cost of one world frame as the number of updating components and live routines grows.
#include "engine/base/Log.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

// Times World::Frame at a fixed step of 1/60 s for two kinds of per-frame work: component updates
// and resumed routines. Each benchmark fills a one-scene world before the timed loop, runs at
// 1,000 and 10,000 objects, and fits the results to a linear cost.
class Spinner : public engine::Component {
    DORVANE_OBJECT(Spinner, engine::Component)
public:
    float angle = 0.0f;
    void Update() override { angle += 90.0f * GetWorld().GetTime().DeltaTime(); }
};

class Idle : public engine::Component {
    DORVANE_OBJECT(Idle, engine::Component)
};

// Loop never finishes: it gives control back at each NextFrame and goes on from there, so each
// Waiter keeps one routine alive for the whole run, with a single increment as its work.
class Waiter : public engine::Component {
    DORVANE_OBJECT(Waiter, engine::Component)
public:
    int wakes = 0;
    engine::Routine Loop() {
        while (true) {
            ++wakes;
            co_await engine::NextFrame{};
        }
    }
};

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    engine::World world;
    world.CreateScene("Bench");
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& o = world.CreateObject("Spinner");
        o.AddComponent<Spinner>();
        o.AddComponent<Idle>();  // components that do not update must cost nothing per frame
    }
    // One untimed frame first, so work done only on a new component's first frame stays out of the
    // figures.
    world.Frame(1.0 / 60.0);
    for (auto _ : state) world.Frame(1.0 / 60.0);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

void BM_FrameWithRoutines(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    engine::World world;
    world.CreateScene("Bench");
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* w = world.CreateObject("Waiter").AddComponent<Waiter>();
        w->StartRoutine(w->Loop());
    }
    for (auto _ : state) world.Frame(1.0 / 60.0);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FrameWithRoutines)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

}  // namespace
