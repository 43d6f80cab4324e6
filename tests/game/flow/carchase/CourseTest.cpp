// The car chase course in a bare world: the leapfrogging road with its navigation surfaces, the reserve
// cars brought in at the nearest holder, and the five-second checks.
#include "CarRig.h"

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshSurface.h"
#include "framework/TriggerEventLauncher.h"
#include "game/flow/carchase/CarLevelScrollingObjectController.h"
#include "game/flow/carchase/CheckCarsUnconditionalBehavior.h"
#include "game/flow/carchase/EnemyCarStartTriggerAfterRoomStart.h"

namespace carchase_test {
namespace {

using Dorvane::Car_Level::CarLevelScrollingObjectController;
using Dorvane::Car_Level::CarSpawnPositionHolder;
using Dorvane::Car_Level::CheckCarsUnconditionalBehavior;
using Dorvane::Car_Level::EnemyCarStartTriggerAfterRoomStart;
using KorvaKit::Utilities::TriggerEventLauncher;

constexpr float L = CarLevelScrollingObjectController::kTileLength;
// How far each tile's surface reaches back under the tile before it. A car within this stretch
// stands on both surfaces, which lets it survive the switch from one to the other.
constexpr float kOverlap = 12.0f;

// Adds two colliders to the rig, one on an object tagged Player and one untagged, so a test can
// show that the zones answer to the player alone. They are handed to the trigger methods directly,
// so neither has to be driven into a zone.
class Course : public CarRig {
protected:
    Course() {
        rider = &h.GetWorld().CreateObject("Player");
        rider->SetTag("Player");
        riderCollider = rider->AddComponent<engine::BoxCollider>();
        passer = &h.GetWorld().CreateObject("Passer-by");
        passerCollider = passer->AddComponent<engine::BoxCollider>();
    }

    // A road tile: a 12-unit-wide strip one tile long, reaching back under the end of the tile before it
    // (as the shipped tiles do), with its own navigation surface.
    engine::SceneObject& Tile(const std::string& name, engine::SceneObject& parent) {
        engine::SceneObject& tile = h.GetWorld().CreateObject(name, &parent);
        engine::SceneObject& ground = h.GetWorld().CreateObject("Ground", &tile);
        // Inactive until the cell sizes and geometry are set, so the surface wakes with its strip
        // already in place.
        ground.SetActive(false);
        auto* surface = ground.AddComponent<engine::NavMeshSurface>();
        surface->m_CellSize = 0.5f;
        surface->m_CellHeight = 0.2f;
        engine::NavGeometry strip;
        // A centre and half extents: z runs from (L - 12) / 2 - (L + 12) / 2 = -12 to L, and x
        // from -6 to 6. The strip therefore covers its own tile and the last 12 units of the one
        // before.
        strip.AddQuad({0.0f, 0.0f, (L - kOverlap) / 2.0f}, {6.0f, (L + kOverlap) / 2.0f});
        surface->SetGeometry(std::move(strip));
        ground.SetActive(true);
        return tile;
    }

    // The controller with the objects it moves, kept at hand so a test can compare their positions
    // after each entry.
    struct Road {
        CarLevelScrollingObjectController* controller = nullptr;
        engine::SceneObject* tileA = nullptr;
        engine::SceneObject* tileB = nullptr;
        engine::SceneObject* endZone = nullptr;
        engine::SceneObject* reserveZone = nullptr;
    };
    Road MakeRoad() {
        Road road;
        engine::SceneObject& root = h.GetWorld().CreateObject("Road");
        // Kept inactive until the controller has its tiles and zones. The tiles are children of
        // this object, so their surfaces wake together with the controller.
        root.SetActive(false);
        road.tileA = &Tile("Tile A", root);
        road.tileB = &Tile("Tile B", root);
        road.endZone = &h.GetWorld().CreateObject("End Of Tile");
        // The zone starts at the end of the first tile. It is no child of the road, and neither is
        // the reserve zone, so their positions are independent of the tiles.
        road.endZone->GetTransform().SetPosition({0.0f, 0.0f, L});
        road.endZone->AddComponent<TriggerEventLauncher>();
        road.reserveZone = &h.GetWorld().CreateObject("Reserve Zone");
        road.controller = root.AddComponent<CarLevelScrollingObjectController>();
        road.controller->m_ScrollingEnvironment1.Reset(road.tileA);
        road.controller->m_ScrollingEnvironment2.Reset(road.tileB);
        road.controller->m_EnvironmentInstantiateTrigger.Reset(road.endZone->GetComponent<TriggerEventLauncher>());
        road.controller->m_EnemyCarAfterRoomStartTrigger.Reset(road.reserveZone);
        root.SetActive(true);
        return road;
    }
    // Reports the entry straight to the controller, without physics, so one call is exactly one
    // entry however the colliders lie.
    void Enter(Road& road, engine::Collider& who) { road.controller->TriggerEnter(*road.endZone, who); }
    static float Z(const engine::SceneObject* o) { return o->GetTransform().Position().z; }

