// Costs that should follow a component's own work, not the size of the world: stopping one owner's
// routines among many others, and raising an event whose handlers carry captures.
#include "engine/events/Event.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

engine::Routine Forever() {
    while (true) co_await engine::NextFrame{};
}

// One owner starts two routines and stops them again while range(0) routines of other owners wait.
void BM_StopAllOfOneOwner(benchmark::State& state) {
    engine::Time time;
    engine::RoutineScheduler routines(time);
    const auto others = static_cast<std::size_t>(state.range(0));
    std::vector<int> owners(others);
    for (int& owner : owners) routines.Start(&owner, Forever());
    int self = 0;
    for (auto _ : state) {
        routines.Start(&self, Forever());
        routines.Start(&self, Forever());
        routines.StopAll(&self);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StopAllOfOneOwner)->Arg(1000)->Arg(10000)->Complexity(benchmark::o1);

struct Publisher {
    engine::Event<Publisher, int> event;
    void Publish(int v) const { event.Raise(v); }
};

// Eight handlers, each holding more than the small-buffer size of a std::function.
void BM_EventRaise(benchmark::State& state) {
    Publisher publisher;
    auto& event = publisher.event;
    std::vector<engine::Subscription> subscriptions;
    long long sum = 0;
    for (int i = 0; i < 8; ++i) {
        std::array<long long, 4> weights{i, i + 1, i + 2, i + 3};
        subscriptions.push_back(event.Subscribe([&sum, weights](int v) { sum += v * weights[0] + weights[3]; }));
    }
    for (auto _ : state) publisher.Publish(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventRaise);

}  // namespace
