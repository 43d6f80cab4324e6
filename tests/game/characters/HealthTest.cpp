// Health: the one damage entry with its guards and floor; a character dies once.
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "game/characters/AICharacter.h"
#include "game/characters/Bandit.h"
#include "game/characters/Health.h"
#include "game/characters/Hostage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Dorvane::Characters::AICharacter;
using Dorvane::Characters::Bandit;
using Dorvane::Characters::DamageType;
using Dorvane::Characters::Health;
using Dorvane::Characters::Hostage;

// Tests the health component on bare objects without a mission, along with the character death and
// hostage rules that depend on it. MakeCharacter builds a body with a given maximum, and
// DealDamage is the way each hit goes in. Effects are read from the current health, the last
// damage type and the events, which tests collect in vectors or counters. Subscriptions have to be
// made before the hit they are meant to see.
class HealthTest : public ::testing::Test {
protected:
    // Objects are created without naming a scene, so one is made active before any test builds a
    // body.
    HealthTest() { h.GetWorld().SetActiveScene(h.GetWorld().CreateScene("Test")); }

    // The health is added and filled before the character, so the character finds it when it is
    // added. The caller gets a reference to the character; the world keeps the object.
    template <typename Body = AICharacter>
    Body& MakeCharacter(int maxHealth) {
        engine::SceneObject& object = h.GetWorld().CreateObject("Body");
        object.AddComponent<Health>()->SetMaxHealth(maxHealth);
        return *object.AddComponent<Body>();
    }

    engine::testing::Harness h;
};

struct HitCase {
    std::string name;
    // Runs before the event subscription, so damage dealt here does not show up among the recorded
    // events.
    std::function<void(Health&)> setUp;
    int amount;
    bool force;
    // False means the hit was refused outright. A hit that is accepted but deals nothing still
    // raises the event, with 0 dealt.
    bool expectEvent;
    int expectDealt;
    int expectCurrent;
};

TEST_F(HealthTest, DealDamageHonoursGuardsAndFloor) {
    // The floor limits the hit and not the result alone: 80 - 30 would be 50, the floor is 60, so
    // 20 is dealt and 60 remains. Force overrides immortality but not a disabled health.
    const std::vector<HitCase> cases = {
        {"overkill deals what is left", [](Health&) {}, 150, false, true, 100, 0},
        {"floor stops the hit", [](Health& hp) { hp.SetMaxHealth(80); hp.SetLowestPossibleHealthAmount(60); }, 30, false, true, 20, 60},
        {"at the floor nothing more", [](Health& hp) { hp.SetMaxHealth(60); hp.SetLowestPossibleHealthAmount(60); }, 30, false, true, 0, 60},
        {"a floor above the health never heals", [](Health& hp) { hp.SetMaxHealth(50); hp.SetLowestPossibleHealthAmount(70); }, 30, false, true, 0, 50},
        {"a negative amount never heals", [](Health&) {}, -40, false, true, 0, 100},
        {"immortal ignores a plain hit", [](Health& hp) { hp.m_IsImmortal = true; }, 50, false, false, 0, 100},
        {"immortal takes a forced hit", [](Health& hp) { hp.m_IsImmortal = true; }, 50, true, true, 50, 50},
        {"disabled ignores even forced", [](Health& hp) { hp.SetAsEnabled(false); }, 50, true, false, 0, 100},
        {"a dead health reports nothing dealt", [](Health& hp) { hp.DealDamage(100, DamageType::Bullet); }, 30, false, true, 0, 0},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new body with 100 hit points, so settings from one row cannot leak into
        // the next.
        Health& health = *MakeCharacter(100).GetHealth();
        c.setUp(health);
        std::vector<std::pair<int, int>> events;
        auto token = health.OnDamage.Subscribe([&](int dealt, int current) { events.emplace_back(dealt, current); });
        health.DealDamage(c.amount, DamageType::Explosive, c.force);
        EXPECT_EQ(health.CurrentHealth(), c.expectCurrent);
        if (c.expectEvent) {
            // Must stop the test on failure, because the next line reads the first event.
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0], std::make_pair(c.expectDealt, c.expectCurrent));
        } else {
            EXPECT_TRUE(events.empty());
            // A refused hit must not record its type either: the value stays at the one a new
            // health starts with, not Explosive.
            EXPECT_EQ(health.LastDamageType(), DamageType::Slash);
        }
    }
}

