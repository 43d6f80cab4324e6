// Cost of hierarchy edits as a scene grows: creating and unloading many root objects, and many children
// under one parent. Pools, decals and floating numbers spawn at the root, so each must stay linear.
#include "engine/base/Log.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Times creating, unloading and destroying objects at counts that double from 2,048 to 16,384, so
// growth worse than linear stands out. Each iteration builds a fresh world with the timer paused,
// resumes it for the operation under test, and pauses again to tear the world down, so nothing
// carries over between iterations. Complexity() names no expected curve and leaves the best fit to
// the library.
void CreateRoots(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that reset() can destroy the world while the timer is paused; a plain
        // local would be destroyed at the end of the loop body, after ResumeTiming.
        auto world = std::make_unique<engine::World>();
        engine::Scene& scene = world->CreateScene("Bench");
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) world->CreateObject("Root", nullptr, &scene);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(CreateRoots)->RangeMultiplier(2)->Range(2048, 16384)->Unit(benchmark::kMillisecond)->Complexity();

// The objects are created before the timer resumes, so only UnloadScene is measured.
void UnloadRoots(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        engine::Scene& scene = world->CreateScene("Bench");
        for (int i = 0; i < count; ++i) world->CreateObject("Root", nullptr, &scene);
        state.ResumeTiming();
        world->UnloadScene(scene);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(UnloadRoots)->RangeMultiplier(2)->Range(2048, 16384)->Unit(benchmark::kMillisecond)->Complexity();

void CreateChildren(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        world->CreateScene("Bench");
        engine::SceneObject& parent = world->CreateObject("Parent");
        state.ResumeTiming();
        // All children share one parent, so any scan of the siblings on each insertion would show
        // up as quadratic growth.
        for (int i = 0; i < count; ++i) world->CreateObject("Child", &parent);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(CreateChildren)->RangeMultiplier(2)->Range(2048, 16384)->Unit(benchmark::kMillisecond)->Complexity();

// A list screen clearing its cells: every child destroyed, first to last, gone at the end of the frame.
void DestroyChildrenOneByOne(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        world->CreateScene("Bench");
        engine::SceneObject& parent = world->CreateObject("Parent");
        std::vector<engine::SceneObject*> children;
        // The pointers are collected beforehand so the timed loop does not walk the parent's own
        // child list while children are being destroyed.
        for (int i = 0; i < count; ++i) children.push_back(&world->CreateObject("Child", &parent));
        state.ResumeTiming();
        for (engine::SceneObject* child : children) world->Destroy(*child);
        // Destroy leaves the removal to the end of the frame, so this frame belongs in the timed
        // part; without it only the requests would be measured.
        world->Frame(1.0 / 60.0);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(DestroyChildrenOneByOne)->RangeMultiplier(2)->Range(2048, 16384)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
