/*
 * Checks the particle system from emission to the death of the last particle. Most tests call
 * Simulate on one system with fixed steps, so counts follow from rate, lifetime and time; those
 * that involve children or the time scale run whole world frames instead. Stopping ends emission
 * but lets living particles finish, unless the stop also clears them. Emission draws on the shared
 * random generator, which the fixture seeds so that runs repeat.
 */
#include "engine/base/Random.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/RegisterFxTypes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::ParticleSystem;

class ParticleFixture : public ::testing::Test {
protected:
    ParticleFixture() {
        engine::RegisterFxTypes();
        engine::random::Seed(42);
        world.CreateScene("Mission");
        object = &world.CreateObject("Muzzle Flash");
        system = Make(*object);
    }
    // The new component is already playing, so it is stopped and emptied to start each test from
    // nothing. A rate of 100 per second and a lifetime of 0.5 s settle at about 50 particles.
    ParticleSystem* Make(engine::SceneObject& o) {
        auto* s = o.AddComponent<ParticleSystem>();  // plays on awake, as authored content would
        s->Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
        s->m_EmissionRate = 100.0f;
        s->m_StartLifetime = 0.5f;
        return s;
    }
    void Simulate(float seconds, float dt = 0.01f) {
        // Rounds because the float quotient can fall just below a whole number, and cutting it off
        // would lose a step. Only the fixture's own system advances; the world clock stands still.
        const int steps = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < steps; ++i) system->Simulate(dt);
    }
    engine::World world;
    engine::SceneObject* object = nullptr;
    ParticleSystem* system = nullptr;
};

TEST_F(ParticleFixture, StopEndsEmissionAndParticlesDieAfterTheirLifetime) {
    system->SetBurstCount(5);
    system->Play();
    EXPECT_EQ(system->ParticleCount(), 5u);  // the burst comes at once
    Simulate(1.0f);
    EXPECT_NEAR(static_cast<float>(system->ParticleCount()), 50.0f, 2.0f);  // 100/s living 0.5 s
    system->Stop();
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_FALSE(system->IsPlaying());
    // Not playing and yet alive: a stopped system stays alive until its last particle is gone.
    EXPECT_TRUE(system->IsAlive());
    Simulate(0.25f);
    EXPECT_GT(system->ParticleCount(), 0u);
    // Together with the 0.25 s before, 0.51 s have passed since the stop, so even the newest
    // particle is past its 0.5 s.
    Simulate(0.26f);
    EXPECT_EQ(system->ParticleCount(), 0u);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleFixture, StopAndClearEmptiesAtOnceAndReachesChildren) {
    auto& sparks = world.CreateObject("Sparks", object);
    // Make leaves the child stopped, so particles in it can only mean that playing the parent
    // reached it.
    auto* child = Make(sparks);
    system->Play();
    // Twelve frames are 0.2 s, shorter than the lifetime, so particles are still alive when the
    // clearing stop comes.
    for (int i = 0; i < 12; ++i) world.Frame(1.0 / 60.0);
    EXPECT_GT(child->ParticleCount(), 0u);
    system->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system->ParticleCount(), 0u);
    EXPECT_EQ(child->ParticleCount(), 0u);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleFixture, ANonLoopingSystemStopsByItself) {
    system->m_Looping = false;
    system->m_Duration = 0.3f;
    system->Play(false);
    // One step past the 0.3 s duration, so emission has ended without a call to Stop.
    Simulate(0.31f);
    EXPECT_FALSE(system->IsEmitting());
    const auto count = system->ParticleCount();
    Simulate(0.25f);  // the first ones pass their 0.5 s lifetime
    EXPECT_LT(system->ParticleCount(), count);
    // The last particles were emitted by about 0.3 s and die by about 0.8 s; 1.06 s have now
    // passed.
    Simulate(0.5f);
    EXPECT_TRUE(system->IsStopped());
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleFixture, PauseFreezesAndPlayResumes) {
    system->Play();
    Simulate(0.2f);
    const auto count = system->ParticleCount();
    const auto position = system->Particles().front().position;
    system->Pause();
    // Twice the lifetime: had time moved on at all, the first particles would be gone.
    Simulate(1.0f);
    EXPECT_EQ(system->ParticleCount(), count);
    EXPECT_EQ(system->Particles().front().position, position);
    system->Play();
    Simulate(0.05f);
    EXPECT_NE(system->Particles().front().position, position);
}

