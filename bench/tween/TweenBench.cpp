// Cost of driving many live tweens per frame; the target is well under 50 ns per tween.
#include "engine/base/Log.h"
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using engine::Ease;
using engine::TweenManager;

// N endless float tweens with the default ease, each writing its own value through a setter.
void BM_UpdateFloatTweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    TweenManager manager;
    std::vector<float> values(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        float* v = &values[i];
        manager.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f + 0.001f * static_cast<float>(i))
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state) {
        manager.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
    state.counters["live"] = static_cast<double>(manager.TotalActive());
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same with a sine ease, an OnUpdate hook on every tween and half of them on the unscaled clock.
void BM_UpdateTweensWithHooks(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    TweenManager manager;
    std::vector<float> values(count, 0.0f);
    int updates = 0;
    for (std::size_t i = 0; i < count; ++i) {
        float* v = &values[i];
        manager.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 2.0f)
            .SetLoops(-1)
            .SetEase(Ease::InOutSine)
            .SetUpdate(i % 2 == 0)
            .OnUpdate([&updates] { ++updates; });
    }
    for (auto _ : state) {
        manager.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(updates);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateTweensWithHooks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Churn: every frame N one-frame delayed calls are made, fire and are freed.
void BM_DelayedCallChurn(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    TweenManager manager;
    int fired = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) manager.DelayedCall(0.0f, [&fired] { ++fired; });
        manager.Update(1.0f / 60.0f, 1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DelayedCallChurn)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Sequences of three parts each, looping.
void BM_UpdateSequences(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    TweenManager manager;
    std::vector<float> values(count * 3, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        auto s = manager.NewSequence();
        for (std::size_t k = 0; k < 3; ++k) {
            float* v = &values[i * 3 + k];
            s.Append(manager.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f));
        }
        s.SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state) {
        manager.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_UpdateSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