TEST_F(HealthTest, InvincibilityWindowRunsOnScaledTime) {
    Health& health = *MakeCharacter(100).GetHealth();
    health.m_HasInvincibility = true;
    health.DealDamage(10, DamageType::Bullet);
    h.StepSeconds(0.5);
    // Falls inside the window, so both the amount and the type are ignored: health stays at 90 and
    // the last type stays Bullet.
    health.DealDamage(10, DamageType::Explosive);
    EXPECT_EQ(health.CurrentHealth(), 90);
    EXPECT_EQ(health.LastDamageType(), DamageType::Bullet);
    // Now 1.1 s after the first hit, the window is over and the next 10 points land.
    h.StepSeconds(0.6);
    health.DealDamage(10, DamageType::Explosive);
    EXPECT_EQ(health.CurrentHealth(), 80);
    EXPECT_EQ(health.LastDamageType(), DamageType::Explosive);
}

struct DeathProbe : AICharacter {
    std::vector<std::string>* log = nullptr;
    void OnDeath() override {
        // The base runs first, so the entry shows that the character is already marked dead once
        // the base has handled the death.
        AICharacter::OnDeath();
        log->push_back(IsDead ? "OnDeath(dead)" : "OnDeath(alive)");
    }
};

TEST_F(HealthTest, CharacterDiesOnceInOrder) {
    std::vector<std::string> log;
    DeathProbe& body = MakeCharacter<DeathProbe>(100);
    // Has to be set before the first hit, since OnDeath writes through this pointer.
    body.log = &log;
    auto token = body.OnDead.Subscribe([&](Dorvane::Characters::Character& who) {
        log.push_back(&who == &body ? "OnDead(self)" : "OnDead(other)");
    });
    body.GetHealth()->DealDamage(150, DamageType::Bullet);
    // The body is already at zero; a second lethal hit must add no further entries to the log.
    body.GetHealth()->DealDamage(150, DamageType::Bullet);
    EXPECT_TRUE(body.IsDead);
    EXPECT_EQ(log, (std::vector<std::string>{"OnDeath(dead)", "OnDead(self)"}));
}

TEST(BanditHealth, ScalingRoundsHalvesToEven) {
    // 62.5 goes down to the even 62, while 87.5 goes up to the even 88; rounding halves up would
    // give 63 in the first case. 125 is exact.
    EXPECT_EQ(Bandit::ScaledHealth(50, 1.25f), 62);
    EXPECT_EQ(Bandit::ScaledHealth(70, 1.25f), 88);
    EXPECT_EQ(Bandit::ScaledHealth(100, 1.25f), 125);
    EXPECT_EQ(Bandit::ScaledHealth(100, 1.0f), 100);
}

TEST_F(HealthTest, HostageIsHeldOnceAndADeadOneIsNotReleased) {
    Hostage& hostage = MakeCharacter<Hostage>(100);
    int held = 0, released = 0;
    auto onHeld = hostage.OnHeldHostage.Subscribe([&] { ++held; });
    auto onReleased = hostage.OnReleased.Subscribe([&] { ++released; });
    hostage.HoldHostage();
    // Holding a hostage that is already held raises no second event.
    hostage.HoldHostage();
    EXPECT_EQ(held, 1);
    hostage.GetHealth()->DealDamage(100, DamageType::Slash);
    // The hostage is dead by now, so the release must raise no event even though it was still
    // being held.
    hostage.Release();
    EXPECT_EQ(released, 0);
}

}  // namespace