    engine::SceneObject* rider = nullptr;
    engine::BoxCollider* riderCollider = nullptr;
    engine::SceneObject* passer = nullptr;
    engine::BoxCollider* passerCollider = nullptr;
};

TEST_F(Course, EachEntryMovesTheZonesAndLeapfrogsTheTilesWithTheirSurfaces) {
    Road road = MakeRoad();
    h.Step();
    EXPECT_FLOAT_EQ(Z(road.tileA), 0.0f);
    // Both tiles were created at the origin, so it is the controller that put the second one a
    // tile length ahead.
    EXPECT_FLOAT_EQ(Z(road.tileB), L);
    EXPECT_TRUE(road.controller->Surface1()->Enabled());
    EXPECT_FALSE(road.controller->Surface2()->Enabled());

    // An untagged collider must change nothing: no swap is counted and the end zone stays at L.
    Enter(road, *passerCollider);
    EXPECT_EQ(road.controller->EnvironSwapCount(), 0) << "only the player moves the road";
    EXPECT_FLOAT_EQ(Z(road.endZone), L);

    // After entry n the reserve zone is at n * L, the end zone at (n + 1) * L and the tile ahead
    // at n * L. A tile left behind jumps two lengths: on entry 2 tile A goes from 0 to 2L, on
    // entry 3 tile B from L to 3L.
    const struct {
        float reserveZone, endZone, tileA, tileB;
        engine::SceneObject* ahead;
    } entries[] = {
        {L, 2 * L, 0.0f, L, road.tileB},               // the first entry moves only the zones
        {2 * L, 3 * L, 2 * L, L, road.tileA},          // the tile left behind jumps ahead
        {3 * L, 4 * L, 2 * L, 3 * L, road.tileB},
    };
    // The entries build on each other, so the rows must stay in order on one road.
    for (std::size_t n = 0; n < std::size(entries); ++n) {
        SCOPED_TRACE("entry " + std::to_string(n + 1));
        Enter(road, *riderCollider);
        EXPECT_NEAR(Z(road.reserveZone), entries[n].reserveZone, 1e-2f);
        EXPECT_NEAR(Z(road.endZone), entries[n].endZone, 1e-2f);
        EXPECT_NEAR(Z(road.tileA), entries[n].tileA, 1e-2f);
        EXPECT_NEAR(Z(road.tileB), entries[n].tileB, 1e-2f);
        // Tile2 names a role and not a fixed object: it is tile B after the first entry, tile A
        // after the second and tile B again after the third.
        EXPECT_EQ(road.controller->Tile2(), entries[n].ahead);
        EXPECT_TRUE(road.controller->Surface2()->Enabled()) << "the tile being entered carries the cars";
        // Before the first entry the first surface was the enabled one. From then on the surface
        // ahead carries the cars and the other is off.
        EXPECT_FALSE(road.controller->Surface1()->Enabled());
        // The surface sits on the tile's ground object, so its parent shows that it changed roles
        // together with its tile.
        EXPECT_EQ(road.controller->Surface2()->GetObject().Parent(), entries[n].ahead);
    }
}

TEST_F(Course, ACarDrivingBesideThePlayerIsCarriedOntoTheNextTileAcrossASwap) {
    Road road = MakeRoad();
    h.Step(2);
    engine::SceneObject& car = h.GetWorld().CreateObject("Car");
    // Five units before the tile's end is inside the 12-unit overlap, so the next tile's surface
    // already lies under the car when the swap turns the old one off.
    car.GetTransform().SetPosition({2.0f, 0.0f, L - 5.0f});
    auto* agent = car.AddComponent<engine::NavMeshAgent>();
    agent->SetSpeed(12.0f);
    agent->SetAcceleration(40.0f);
    // The agent gets a step to find the surface before it is asked whether it stands on one.
    h.Step();
    ASSERT_TRUE(agent->IsOnNavMesh());

    // The player's car is level with the car; the chase goes past two tile ends.
    for (int end = 1; end <= 2; ++end) {
        SCOPED_TRACE("tile end " + std::to_string(end));
        Enter(road, *riderCollider);
        // Twenty units past the end is beyond the overlap, so the car can only get there on the
        // new tile's surface.
        const float goal = end * L + 20.0f;
        agent->SetDestination({2.0f, 0.0f, goal});
        ASSERT_TRUE(h.RunUntil([&] { return agent->HasArrived(); }, 60 * 10));
        EXPECT_NEAR(car.GetTransform().Position().z, goal, 0.5f);
        EXPECT_TRUE(agent->IsOnNavMesh());
        // Drives on to 5 units before the next end, which puts the car in the overlap again for
        // the second swap. That one uses the tile that has jumped ahead, where the first used a
        // tile already lying there.
        agent->SetDestination({2.0f, 0.0f, (end + 1) * L - 5.0f});
        ASSERT_TRUE(h.RunUntil([&] { return agent->HasArrived(); }, 60 * 30));
    }
}

// Three of four cars are destroyed, more than one entry may replace, with five reserves waiting,
// so the limit of two is what stops the third replacement and not a shortage of cars.
TEST_F(Course, ReservesReplaceAtMostTwoDestroyedCarsAtTheNearestHolder) {
    std::vector<Car> wave;
    for (int i = 0; i < 4; ++i) wave.push_back(MakeCar("Wave " + std::to_string(i), {i % 2 ? 2.0f : -2.0f, 0.0f, -10.0f * i}));
    std::vector<Car> reserves;
    for (int i = 0; i < 5; ++i) reserves.push_back(MakeCar("Reserve " + std::to_string(i), {0.0f, 0.0f, -200.0f}, 2, false));
    engine::SceneObject& zone = h.GetWorld().CreateObject("Reserve Zone");
    auto* reserve = zone.AddComponent<EnemyCarStartTriggerAfterRoomStart>();
    std::vector<engine::SceneObject*> spots;
    // Seen from the pickup at z = 0 the holders are 80, 30 and 60 units away. The nearest is
    // neither first nor last in the list, and it lies behind the pickup, so picking by order or
    // only looking ahead would fail.
    for (float holderZ : {-80.0f, -30.0f, 60.0f}) {
        engine::SceneObject& holder = h.GetWorld().CreateObject("Holder", &zone);
        holder.GetTransform().SetPosition({0.0f, 0.0f, holderZ});
        auto* positions = holder.AddComponent<CarSpawnPositionHolder>();
        for (float x : {-2.0f, 2.0f, 0.0f}) {
            engine::SceneObject& spot = h.GetWorld().CreateObject("Spot", &holder);
            spot.GetTransform().SetPosition({x, 0.0f, holderZ});
            positions->SpawnPositions.emplace_back(&spot);
            // Only the spots of the expected holder are kept, in the order the holder lists them.
            if (holderZ == -30.0f) spots.push_back(&spot);
        }
        reserve->m_SpawnPositionsHolder.emplace_back(positions);
    }
    for (Car& car : wave) reserve->m_EnemyCarsRoomStartVariant.emplace_back(car.controller);
    for (Car& car : reserves) reserve->m_EnemyCarsAfterRoomStartVariant.emplace_back(car.controller);
    // The reserves were built active; this step lets the trigger hide them.
    h.Step();
    for (Car& car : reserves) EXPECT_FALSE(car.Object().ActiveSelf()) << "reserves wait out of sight";
    // The first three cars go down, which leaves wave[3] as the only survivor.
    for (int i = 0; i < 3; ++i) wave[static_cast<std::size_t>(i)].controller->Health()->DealDamage(1000, DamageType::Bullet);

    reserve->OnTriggerEnter(*passerCollider);
    EXPECT_FALSE(reserves[0].Object().ActiveSelf()) << "only the player brings reserves in";
    reserve->OnTriggerEnter(*riderCollider);
    EXPECT_EQ(reserve->LastSpawnHolder()->GetObject().GetTransform().Position().z, -30.0f) << "the holder nearest the player's car";
    for (int i = 0; i < 2; ++i) {
        const Car& joined = reserves[static_cast<std::size_t>(i)];
        EXPECT_TRUE(joined.Object().ActiveSelf());
        EXPECT_TRUE(joined.controller->IsCarStart());
        EXPECT_TRUE(joined.controller->Agent()->Enabled());
        // Reserves take the spots in list order: the first goes to x = -2 and the second to x = 2.
        EXPECT_LT(glm::distance(joined.Object().GetTransform().Position(), spots[static_cast<std::size_t>(i)]->GetTransform().Position()), 1e-3f);
    }
    EXPECT_FALSE(reserves[2].Object().ActiveSelf()) << "at most two per entry";
    // Destroyed cars leave the list as the newcomers join: 4 - 3 + 2 = 3, with the survivor kept
    // in front. The reserve list drops from 5 to 3.
    ASSERT_EQ(reserve->m_EnemyCarsRoomStartVariant.size(), 3u) << "the survivor and the two newcomers";
    EXPECT_EQ(reserve->m_EnemyCarsRoomStartVariant[0].Get(), wave[3].controller);
    EXPECT_EQ(reserve->m_EnemyCarsAfterRoomStartVariant.size(), 3u);

    // The earlier entry took all three destroyed cars off the list but filled two places, so this
    // one finds nobody to replace.
    reserve->OnTriggerEnter(*riderCollider);
    EXPECT_FALSE(reserves[2].Object().ActiveSelf()) << "the third destroyed car is not replaced later";
    reserves[0].controller->Health()->DealDamage(1000, DamageType::Bullet);
    // Now a listed car is destroyed but the reserve list is empty. The size staying at 3 shows
    // that a destroyed car is not even removed when none can take its place.
    reserve->m_EnemyCarsAfterRoomStartVariant.clear();
    reserve->OnTriggerEnter(*riderCollider);
    EXPECT_EQ(reserve->m_EnemyCarsRoomStartVariant.size(), 3u) << "no reserves left: nothing happens";
}

// The pickup stands at z = 0, so a car's z is its lead or its lag. The four cars cover the cases:
// slightly ahead, too far behind, close behind, and far ahead but never started.
TEST_F(CarRig, EveryFiveSecondsCarsAheadOrTooFarAreDestroyedAndOnceAllAreTheEnemiesDie) {
    Car ahead = MakeCar("Ahead", {2.0f, 0.0f, 1.0f});
    Car far = MakeCar("Far", {-2.0f, 0.0f, -70.0f});
    Car close = MakeCar("Close", {-2.0f, 0.0f, -3.0f});
    Car idle = MakeCar("Idle", {-2.0f, 0.0f, 200.0f});
    // A bandit in no car, so its death can only come from the checks. The other listed enemy is a
    // rider, who may already have died with his car.
    engine::SceneObject& loose = h.GetWorld().CreateObject("Loose Bandit");
    loose.AddComponent<Health>()->SetMaxHealth(80);
    auto* looseBandit = loose.AddComponent<AICharacter>();
    auto* checks = h.GetWorld().CreateObject("Checks").AddComponent<CheckCarsUnconditionalBehavior>();
    for (Car* car : {&ahead, &far, &close, &idle}) checks->m_EnemyCars.emplace_back(car->controller);
    checks->m_Enemy.emplace_back(looseBandit);
    checks->m_Enemy.emplace_back(close.riders[0]);
    checks->m_PlayerCarController.Reset(playerCar->GetComponent<PlayerCarController>());
    // The far car lags 70 units, over this limit of 60; the close one lags 3. Being ahead counts
    // at any distance, so the first car falls at 1 unit.
    checks->m_EnemySelfDestroyDis = 60.0f;
    // The idle car is left out on purpose: at z = 200 it would be destroyed as a car ahead if the
    // checks did not pass over those that have not started.
    for (Car* car : {&ahead, &far, &close}) car->controller->StartChasingTarget();
    h.Step();

    h.StepSeconds(4.8);
    EXPECT_FALSE(ahead.controller->IsCarDestroy()) << "not before the check";
    // Brings the waiting to 5.1 seconds, just past the first check.
    h.StepSeconds(0.3);
    EXPECT_TRUE(ahead.controller->IsCarDestroy()) << "one unit ahead, however close";
    EXPECT_EQ(ahead.controller->Health()->LastDamageType(), DamageType::Bullet);
    EXPECT_TRUE(far.controller->IsCarDestroy()) << "70 units behind";
    EXPECT_FALSE(close.controller->IsCarDestroy());
    EXPECT_FALSE(idle.controller->IsCarDestroy()) << "a car that never started is left alone";
    EXPECT_FALSE(looseBandit->IsDead);

    // The two cars the checks spared are destroyed by hand, the idle one included, so that all
    // four are down.
    close.controller->Health()->DealDamage(1000, DamageType::Bullet);
    idle.controller->Health()->DealDamage(1000, DamageType::Bullet);
    // Losing the last car does not end the checks at once; that waits for the next check.
    EXPECT_TRUE(checks->IsChecking());
    // Reaches about 10.1 seconds in all, past the second check at 10.
    h.StepSeconds(5.0);
    EXPECT_TRUE(looseBandit->IsDead) << "every car down: the listed enemies die";
    // The damage type tells the two endings apart: cars are destroyed with Bullet damage, the
    // listed enemies with Explosive.
    EXPECT_EQ(looseBandit->GetHealth()->LastDamageType(), DamageType::Explosive);
    EXPECT_TRUE(close.riders[0]->IsDead);
    EXPECT_FALSE(checks->IsChecking()) << "and the checks stop";
}

}  // namespace
}  // namespace carchase_test
