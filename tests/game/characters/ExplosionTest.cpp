// Blasts of the shipped explosive props: scaled damage once per response, chains, shielding, the
// accuracy count, and ragdoll deaths.
#include "DamageFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/AICharacter.h"
#include "game/characters/ExplosionBehaviour.h"
#include "game/characters/ExplosionResponses.h"
#include "game/characters/NPCDeath.h"
#include "game/characters/ShootableExplosive.h"
#include "game/flow/Room.h"

namespace damage_test {
namespace {

using Dorvane::CharacterExplosionDamageResponse;
using Dorvane::ExplosionBehaviour;
using Dorvane::ShootableExplosive;

// Sets off explosive props in loaded missions and checks who is hurt, how often, and what is
// counted. Prop finds one by its own name and its parent's, because the same prop name can be
// asked for in different rooms. A test subscribes to damage or blast events first, then calls
// Explode and reads the results at once; only thrown bodies need extra steps. Hits and blasts are
// also tallied in the shared objective counters, which tests read after the explosion.
ShootableExplosive& Prop(engine::World& world, const std::string& room, const std::string& name) {
    for (ShootableExplosive* prop : world.FindObjectsOfType<ShootableExplosive>())
        if (prop->GetObject().Name() == name && prop->GetObject().Parent()->Name() == room) return *prop;
    ADD_FAILURE() << "no prop " << name << " in " << room;
    return *world.FindObjectOfType<ShootableExplosive>();
}

TEST_F(DamageFixture, ABarrelKillsTheBanditBesideItOnceAndThrowsItsRagdoll) {
    Load("Mission_01");
    ShootableExplosive& barrel = Prop(h.GetWorld(), "Room 1", "Barrel");
    EXPECT_EQ(barrel.Blast()->DamageAmount(), 400) << "200, scaled by the world's ×2 once";
    Character& near = Body("Bandit A");
    Character& far = Body("Bandit B");
    int damageEvents = 0;
    // Counts damage events rather than hit points, because a body killed by the first hit would
    // hide a second one.
    auto token = near.GetHealth()->OnDamage.Subscribe([&](int, int) { ++damageEvents; });
    int exploded = 0;
    auto blastToken = barrel.Blast()->OnExploded.Subscribe([&] { ++exploded; });

    Objectives().AccuracyObjective()->IncreaseBulletCount();  // the shot at the barrel
    barrel.Explode();
    // The second call must do nothing: a prop explodes once, so the event count below stays at 1.
    barrel.Explode();
    EXPECT_EQ(exploded, 1);
    EXPECT_EQ(damageEvents, 1) << "one hit however many of its colliders are in range";
    EXPECT_TRUE(near.IsDead);
    // The type of the last hit tells a blast death from a bullet death.
    EXPECT_EQ(near.GetHealth()->LastDamageType(), DamageType::Explosive);
    EXPECT_FALSE(far.IsDead) << "out of reach";
    EXPECT_EQ(Objectives().ExplosiveObjective()->CurrentProgress, 1);
    EXPECT_EQ(Objectives().AccuracyObjective()->BulletHitCount(), 1) << "one living bandit reached; props do not count";
    // A blast death goes to the ragdoll, which is what lets the body be thrown.
    auto* death = near.GetObject().GetComponentInChildren<Dorvane::Characters::NPCDeath>();
    EXPECT_TRUE(death->IsRagdollActivated());
    EXPECT_TRUE(near.GetObject().GetComponentInChildren<CharacterExplosionDamageResponse>()->DeadViaExplosion);
    // Physics has to run before the push can be read as velocity.
    h.Step(2);
    EXPECT_GT(Part(near, "mixamorig:Spine1").GetRigidbody()->Velocity().y, 1.0f) << "thrown upwards";
    // The mission may have no current room at this point; when there is one, the blast must have
    // alerted it.
    EXPECT_TRUE(Dorvane::Environment::Room::CurrentRoom() == nullptr || Dorvane::Environment::Room::CurrentRoom()->IsAlerted());
}

TEST_F(DamageFixture, AResponseReachedThroughTwoCollidersIsHitOnce) {
    Load("Mission_01");
    ShootableExplosive& barrel = Prop(h.GetWorld(), "Room 1", "Barrel");
    engine::SceneObject& guard = h.GetWorld().CreateObject("Guard");
    guard.SetLayer(17);
    guard.GetTransform().SetPosition(barrel.GetTransform().Position() + engine::Vec3(1.0f, 0.0f, 0.0f));
    // Two boxes stacked at 0.5 m and 1.5 m belong to the same response, so the blast finds that
    // response twice.
    guard.AddComponent<engine::BoxCollider>()->SetCenter({0.0f, 0.5f, 0.0f});
    guard.AddComponent<engine::BoxCollider>()->SetCenter({0.0f, 1.5f, 0.0f});
    // Enough health to survive, so the amount can be read as well: 1000 - 400 = 600, where a
    // double hit would leave 200.
    guard.AddComponent<Health>()->SetMaxHealth(1000);
    guard.AddComponent<Dorvane::Characters::AICharacter>();
    guard.AddComponent<CharacterExplosionDamageResponse>();
    int hits = 0;
    auto token = guard.GetComponent<Health>()->OnDamage.Subscribe([&](int, int) { ++hits; });
    h.Step();
    barrel.Explode();
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(guard.GetComponent<Health>()->CurrentHealth(), 600);
}

TEST_F(DamageFixture, OneBarrelSetsOffTheGasTankBesideIt) {
    Load("Mission_03");
    ShootableExplosive& barrel = Prop(h.GetWorld(), "Room 1", "Barrel");
    ShootableExplosive& tank = Prop(h.GetWorld(), "Room 1", "Gas Tank");
    std::vector<std::string> order;
    // Both events write to one list, so it records the order in which the blasts finish and not
    // just that both happened.
    auto a = barrel.Blast()->OnExploded.Subscribe([&] { order.push_back("barrel"); });
    auto b = tank.Blast()->OnExploded.Subscribe([&] { order.push_back("tank"); });
    barrel.Explode();
    EXPECT_EQ(order, (std::vector<std::string>{"tank", "barrel"})) << "the chained blast runs inside the first";
    EXPECT_TRUE(tank.HasExploded());
    // The chained tank counts for the objective like the barrel that set it off.
    EXPECT_EQ(Objectives().ExplosiveObjective()->CurrentProgress, 2);
}

TEST_F(DamageFixture, AWallShieldsUnlessTheBlastIgnoresObstacles) {
    // Each pass loads the mission again, since the barrel is used up and the bandit may be dead
    // after the first.
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "ignoring obstacles" : "shielded");
        Load("Mission_01");
        ShootableExplosive& barrel = Prop(h.GetWorld(), "Room 1", "Barrel");
        Character& bandit = Body("Bandit A");
        // A wall on the default layer between the barrel and the bandit.
        const engine::Vec3 between = (barrel.GetTransform().Position() + bandit.GetTransform().Position()) * 0.5f;
        engine::SceneObject& wall = h.GetWorld().CreateObject("Wall");
        // Raised by 1 m, the 3 m tall box reaches from 0.5 m below that midpoint to 2.5 m above
        // it, so the blast cannot pass under it.
        wall.GetTransform().SetPosition(between + engine::Vec3(0.0f, 1.0f, 0.0f));
        wall.AddComponent<engine::BoxCollider>()->SetSize({0.2f, 3.0f, 3.0f});
        // Must be set before Explode, which decides at once whom the blast reaches.
        barrel.Blast()->m_IgnoreObstacles = ignore;
        barrel.Explode();
        EXPECT_EQ(bandit.IsDead, ignore);
    }
}

TEST_F(DamageFixture, ADeadBodyInReachIsNeitherDamagedNorPushedNorCounted) {
    Load("Mission_01");
    Character& bandit = Body("Bandit A");
    // Killed by a bullet before the subscription below, so that this hit is not among the counted
    // events.
    bandit.GetHealth()->DealDamage(1000, DamageType::Bullet);
    int events = 0;
    auto token = bandit.GetHealth()->OnDamage.Subscribe([&](int, int) { ++events; });
    // One bullet is counted as fired, so a wrongly counted hit would have a shot to go with it.
    Objectives().AccuracyObjective()->IncreaseBulletCount();
    Prop(h.GetWorld(), "Room 1", "Barrel").Explode();
    EXPECT_EQ(events, 0);
    // Stays false because the bullet was the cause of death; a blast that reaches the body later
    // must not claim it.
    EXPECT_FALSE(bandit.GetObject().GetComponentInChildren<CharacterExplosionDamageResponse>()->DeadViaExplosion);
    EXPECT_EQ(Objectives().AccuracyObjective()->BulletHitCount(), 0);
}

}  // namespace
}  // namespace damage_test
