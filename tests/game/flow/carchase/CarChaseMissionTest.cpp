// The shipped car chase (Mission_11) with the real player riding the pickup: the first wave catches up
// in its lanes and may fire, the road leapfrogs under the chase, reserves replace destroyed cars, and the
// mission completes once every rider is dead.
#include "engine/assets/AssetSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "game/characters/Character.h"
#include "game/characters/Health.h"
#include "game/flow/LevelCollection.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/carchase/CarLevelScrollingObjectController.h"
#include "game/flow/carchase/EnemyCarController.h"
#include "game/flow/carchase/PlayerCarController.h"
#include "game/player/Player.h"
#include "game/player/kit/Bootstraper.h"
#include "game/progression/WeaponInventory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Dorvane::Car_Level::CarLevelScrollingObjectController;
using Dorvane::Car_Level::EnemyCarController;
using Dorvane::Car_Level::PlayerCarController;
using Dorvane::Characters::Character;
using Dorvane::Characters::DamageType;

// Fixture that loads the shipped mission in its constructor and keeps plain, non-owning pointers
// to its cars. The level number and bonus flag are set before the scene loads, because the level's
// loadout and world come from the collection. A test starts one step into the mission.
class CarChaseMission : public ::testing::Test {
protected:
    explicit CarChaseMission(bool bonus = false) {
        Dorvane::RegisterGameTypes();
        Tessaly::Brackwell::Bootstraper::Initialize(h.GetWorld());
        h.Assets().Get<Dorvane::Data::WeaponInventory>("WeaponInventory");
        // The chase's own level of the collection (its loadout and world come from it).
        if (auto* levels = h.Assets().Get<Dorvane::LevelManager>("LevelManager")) {
            auto& all = levels->LevelCollection->Levels;
            for (std::size_t i = 0; i < all.size(); ++i)
                if (all[i].PrimarySceneRef.key == "Mission_11") {
                    // Written for false as well as true, so the fixture's argument decides and not
                    // what the asset holds.
                    all[i].IsBonusLevel = bonus;
                    levels->SetLevelNumber(all[i].Number);
                }
        }
        h.LoadScene("Mission_11");
        h.Step();
        // The true argument takes in inactive objects. The reserves start inactive, so without it
        // the list would lack them and the count of four would fail.
        for (EnemyCarController* car : h.GetWorld().FindObjectsOfType<EnemyCarController>(true)) cars.push_back(car);
        playerCar = h.GetWorld().FindObjectOfType<PlayerCarController>();
    }
    // Finds a car by its scene name. An unknown name fails the test but still returns the first
    // car so the caller can go on, which needs a non-empty list; the chase test asserts the count
    // before its first lookup.
    EnemyCarController* Car(const std::string& name) const {
        for (EnemyCarController* car : cars)
            if (car->GetObject().Name() == name) return car;
        ADD_FAILURE() << "no car " << name;
        return cars.front();
    }
    // Kills through each rider's own health and leaves the car's health alone, so a car that ends
    // up destroyed was destroyed by losing its riders. Empty references and riders already dead
    // are skipped.
    static void KillRiders(EnemyCarController& car) {
        for (auto& rider : car.NpcArray)
            if (Character* npc = rider.Get(); npc && !npc->IsDead) npc->GetHealth()->DealDamage(100000, DamageType::Bullet);
    }
    // Read afresh on each call, since the pickup moves between steps.
    float PlayerZ() const { return playerCar->GetTransform().Position().z; }

    // Declared first and so destroyed last: the pointers below lead into its world.
    engine::testing::Harness h;
    std::vector<EnemyCarController*> cars;
    PlayerCarController* playerCar = nullptr;
};

