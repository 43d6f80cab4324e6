// The special enemies of the shipped missions and what the heads-up display reads of them: the runtime
// sets and markers, the melee rusher, the strafer, the fleeing bandit and the kamikaze.
#include "DamageFixture.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/characters/AICharacter.h"
#include "game/characters/AlertController.h"
#include "game/characters/EnemyPlace.h"
#include "game/characters/GameLayers.h"
#include "game/characters/FleeRoomBehaviour.h"
#include "game/characters/GunAttackBehaviour.h"
#include "game/characters/Hostage.h"
#include "game/characters/MeleeAttackBehaviour.h"
#include "game/characters/RuntimeSets.h"
#include "game/characters/ShootableExplosive.h"
#include "game/characters/Silhouette.h"
#include "game/characters/StrafingBehaviour.h"
#include "game/flow/LevelController.h"
#include "game/flow/Room.h"
#include "tests/support/StandInPlayer.h"

#include <algorithm>

namespace damage_test {
namespace {

using namespace Dorvane::Characters::Behaviours::NPC;
using Dorvane::Characters::EnemyIndicatorList;
using Dorvane::Characters::EnemyType;
using Dorvane::Characters::NpcRuntimeSet;
using Dorvane::Environment::Room;
using Dorvane::Testing::StandInPlayer;

// Set and Markers look their assets up on each call, so a test that loads a second mission reads
// the current state and holds no old reference.
class SpecialFixture : public DamageFixture {
protected:
    Room& RoomNamed(const std::string& name) {
        for (Room* room : h.GetWorld().FindObjectsOfType<Room>())
            if (room->GetObject().Name() == name) return *room;
        ADD_FAILURE() << "no room " << name;
        return *h.GetWorld().FindObjectOfType<Room>();
    }
    // The default health lets the player outlast any fight a test sets up. The rusher test passes
    // a smaller value because it kills and revives the player.
    StandInPlayer& PlayerAt(Room& room, int health = 100000) {
        return StandInPlayer::Spawn(h.GetWorld(), nullptr, room.StandingPosition()->GetTransform().Position(), health);
    }
    NpcRuntimeSet& Set() { return *h.Assets().Get<NpcRuntimeSet>("NpcRuntimeSet"); }
    EnemyIndicatorList& Markers() { return *h.Assets().Get<EnemyIndicatorList>("EnemyIndicatorList"); }
    static void Kill(Character& c) { c.GetHealth()->DealDamage(100000, DamageType::Bullet, true); }
    static bool InRoom(Room& room, const Character& c) {
        const auto npcs = room.GetAllEnemies();
        // Compares addresses, so it asks about this very character and not one with the same name
        // or kind.
        return std::any_of(npcs.begin(), npcs.end(), [&](auto* npc) { return npc == &c; });
    }
};

TEST(RuntimeSets, CountLivingEnemiesByKindWithAddOnlyTotalsAndTheBossFlag) {
    Dorvane::RegisterGameTypes();
    engine::testing::Harness h;
    auto& set = *h.Assets().Get<NpcRuntimeSet>("NpcRuntimeSet");
    // Counting starts from a cleared set, and the watcher is attached afterwards so that this
    // cleanup can't add to its count.
    set.Cleanup();
    int updates = 0;
    engine::Subscription watch = set.OnDataUpdate.Subscribe([&] { ++updates; });
    set.AddToCollection(EnemyType::Bandit);
    set.AddToCollection(EnemyType::BossJoker);
    set.AddToCollection(EnemyType::Bandit);
    EXPECT_EQ(set[EnemyType::Bandit], 2);
    EXPECT_EQ(set[EnemyType::BossJoker], 1);
    // Each kind's count goes down on removal, but the total only grows: three adds give 3, and it
    // is still 3 after both bandits are removed. Only Cleanup takes it back to zero.
    EXPECT_EQ(set.TotalEnemyCount, 3);
    EXPECT_TRUE(set.HasBossInLevel);
    set.RemoveFromCollection(EnemyType::Bandit);
    set.RemoveFromCollection(EnemyType::Bandit);
    set.RemoveFromCollection(EnemyType::Flee);  // never added: nothing
    EXPECT_EQ(set[EnemyType::Bandit], 0);
    EXPECT_EQ(set[EnemyType::Flee], 0);
    EXPECT_EQ(set.TotalEnemyCount, 3);
    // Three adds and three removals raise the event just twice, so a listener can't count on one
    // update per call.
    EXPECT_EQ(updates, 2);
    set.Cleanup();
    EXPECT_EQ(set.TotalEnemyCount, 0);
    EXPECT_FALSE(set.HasBossInLevel);
}

TEST_F(SpecialFixture, AShippedMissionFillsTheSetsAndMarkersFollowItsLivingEnemies) {
    Load("Mission_08", 9);
    h.Step();
    EXPECT_EQ(Set().TotalEnemyCount, Dorvane::LevelController::Instance()->TotalEnemy);
    EXPECT_EQ(Set()[EnemyType::Butcher], 1);
    EXPECT_TRUE(Set().HasBossInLevel);
    EXPECT_EQ(Set().TotalHostageCount, 2);
    EXPECT_TRUE(Markers().TargetList().empty()) << "no room reached yet";

    Room& first = RoomNamed("Room 1");
    StandInPlayer& player = PlayerAt(first);
    // The room is reached by standing the player on its trigger, the way play does it, and not by
    // calling the room directly. Markers appear only from then on.
    player.GetTransform().SetPosition(first.m_TriggerEventLauncher->GetTransform().Position());
    ASSERT_TRUE(h.RunUntil([&] { return first.IsActive(); }, 60));
    Character& a = Body("Bandit A");
    EXPECT_TRUE(Markers().Contains(a.GetTransform()));
    EXPECT_EQ(Markers().TargetList().size(), 2u) << "the reached room's bandits";
    // Read before the kill, so the check is on the change and holds however many bandits the
    // mission has.
    const int bandits = Set()[EnemyType::Bandit];
    Kill(a);
    // No step runs after the kill: the marker and the count must both be updated within the death
    // itself.
    EXPECT_FALSE(Markers().Contains(a.GetTransform()));
    EXPECT_EQ(Set()[EnemyType::Bandit], bandits - 1);

    // Another mission starts with empty sets.
    Load("Mission_01");
    h.Step();
    // Were the previous mission's total carried over, this would be more than the new mission's
    // own 4.
    EXPECT_EQ(Set().TotalEnemyCount, 4);
    EXPECT_FALSE(Set().HasBossInLevel);
}

TEST_F(SpecialFixture, AnAlertedEnemysSilhouetteFadesInAndOutOnDeath) {
    Load("Mission_01");
    Character& a = Body("Bandit A");
    auto& silhouette = *a.GetComponent<Dorvane::Characters::SilhouetteEffect>();
    EXPECT_FLOAT_EQ(silhouette.GetAlpha(), 0.0f);
    a.GetComponent<AlertController>()->AlertEnemy();
    // One second is enough for the whole fade in either direction, so alpha is expected at its end
    // values and not somewhere between.
    h.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(silhouette.GetAlpha(), 1.0f);
    Kill(a);
    h.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(silhouette.GetAlpha(), 0.0f);
}

TEST_F(SpecialFixture, TheRusherRunsAtThePlayerStrikesOnItsIntervalAndStopsWhileThePlayerIsDead) {
    Load("Mission_05", 6);
    Room& room = RoomNamed("Room 1");
    // With 1000 health and 8 per blow, the player easily survives the handful of blows counted
    // here and dies only when the test kills him.
    StandInPlayer& player = PlayerAt(room, 1000);
    Character& rusher = Body("Bandit Rusher");
    auto& melee = *rusher.GetComponent<MeleeAttackBehaviour>();
    int slashes = 0;
    engine::Subscription hits = player.OnDamageReceived.Subscribe([&](int amount, int type) {
        // Only slashes are counted, so the bullet damage that kills the player further down is
        // left out.
        if (type == static_cast<int>(DamageType::Slash)) {
            ++slashes;
            EXPECT_EQ(amount, 8) << "a blow takes no level multiplier";
        }
    });
    rusher.GetComponent<AlertController>()->AlertEnemy();
    ASSERT_TRUE(h.RunUntil([&] { return melee.HasReachedTarget(); }, 60 * 15)) << "it reached the player";
    EXPECT_LT(glm::length(rusher.GetTransform().Position() - player.GetTransform().Position()), 2.0f);
    // Two steps after arrival are enough for the first blow to be struck, but striking and landing
    // are counted apart: the damage follows after the register delay.
    h.Step(2);
    EXPECT_EQ(melee.BlowsStruck(), 1) << "the first blow comes at once";
    h.StepSeconds(0.5);
    EXPECT_EQ(slashes, 1) << "landing after its register delay";
    // About 4.5 s have now passed since the first blow. At 1.6 s apart, blows come at 0, 1.6 and
    // 3.2, which makes 3; at 1.2 s apart they come at 0, 1.2, 2.4 and 3.6, which makes 4.
    h.StepSeconds(4.0);
    EXPECT_GE(melee.BlowsStruck(), 3);
    EXPECT_LE(melee.BlowsStruck(), 4) << "one blow per 1.2..1.6 s";

    player.GetHealth()->DealDamage(100000, DamageType::Bullet, true);
    ASSERT_TRUE(player.IsDead);
    const int blows = melee.BlowsStruck();
    h.StepSeconds(3.0);
    EXPECT_EQ(melee.BlowsStruck(), blows) << "no blows at a dead player";
    player.Revive();
    // Brackets the 1.5 s pause after a revive: nothing yet at 1.3 s, and at least one new blow by
    // 3.3 s.
    h.StepSeconds(1.3);
    EXPECT_EQ(melee.BlowsStruck(), blows) << "1.5 s after the revive";
    h.StepSeconds(2.0);
    EXPECT_GT(melee.BlowsStruck(), blows);

    const int landed = melee.BlowsLanded();
    ASSERT_TRUE(h.RunUntil([&] { return melee.BlowsStruck() > blows + 1; }, 60 * 3));
    Kill(rusher);  // within the blow's register delay
    // The first blow landed within about half a second, so a full second is long enough for a
    // pending one to show itself.
    h.StepSeconds(1.0);
    EXPECT_EQ(melee.BlowsLanded(), landed) << "a dead rusher's blow deals nothing";
}

TEST_F(SpecialFixture, TheStraferHoldsFireWhileMovingBetweenOpenPlacesAndBooksNothingOnceDead) {
    Load("Mission_03", 4);
    Room& room = RoomNamed("Room 2");
    PlayerAt(room);
    Character& strafer = Body("Bandit E");
    auto& strafing = *strafer.GetComponent<Dorvane::StrafingBehaviour>();
    auto& gun = *strafer.GetComponent<GunAttackBehaviour>();
    // Taken before the alert, so the later checks can tell when he gives up his starting booking.
    auto* first = strafing.CurrentPlace();
    ASSERT_NE(first, nullptr);
    strafer.GetComponent<AlertController>()->AlertEnemy();
    bool firedWhileMoving = false;
    // Latched over the whole test: a single burst completed on the move is enough to fail the last
    // check.
    engine::Subscription fired = gun.OnFireCompleted.Subscribe([&] { firedWhileMoving = firedWhileMoving || strafing.IsStrafing(); });
    ASSERT_TRUE(h.RunUntil([&] { return strafing.IsStrafing(); }, 60));
    h.Step();
    EXPECT_FALSE(gun.CanShoot) << "holding fire on the move";
    ASSERT_TRUE(h.RunUntil([&] { return strafing.Arrivals() >= 1; }, 60 * 10));
    // The place he held before the alert stays booked through his first arrival and is freed only
    // once CurrentPlace changes. Otherwise another enemy could take a place that is still his.
    EXPECT_TRUE(first->IsInUse());
    ASSERT_TRUE(h.RunUntil([&] { return strafing.CurrentPlace() != first; }, 60 * 5)) << "it moves on after its pause";
    EXPECT_FALSE(first->IsInUse());
    EXPECT_FALSE(firedWhileMoving);

    auto* held = strafing.CurrentPlace();
    Kill(strafer);
    EXPECT_FALSE(held->IsInUse());
    // A move planned before his death could still book a place later, so time runs on before all
    // the room's places are searched.
    h.StepSeconds(5.0);
    // Other enemies may rightly hold places in this room, so a place counts only if it is in use
    // by the strafer himself.
    for (auto* place : room.GetObject().GetComponentsInChildren<EnemyPlace>())
        EXPECT_FALSE(place->IsInUse() && place->Character() == &strafer) << place->GetObject().Name();
}

TEST_F(SpecialFixture, TheFleeingBanditCannotFallBelowItsThresholdRunsToTheNextRoomAndFightsOnThere) {
    Load("Mission_06", 7);
    Room& first = RoomNamed("Room 1");
    Room& second = RoomNamed("Room 2");
    PlayerAt(first);
    Character& runner = Body("Bandit B");
    auto& flee = *runner.GetComponent<FleeRoomBehaviour>();
    Health& health = *runner.GetHealth();
    const int max = health.MaxHealth;
    runner.GetComponent<AlertController>()->AlertEnemy();
    h.StepSeconds(0.5);
    int started = 0;
    engine::Subscription watch = flee.OnRoomFleeingStarted.Subscribe([&](Room& to) {
        ++started;
        EXPECT_EQ(&to, &second);
    });
    // A hit of full health would normally kill. Here it stops at half: a bandit with 100 is left
    // with 50, and reaching that floor sets off the flight.
    health.DealDamage(max, DamageType::Bullet);
    EXPECT_EQ(health.CurrentHealth(), max / 2) << "the floor holds at the threshold";
    ASSERT_TRUE(h.RunUntil([&] { return flee.IsFleeing(); }, 60 * 5));
    EXPECT_EQ(started, 1);
    // He changes rooms in the enemy lists as soon as the flight starts, long before he arrives.
    // His object is checked under the new room only at the end of the run.
    EXPECT_FALSE(InRoom(first, runner));
    EXPECT_TRUE(InRoom(second, runner));
    EXPECT_FALSE(Markers().Contains(runner.GetTransform()));
    health.DealDamage(max, DamageType::Bullet);
    EXPECT_EQ(health.CurrentHealth(), max / 2) << "no damage while running";
    ASSERT_TRUE(h.RunUntil([&] { return !flee.IsFleeing(); }, 60 * 20)) << "it arrives";
    EXPECT_TRUE(flee.IsAtLastRoom());
    EXPECT_TRUE(runner.GetObject().IsChildOf(second.GetObject()));
    // Called directly because the player stays in the first room and never enters the second one's
    // trigger.
    second.RoomReached();
    EXPECT_TRUE(Markers().Contains(runner.GetTransform())) << "marked again once its new room is reached";
    // The same damage that twice left him at half health now kills, because no flight step remains
    // to hold the floor.
    health.DealDamage(max, DamageType::Bullet);
    EXPECT_TRUE(runner.IsDead) << "after its last step it can die";
}

TEST_F(SpecialFixture, AFlightTheMeshRefusesStillEndsWithTheBanditVulnerable) {
    Load("Mission_06", 7);
    Room& first = RoomNamed("Room 1");
    PlayerAt(first);
    Character& runner = Body("Bandit B");
    auto& flee = *runner.GetComponent<FleeRoomBehaviour>();
    // Off the mesh: the agent cannot be sent from where the bandit stands.
    runner.GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
    runner.GetTransform().SetPosition({40.0f, 0.0f, -40.0f});
    // Shortened ahead of the flight, so one that is ended by this limit lasts 3 s and fits within
    // the wait below.
    flee.m_MaxFleeSeconds = 3.0f;
    runner.GetHealth()->DealDamage(runner.GetHealth()->MaxHealth, DamageType::Bullet);
    ASSERT_TRUE(h.RunUntil([&] { return flee.IsFleeing(); }, 60 * 5));
    ASSERT_TRUE(h.RunUntil([&] { return !flee.IsFleeing(); }, 60 * 5)) << "never stuck running";
    // Checked apart from the shot that follows, so a flight that leaves the health component
    // disabled is told from a hit that fails for some other cause.
    EXPECT_TRUE(runner.GetHealth()->IsEnabled());
    runner.GetHealth()->DealDamage(100000, DamageType::Bullet);
    EXPECT_TRUE(runner.IsDead) << "its room can be cleared";
}

TEST_F(SpecialFixture, TheFlightPlanCheckNamesTheFirstBadStep) {
    Load("Mission_06", 7);
    auto& flee = *Body("Bandit B").GetComponent<FleeRoomBehaviour>();
    std::string message;
    EXPECT_TRUE(flee.FleeDataValidation(flee.m_FleeData, message)) << message;
    // The copy repeats the first step's room and position. Its health percentage is then changed,
    // so the repeated room is the fault that gets reported. Indexes count from zero, which makes
    // the added step index 1.
    flee.m_FleeData.push_back(flee.m_FleeData.front());
    flee.m_FleeData.back().HealthPercentage = 0.2f;
    EXPECT_FALSE(flee.FleeDataValidation(flee.m_FleeData, message));
    EXPECT_EQ(message, "Index (1): Room 2 already used at index 0");
    // Pointing the step at another room cures the repeat but leaves the copied position behind,
    // still under the old room, and so the next rule in line is the one that fails.
    flee.m_FleeData.back().FleeRoom.Reset(&RoomNamed("Room 3"));
    EXPECT_FALSE(flee.FleeDataValidation(flee.m_FleeData, message));
    EXPECT_EQ(message, "Index (1): Flee position is not a child of the room");
}

TEST_F(SpecialFixture, AKamikazeExplodesOnceOnABulletOnItsChargeAndNeverOnABump) {
    Load("Mission_08", 9);
    Character& kamikaze = Body("Bandit Kamikaze");
    auto& bomb = *kamikaze.GetComponent<KamikazeExplosive>();
    auto* charge = bomb.m_BlastColliders.front().Get();
    ASSERT_NE(charge, nullptr);
    engine::SceneObject& body = h.GetWorld().CreateObject("Passer-by");
    engine::Collision bump;
    bump.object = &body;
    // The collision handler is called by hand with a made-up contact, so the result doesn't depend
    // on physics bringing the objects together.
    charge->OnCollisionEnter(bump);
    EXPECT_FALSE(bomb.HasExploded());
    engine::SceneObject& bullet = h.GetWorld().CreateObject("Bullet");
    // The layer is what sets this object apart from the passer-by, so the layer and not the name
    // decides whether the charge goes off.
    bullet.SetLayer(Dorvane::GameLayers::Bullet);
    engine::Collision hit;
    hit.object = &bullet;
    charge->OnCollisionEnter(hit);
    EXPECT_TRUE(bomb.HasExploded());
    // The explosion has to show on both components of the bandit, not just on the one that owns
    // the charge.
    EXPECT_TRUE(kamikaze.GetComponent<Dorvane::ShootableExplosive>()->HasExploded());
    // The explosion is reported at once, but his death is checked only after a step.
    h.Step();
    EXPECT_TRUE(kamikaze.IsDead) << "caught in its own blast";
}

}  // namespace
}  // namespace damage_test
