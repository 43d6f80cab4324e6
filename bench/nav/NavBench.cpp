// Navigation costs as the crowd grows: a crowd step and batches of path queries for 10, 50 and 100 agents
// on a 60 x 60 m floor with pillars, plus the bake of that floor. Time per agent should stay flat.
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using engine::Vec2;
using engine::Vec3;

engine::NavGeometry PillarHall() {
    engine::NavGeometry g;
    g.AddQuad(Vec3(0.0f), Vec2(30.0f, 30.0f));
    for (int x = -3; x <= 3; ++x)
        for (int z = -3; z <= 3; ++z)
            g.AddBox(Vec3(static_cast<float>(x) * 8.0f + 4.0f, 1.5f, static_cast<float>(z) * 8.0f + 4.0f),
                     Vec3(0.75f, 1.5f, 0.75f), 15.0f * static_cast<float>(x + z));
    return g;
}

const engine::NavMesh& HallMesh() {
    static const engine::NavMesh mesh = [] {
        engine::NavMesh m;
        m.Bake(PillarHall());
        return m;
    }();
    return mesh;
}

// Start and goal of agent i: spread over the hall, each crossing to the far side.
Vec3 Start(int i) { return {-26.0f + static_cast<float>(i % 10) * 5.5f, 0.0f, -26.0f + static_cast<float>(i / 10) * 5.5f}; }
Vec3 Goal(int i) { return -Start(i); }

void BM_CrowdUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::NavWorld world;
    engine::NavMesh mesh;
    mesh.Bake(PillarHall());
    world.AddMesh(std::move(mesh));
    engine::NavCrowd crowd(world);
    std::vector<engine::NavAgentId> agents;
    for (int i = 0; i < count; ++i) {
        agents.push_back(crowd.AddAgent(Start(i)));
        crowd.SetDestination(agents.back(), Goal(i));
    }
    int step = 0;
    bool outward = true;
    for (auto _ : state) {
        crowd.Update(0.02f);
        // Turn everyone round every few simulated seconds so the crowd keeps walking (and replanning).
        if (++step % 200 == 0) {
            outward = !outward;
            for (int i = 0; i < count; ++i) crowd.SetDestination(agents[static_cast<std::size_t>(i)], outward ? Goal(i) : Start(i));
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CrowdUpdate)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_PathQueries(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const engine::NavMesh& mesh = HallMesh();
    engine::NavPath path;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            mesh.CalculatePath(Start(i), Goal(i), path);
            benchmark::DoNotOptimize(path.corners.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PathQueries)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_SamplePosition(benchmark::State& state) {
    const engine::NavMesh& mesh = HallMesh();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mesh.SamplePosition(Start(i++ % 100) + Vec3(0.3f, 0.5f, 0.2f), 1.0f));
    }
}
BENCHMARK(BM_SamplePosition);

void BM_BakeHall(benchmark::State& state) {
    const engine::NavGeometry hall = PillarHall();
    for (auto _ : state) {
        engine::NavMesh mesh;
        benchmark::DoNotOptimize(mesh.Bake(hall).IsOk());
    }
}
BENCHMARK(BM_BakeHall)->Unit(benchmark::kMillisecond);

void BM_ToggleObstacle(benchmark::State& state) {
    engine::NavMesh mesh;
    mesh.Bake(PillarHall());
    engine::NavObstacleId wreck = mesh.AddObstacle(Vec3(0.0f, 0.8f, 0.0f), Vec3(1.0f, 0.8f, 2.2f), 30.0f);
    bool on = true;
    for (auto _ : state) {
        on = !on;
        mesh.SetObstacleEnabled(wreck, on);
    }
}
BENCHMARK(BM_ToggleObstacle)->Unit(benchmark::kMicrosecond);

}  // namespace
