// Physics cost as the scene grows: one fixed step with falling bodies and ragdolls, batches of ray
// casts, and the crowd arena (moves and line-of-sight rays). Each runs at several sizes so the growth
// can be read off.
#include "bench/physics/PhysicsArena.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace engine;

// Simulated seconds passed to World::Frame by the step and ray benchmarks. The arena uses its own
// kStep of 1/60 s, which stays inside its namespace, so the two do not clash.
constexpr float kStep = 0.02f;

// A world with its physics system, filled by the builder methods. The world member must stay
// declared before physics, because members are initialised in declaration order and the reference
// comes from world.AddSystem.
struct Scene {
    World world;
    PhysicsWorld& physics;
    // Parallel to starts: entry i of both belongs to the same body. Add is where both grow, and
    // Restart relies on the match.
    std::vector<Rigidbody*> bodies;
    std::vector<Vec3> starts;

    Scene() : physics(world.AddSystem<PhysicsWorld>(world)) { world.CreateScene("Bench"); }

    void Floor(float size) {
        SceneObject& floor = world.CreateObject("Floor");
        // With a height of 1, a centre at -0.5 puts the top face at y = 0.
        floor.GetTransform().SetPosition(Vec3(0, -0.5f, 0));
        floor.AddComponent<BoxCollider>()->SetSize(Vec3(size, 1, size));
    }
    // Call this after the object has been positioned: the position it has now is the one Restart
    // will return it to.
    Rigidbody& Add(SceneObject& o) {
        auto* rb = o.AddComponent<Rigidbody>();
        bodies.push_back(rb);
        starts.push_back(o.GetTransform().Position());
        return *rb;
    }
    // Bodies dropped on a grid, boxes and spheres in turn.
    void Crates(int count, float spacing) {
        // Smallest square grid that holds them all: 200 crates give ceil(14.14) = 15 columns, so
        // at 1.5 spacing x runs from -10.5 to 10.5. The integer divisions below are intended.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        for (int i = 0; i < count; ++i) {
            SceneObject& o = world.CreateObject("Crate");
            o.GetTransform().SetPosition(Vec3((i % side - side / 2) * spacing, 2.0f + (i % 3), (i / side - side / 2) * spacing));
            // Box edge and sphere diameter are both 0.8, so at 1.5 spacing no two crates overlap
            // at the start.
            if (i % 2 == 0) o.AddComponent<BoxCollider>()->SetSize(Vec3(0.8f));
            else o.AddComponent<SphereCollider>()->SetRadius(0.4f);
            Add(o);
        }
    }
    // Chains of five jointed capsules.
    void Ragdolls(int bones, float spacing) {
        // Whole chains only; a remainder below five bones is dropped. 50 bones make 10 chains.
        for (int r = 0; r < bones / 5; ++r) {
            Rigidbody* parent = nullptr;
            for (int b = 0; b < 5; ++b) {
                SceneObject& o = world.CreateObject("Bone");
                // The 0.6 step along z equals the capsule height, so neighbouring bones meet end
                // to end. The rows near z = -30 lie clear of the crates, which at the largest
                // scale reach back to z = -21.
                o.GetTransform().SetPosition(Vec3(r * spacing - 20.0f, 4.0f, 0.6f * b - 30.0f));
                auto* shape = o.AddComponent<CapsuleCollider>();
                shape->SetDirection(CapsuleDirection::Z);
                shape->SetRadius(0.12f);
                shape->SetHeight(0.6f);
                Rigidbody& rb = Add(o);
                // The first bone of each chain has no parent and so gets no joint, which leaves
                // the chains independent of each other.
                if (parent) {
                    auto* j = o.AddComponent<ConfigurableJoint>();
                    j->SetConnectedBody(parent);
                    // Half the bone's height towards -z, which is the end touching the parent,
                    // since the parent was placed 0.6 lower in z.
                    j->SetAnchor(Vec3(0, 0, -0.3f));
                    j->SetLinearMotion(JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
                    j->SetAngularMotion(JointMotion::Limited, JointMotion::Limited, JointMotion::Limited);
                    j->SetAngularXLimits(-30, 30);
                    j->SetAngularYLimit(30);
                    j->SetAngularZLimit(30);
                }
                parent = &rb;
            }
        }
    }
    // Back to the start, awake, so the measured steps keep simulating rather than sleeping.
    void Restart() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->GetTransform().SetPosition(starts[i]);
            bodies[i]->SetVelocity(Vec3(0.0f));
            bodies[i]->WakeUp();
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    Scene scene;
    scene.Floor(200.0f);
    scene.Crates(200 * scale, 1.5f);
    scene.Ragdolls(50 * scale, 1.5f);
    // The first frame runs before the loop, so any one-off work it does is not timed.
    scene.world.Frame(kStep);
    int steps = 0;
    for (auto _ : state) {
        // Every 100 steps, or 2 simulated seconds, the bodies are put back with the timer paused,
        // so the reset is not counted as physics cost.
        if (++steps % 100 == 0) {
            state.PauseTiming();
            scene.Restart();
            state.ResumeTiming();
        }
        scene.world.Frame(kStep);
    }
    state.counters["bodies"] = static_cast<double>(scene.physics.BodyCount());
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_Raycasts(benchmark::State& state) {
    const int rays = static_cast<int>(state.range(0));
    Scene scene;
    scene.Floor(200.0f);
    // A fixed seed gives each size the same walls, and the larger batches begin with the same rays
    // as the smaller ones.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> place(-40.0f, 40.0f);
    for (int i = 0; i < 400; ++i) {
        SceneObject& o = scene.world.CreateObject("Wall");
        o.GetTransform().SetPosition(Vec3(place(rng), 1.0f, place(rng)));
        o.SetLayer(i % 4);
        o.AddComponent<BoxCollider>()->SetSize(Vec3(2, 2, 0.3f));
    }
    scene.world.Frame(kStep);
    std::vector<std::pair<Vec3, Vec3>> casts;
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // From y = 1 a slope of -0.05 reaches floor height after 20 direction lengths, at most about
    // 28.3 m, so the 50 m range is enough for a ray that no wall stops.
    for (int i = 0; i < rays; ++i) casts.emplace_back(Vec3(place(rng), 1.0f, place(rng)), Vec3(unit(rng), -0.05f, unit(rng)));
    // Walls are spread over layers 0 to 3, so leaving out layer 3 makes the query filter out 100
    // of the 400.
    const std::uint32_t mask = kAllLayers & ~LayerBit(3);
    for (auto _ : state) {
        int hits = 0;
        for (const auto& [origin, direction] : casts)
            hits += scene.physics.RaycastSingle(origin, direction, 50.0f, mask).has_value() ? 1 : 0;
        // Using the hit count keeps the compiler from discarding the casts.
        benchmark::DoNotOptimize(hits);
    }
    state.counters["rays/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * rays, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Raycasts)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// CPU time of this thread: on a shared machine the wall clock also counts the time others had the core.
double ThreadSeconds() {
    timespec t{};
    // Work done on other threads does not show up in this clock.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The crowd arena (see PhysicsArena.h): 60 warm-up frames, then 600 timed ones (thread CPU time). One
// iteration is one whole run on a fresh, identically seeded arena, so the counters say whether two
// builds did the same work.
void BM_Arena(benchmark::State& state) {
    const int characters = static_cast<int>(state.range(0));
    constexpr int kWarmup = 60;
    constexpr int kFrames = 600;
    physics_arena::Counters counters;
    double seconds = 0.0;
    for (auto _ : state) {
        physics_arena::Arena arena(characters, 20261227u);
        for (int i = 0; i < kWarmup; ++i) arena.Frame();
        // Snapshot taken after the warm-up, so the differences below cover the timed frames alone:
        // 12 characters give 12 * 600 = 7200 moves and as many rays.
        const physics_arena::Counters before = arena.counters;
        const double start = ThreadSeconds();
        for (int i = 0; i < kFrames; ++i) arena.Frame();
        const double elapsed = ThreadSeconds() - start;
        // Building the arena and warming it up stay out of the result because only this reported
        // time counts, which depends on UseManualTime in the registration.
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        counters.moves += arena.counters.moves - before.moves;
        counters.rays += arena.counters.rays - before.rays;
        counters.blocked += arena.counters.blocked - before.blocked;
    }
    const double runs = static_cast<double>(state.iterations());
    // Microseconds per frame: 0.6 s over one run of 600 frames gives 1000, or 10 per character
    // with 100 characters.
    const double perFrame = seconds / runs / kFrames * 1e6;
    state.counters["us/frame"] = perFrame;
    state.counters["us/char"] = perFrame / characters;
    state.counters["moves"] = static_cast<double>(counters.moves) / runs;
    state.counters["rays"] = static_cast<double>(counters.rays) / runs;
    state.counters["blocked"] = static_cast<double>(counters.blocked) / runs;
}
BENCHMARK(BM_Arena)->Arg(12)->Arg(100)->Arg(500)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