// One long run, because each stage needs the state the last one left: the reserves come in only
// after first-wave cars are down, and completion needs every rider dead.
TEST_F(CarChaseMission, TheChaseRunsFromTheFirstWaveThroughTheReservesToTheMissionsEnd) {
    ASSERT_EQ(cars.size(), 4u);
    ASSERT_NE(playerCar, nullptr);
    Dorvane::Characters::Player* player = Dorvane::Characters::Player::Instance();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->GetObject().IsChildOf(playerCar->GetObject())) << "the player rides the pickup";
    EXPECT_FALSE(Car("Reserve Car 1")->GetObject().ActiveSelf()) << "reserves wait out of sight";

    // The chase starts as the pickup crosses the start line; both cars catch up in opposite lanes.
    ASSERT_TRUE(h.RunUntil([&] { return Car("Enemy Car 1")->IsCarStart() && Car("Enemy Car 2")->IsCarStart(); }, 60 * 3));
    EXPECT_NE(Car("Enemy Car 1")->LeftOrRight(), Car("Enemy Car 2")->LeftOrRight());
    ASSERT_TRUE(h.RunUntil([&] { return Car("Enemy Car 1")->RidersMayFire() && Car("Enemy Car 2")->RidersMayFire(); }, 60 * 10))
        << "the cars close in on the pickup";
    for (const char* name : {"Enemy Car 1", "Enemy Car 2"}) {
        const engine::Vec3 at = Car(name)->GetTransform().Position();
        // Lane centres lie 2 units either side of the road's middle. A side of 1 expects x = 2.0
        // and accepts 1.4 to 2.6; a side of -1 mirrors that.
        EXPECT_NEAR(at.x, 2.0f * static_cast<float>(Car(name)->LeftOrRight()), 0.6f) << name << " drives in its lane";
        EXPECT_LT(at.z, PlayerZ()) << name << " stays behind the pickup";
    }
    Dorvane::LevelController* level = Dorvane::LevelController::Instance();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->IsMissionStarted());

    // The first wave goes down before the reserve zone; the pickup passing it brings both reserves in.
    KillRiders(*Car("Enemy Car 1"));
    // The second car goes down through its own health, so the two ways of losing a car, dead
    // riders and a wrecked body, are both covered.
    Car("Enemy Car 2")->Health()->DealDamage(100000, DamageType::Bullet);
    EXPECT_TRUE(Car("Enemy Car 1")->IsCarDestroy());
    EXPECT_TRUE(Car("Enemy Car 2")->IsCarDestroy());
    ASSERT_TRUE(h.RunUntil([&] { return Car("Reserve Car 1")->IsCarStart() && Car("Reserve Car 2")->IsCarStart(); }, 60 * 12));
    EXPECT_TRUE(Car("Reserve Car 1")->GetObject().ActiveSelf());

    // Past the first tile's end the road has moved on, and the reserves still chase on the next tile.
    auto* road = h.GetWorld().FindObjectOfType<CarLevelScrollingObjectController>();
    ASSERT_TRUE(h.RunUntil([&] { return road->EnvironSwapCount() >= 1; }, 60 * 25));
    // Gives the reserves time to drive on after the swap, so a car dropped from the navigation
    // mesh by the road's move would show up below.
    h.StepSeconds(3.0);
    for (const char* name : {"Reserve Car 1", "Reserve Car 2"}) {
        EXPECT_FALSE(Car(name)->IsCarDestroy()) << name;
        EXPECT_TRUE(Car(name)->Agent()->IsOnNavMesh()) << name << " carried onto the next tile";
    }

    // Declared before the subscription that captures it by reference, so it outlives it.
    // Subscribing comes before the last kills, or the event could fire unheard.
    bool completed = false;
    auto done = level->OnMissionCompleted.Subscribe([&] { completed = true; });
    for (const char* name : {"Reserve Car 1", "Reserve Car 2"}) KillRiders(*Car(name));
    ASSERT_TRUE(h.RunUntil([&] { return completed; }, 60 * 5)) << "every rider dead: the chase's room is cleared";
    EXPECT_FALSE(level->IsMissionFailed());
}

// The same mission with its level flagged as a bonus level; the flag has to go through the base
// constructor because the scene is loaded there.
class BonusCarChase : public CarChaseMission {
protected:
    BonusCarChase() : CarChaseMission(true) {}
};

TEST_F(BonusCarChase, ABonusChaseRaisesThePlayersHealthByHalfAfterASecond) {
    Dorvane::Characters::Health* health = Dorvane::Characters::Player::Instance()->GetComponent<Dorvane::Characters::Health>();
    ASSERT_NE(health, nullptr);
    h.StepSeconds(0.8);
    // Still short of one second, so the raise has not come yet. The next wait brings the total to
    // about 1.2 seconds.
    EXPECT_EQ(health->CurrentHealth(), 100);
    h.StepSeconds(0.4);
    // Half of 100 is added to the maximum and to the current health alike, so the player ends at a
    // full 150 and not at 100 of 150.
    EXPECT_EQ(health->MaxHealth, 150);
    EXPECT_EQ(health->CurrentHealth(), 150);
}

}  // namespace