TEST_F(ParticleFixture, AttractedParticlesFlyIntoTheTargetAndReportIt) {
    auto& counter = world.CreateObject("Coin Counter");
    counter.GetTransform().SetPosition({5, 5, 0});
    // With no steady emission the burst supplies all the particles, so exactly 12 arrivals are
    // expected.
    system->m_EmissionRate = 0.0f;
    system->m_StartLifetime = 0.2f;  // attraction outlives it
    system->SetBurstCount(12);
    system->SetAttractionTarget(&counter);
    int arrived = 0;
    auto subscription = system->OnParticleAttracted.Subscribe([&arrived] { ++arrived; });
    system->Play();
    Simulate(3.0f, 1.0f / 60.0f);
    EXPECT_EQ(arrived, 12);
    EXPECT_EQ(system->ParticleCount(), 0u);
}

TEST_F(ParticleFixture, StartValuesAndTheCapApply) {
    system->m_SimulationSpace = engine::ParticleSimulationSpace::World;
    object->GetTransform().SetPosition({0, 10, 0});
    system->m_Shape = engine::ParticleShape::Point;
    system->SetStartSize(0.25f);
    system->SetStartColor({1, 0, 0, 1});
    system->SetStartSpeed(2.0f);
    // Without the cap, half a second at 100 per second would give about 50 particles.
    system->SetMaxParticles(3);
    system->SetTextureId("coin");
    system->Play();
    Simulate(0.5f);
    ASSERT_EQ(system->ParticleCount(), 3u);
    const auto& p = system->Particles().front();
    EXPECT_FLOAT_EQ(p.size, 0.25f);
    EXPECT_EQ(p.color, engine::Color(1, 0, 0, 1));
    EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
    EXPECT_GT(system->WorldPosition(p).z, 0.0f);  // point shape emits along the forward
    EXPECT_NEAR(system->WorldPosition(p).y, 10.0f, 1e-4f);
}

TEST_F(ParticleFixture, TheSameSeedGivesTheSameParticles) {
    // Seeds and clears before playing, so both runs start from the same random state and no
    // particle is left over. The lambda returns a copy, which keeps the first result intact when
    // the second run clears the system.
    auto run = [this] {
        engine::random::Seed(99);
        system->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
        system->m_Shape = engine::ParticleShape::Sphere;
        system->m_StartSpread = 0.5f;
        system->Play();
        Simulate(0.2f);
        return system->Particles();
    };
    auto first = run();
    auto second = run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Compares exactly, without a tolerance, because the same draws through the same
        // arithmetic must give identical values.
        EXPECT_EQ(first[i].position, second[i].position);
        EXPECT_EQ(first[i].lifetime, second[i].lifetime);
    }
}

TEST_F(ParticleFixture, PlaysOnAwakeAndRunsOnTheChosenClock) {
    auto& uiObject = world.CreateObject("Reward Burst");
    auto* ui = uiObject.AddComponent<ParticleSystem>();  // plays on awake by default
    ui->m_UseUnscaledTime = true;
    // Nothing can die of age within the half second simulated here, so a count of 0 means that
    // nothing was emitted.
    ui->m_StartLifetime = 10.0f;
    system->m_StartLifetime = 10.0f;
    system->Play();
    world.GetTime().SetTimeScale(0.0f);
    for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60.0);
    EXPECT_TRUE(ui->IsPlaying());
    EXPECT_GT(ui->ParticleCount(), 0u);
    EXPECT_EQ(system->ParticleCount(), 0u);  // paused by time scale 0
}

}  // namespace
