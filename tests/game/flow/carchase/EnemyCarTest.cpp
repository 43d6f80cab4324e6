// Enemy cars in a bare world: lanes and the start of a chase, the riders' firing range, and the three
// ways a car is destroyed (once), with the wreck swap.
#include "CarRig.h"

#include "engine/physics/Collider.h"
#include "framework/TriggerEventLauncher.h"

#include <algorithm>
#include <cmath>

namespace carchase_test {
namespace {

using Dorvane::Car_Level::CarWheelBlastController;

// Puts enemy cars through a chase and its end by calling their controllers directly, then checks
// flags, positions and which model shows. The tests build cars with the CarRig fixture, step the
// world before a chase starts, then take a car down by damage to its health, by its riders' deaths
// or by a shot wheel. The cars share the static list EnemyCarController::ActiveCars, which a
// starting chase joins and a destruction leaves, and the lanes depend on it. The helper counts how
// often one car stands in that list.
int CopiesInActiveCars(const EnemyCarController* car) {
    return static_cast<int>(std::count(EnemyCarController::ActiveCars.begin(), EnemyCarController::ActiveCars.end(), car));
}

TEST_F(CarRig, CarsTakeOppositeLanesAndOnlyThePlayersCarStartsAChaseOnce) {
    Car a = MakeCar("A", {-2.0f, 0.0f, -10.0f});
    Car b = MakeCar("B", {2.0f, 0.0f, -10.0f});
    Car c = MakeCar("C", {-2.0f, 0.0f, -20.0f});
    Car d = MakeCar("D", {2.0f, 0.0f, -20.0f});
    h.Step();
    engine::SceneObject& zone = h.GetWorld().CreateObject("Room Start");
    engine::SceneObject& stranger = h.GetWorld().CreateObject("Loose Wheel");
    engine::Collider& strangerCollider = *stranger.AddComponent<engine::BoxCollider>();

    a.controller->RoomStart(zone, strangerCollider);
    EXPECT_FALSE(a.controller->IsCarStart()) << "only the player's car starts a chase";
    // Repeated entries by the same car must leave a single place in the list; a duplicate would
    // break the vector comparison below.
    for (int entry = 0; entry < 3; ++entry) a.controller->RoomStart(zone, *playerCarCollider);
    b.controller->RoomStart(zone, *playerCarCollider);
    c.controller->RoomStart(zone, *playerCarCollider);
    c.controller->RoomStart(zone, *playerCarCollider);
    // Comparing the whole vector checks the order of starting and the absence of duplicates
    // together. Car d is missing because its chase has not started yet.
    EXPECT_EQ(EnemyCarController::ActiveCars, (std::vector<EnemyCarController*>{a.controller, b.controller, c.controller}));
    EXPECT_EQ(a.controller->LeftOrRight(), -1) << "the first car takes the lane at x = -2";
    EXPECT_EQ(b.controller->LeftOrRight(), 1);
    EXPECT_EQ(c.controller->LeftOrRight(), -1);

    // Car d never joined the list, so destroying these three is enough to empty it.
    for (Car* car : {&a, &b, &c}) car->controller->Health()->DealDamage(1000, DamageType::Bullet);
    EXPECT_TRUE(EnemyCarController::ActiveCars.empty()) << "a destroyed car leaves the list entirely";
    a.controller->RoomStart(zone, *playerCarCollider);
    EXPECT_EQ(CopiesInActiveCars(a.controller), 0) << "a destroyed car never chases again";
    d.controller->RoomStart(zone, *playerCarCollider);
    // Car d stands at x = 2 and still gets -1, so the lane follows from the cars in the list and
    // not from where the car itself is.
    EXPECT_EQ(d.controller->LeftOrRight(), -1) << "after every other car is gone, the lane at x = -2 again";
}

TEST_F(CarRig, RidersFireOnlyWithinTheCarsRange) {
    Car car = MakeCar("A", {0.0f, 0.0f, 0.0f});
    h.Step();
    car.controller->StartChasingTarget();
    auto* gun = car.riders[0]->GetObject().GetComponent<Dorvane::Characters::Behaviours::NPC::GunAttackBehaviour>();
    // Stopping distance 5 and m_TriggeredDistance 25: fire while the squared distance is below 50.
    const struct {
        float distance;
        bool fires;
    } cases[] = {{2.0f, true}, {7.0f, true}, {7.1f, false}, {30.0f, false}};
    // The squares are 4, 49, 50.41 and 900, so the limit of 50 falls between 7.0 and 7.1. A plain
    // distance compared with 25 would wrongly let the car at 7.1 fire.
    for (const auto& c : cases) {
        car.Object().GetTransform().SetPosition({c.distance, 0.0f, 0.0f});
        // Move is called by hand and the world is not stepped between cases, so the car is judged
        // at exactly the distance just set.
        car.controller->Move();
        EXPECT_EQ(car.controller->RidersMayFire(), c.fires) << "at " << c.distance;
        // The controller's answer alone is not enough: the rider's gun must receive it as well,
        // both when fire is allowed and when it is withdrawn.
        EXPECT_EQ(gun->CanShoot, c.fires) << "at " << c.distance;
    }
}

TEST_F(CarRig, HealthGoneExplodesInPlaceOnceAndTheWreckGoesTwoSecondsLater) {
    Car car = MakeCar("A", {2.0f, 0.0f, -5.0f});
    // Gives the car something to crash into. Without a building, staying in place after the riders
    // die would prove nothing.
    Building(car.Object().GetTransform().Position(), 1.0f, 8.0f);
    h.Step();
    car.controller->StartChasingTarget();
    const engine::Vec3 before = car.Object().GetTransform().Position();
    car.controller->Health()->DealDamage(1000, DamageType::Bullet);
    EXPECT_TRUE(car.controller->IsCarDestroy());
    EXPECT_FALSE(car.intact->ActiveSelf());
    EXPECT_TRUE(car.wreck->ActiveSelf()) << "the wreck at once";

    // Later destructions change nothing: the last rider dying does not send it into the building,
    // a wheel shot out does not throw it.
    for (AICharacter* rider : car.riders) Kill(*rider);
    EXPECT_EQ(car.controller->EnemyKillCount(), 2) << "riders still counted";
    // With no parent, the riders are not hidden along with the car when it is switched off at the
    // end.
    EXPECT_EQ(car.riders[0]->GetObject().Parent(), nullptr) << "and left on the road";
    car.controller->BlastWheelDestroy(1.0f);
    h.StepSeconds(0.6);
    EXPECT_FALSE(car.controller->Agent()->Enabled());
    EXPECT_FALSE(car.controller->IsCarStart());
    EXPECT_LT(glm::distance(car.Object().GetTransform().Position(), before), 0.5f) << "explodes where it is";
    EXPECT_TRUE(car.Object().ActiveSelf());
    // Together with the 0.6 s above this makes 2.1 s, just past the two seconds that the wreck
    // stays.
    h.StepSeconds(1.5);
    EXPECT_FALSE(car.Object().ActiveSelf()) << "gone two seconds after the wreck showed";
    EXPECT_TRUE(car.riders[0]->GetObject().ActiveSelf()) << "the riders' bodies stay";
}

TEST_F(CarRig, TheLastRiderDyingSendsTheCarIntoTheNearerBuildingFound) {
    // Buildings at the car's side (distance, +1 right / -1 left); the clash point lies 20 units along
    // the road from the face the ray met, one unit short of it on every axis.
    const struct {
        const char* name;
        engine::Vec3 at;
        float rightWall;  // 0: none
        float leftWall;
        int expectedSide;  // 0: explodes in place
    } cases[] = {
        {"right only", {2.0f, 0.0f, -5.0f}, 12.0f, 0.0f, 1},
        {"both, left nearer", {2.0f, 0.0f, -5.0f}, 12.0f, 6.0f, -1},
        {"both, right nearer", {-2.0f, 0.0f, -5.0f}, 5.0f, 9.0f, 1},
        {"left only, near the origin", {0.5f, 0.0f, 0.0f}, 0.0f, 15.0f, -1},
        {"none", {2.0f, 0.0f, -5.0f}, 0.0f, 0.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world, so the case name goes into the car's name to tell the cars
        // apart.
        Car car = MakeCar(std::string("Car ") + c.name, c.at, 2);
        std::vector<engine::SceneObject*> walls;
        if (c.rightWall > 0.0f) walls.push_back(&Building(c.at, 1.0f, c.rightWall));
        if (c.leftWall > 0.0f) walls.push_back(&Building(c.at, -1.0f, c.leftWall));
        h.Step(2);
        car.controller->StartChasingTarget();
        Kill(*car.riders[0]);
        EXPECT_FALSE(car.controller->IsCarDestroy()) << "one rider left";
        Kill(*car.riders[1]);
        EXPECT_TRUE(car.controller->IsCarDestroy());
        // The car leaves the list as soon as its last rider dies, even when it still has to drive
        // into a building.
        EXPECT_TRUE(std::find(EnemyCarController::ActiveCars.begin(), EnemyCarController::ActiveCars.end(), car.controller) ==
                    EnemyCarController::ActiveCars.end());
        if (c.expectedSide == 0) {
            EXPECT_TRUE(car.wreck->ActiveSelf()) << "no building: it explodes where it is";
        } else {
            // The wall distances count from the car, so the face is at 2 + 12 = 14 in the first
            // case and at 2 - 6 = -4 in the second.
            const float face = c.expectedSide > 0 ? c.at.x + c.rightWall : c.at.x - c.leftWall;
            const engine::Vec3 expected = EnemyCarController::ClashPointFor({face, c.at.y + 1.0f, c.at.z});
            EXPECT_NEAR(car.controller->BuildingClashPoint().x, expected.x, 1e-3f);
            // Twenty units along the road less the one unit short gives 19, so a car at z = -5
            // aims for z = 14.
            EXPECT_NEAR(car.controller->BuildingClashPoint().z, c.at.z + 19.0f, 1e-3f);
            EXPECT_FALSE(car.wreck->ActiveSelf()) << "still veering";
            // About 25 units at 6 units per second take roughly 4.2 s, so 6 s leaves room for the
            // crash to finish.
            h.StepSeconds(6.0);  // (16 - 10) units per second over at most ~25 units
            EXPECT_TRUE(car.wreck->ActiveSelf()) << "crashed";
            EXPECT_LT(glm::distance(car.Object().GetTransform().Position(), expected), 0.1f);
        }
        h.StepSeconds(2.1);
        EXPECT_FALSE(car.Object().ActiveSelf());
        // A wall left standing would be met by the next case's car. The left wall of the second
        // case has its face at x = -4, only 2 units from the third car at x = -2, and would beat
        // that car's own right wall 5 units away.
        for (engine::SceneObject* wall : walls) wall->SetActive(false);
    }
}

TEST_F(CarRig, AWheelShotOutThrowsTheCarOnceAndOnlyForItsLayers) {
    Car car = MakeCar("A", {2.0f, 0.0f, -5.0f});
    engine::SceneObject& wheelObject = h.GetWorld().CreateObject("Wheel FL", &car.Object());
    wheelObject.GetTransform().SetLocalPosition({0.9f, 0.3f, 1.4f});
    auto* wheel = wheelObject.AddComponent<CarWheelBlastController>();
    wheel->m_EnemyCarController.Reset(car.controller);
    // The mask has bit 15 set: the bullet's layer 15 passes it and the rider's layer 17 does not.
    wheel->m_IntractableLayers = 1u << 15;
    // The push points to +x, the same side as the wheel's local x of 0.9, so the landing is
    // expected to the right.
    wheel->m_BlastWheelForceDirection = {1.0f, 0.0f, 0.0f};
    engine::SceneObject& otherWheelObject = h.GetWorld().CreateObject("Wheel RL", &car.Object());
    auto* otherWheel = otherWheelObject.AddComponent<CarWheelBlastController>();
    otherWheel->m_EnemyCarController.Reset(car.controller);
    otherWheel->m_IntractableLayers = 1u << 15;
    engine::SceneObject& rider = h.GetWorld().CreateObject("Rider");
    rider.SetLayer(17);
    engine::SceneObject& bullet = h.GetWorld().CreateObject("Bullet");
    bullet.SetLayer(15);
    h.Step();
    car.controller->StartChasingTarget();
    const engine::Vec3 before = car.Object().GetTransform().Position();

    wheel->OnTriggerEnter(*rider.AddComponent<engine::BoxCollider>());
    EXPECT_FALSE(car.controller->IsCarDestroy()) << "a body on another layer";
    wheel->OnTriggerEnter(*bullet.AddComponent<engine::BoxCollider>());
    EXPECT_TRUE(car.controller->IsCarDestroy());
    EXPECT_FALSE(wheelObject.ActiveSelf()) << "the wheel came off";
    EXPECT_FALSE(car.wreck->ActiveSelf()) << "still jumping";
    h.StepSeconds(0.1);
    // Only 0.1 s has passed, so this hit falls within the 0.2 s before the jump. It must take the
    // wheel off without starting another throw.
    otherWheel->OnTriggerEnter(*bullet.GetComponent<engine::BoxCollider>());
    EXPECT_FALSE(otherWheelObject.ActiveSelf()) << "a second wheel still comes off";
    // With the 0.1 s already stepped this is 1.1 s since the first hit, just over the 1.0 s that
    // the wait and the jump need.
    h.StepSeconds(1.0);  // 0.2 s, then a 0.8 s jump
    EXPECT_TRUE(car.wreck->ActiveSelf());
    const engine::Vec3 landed = car.Object().GetTransform().Position();
    EXPECT_NEAR(landed.x, before.x + 5.0f, 0.5f) << "swerved to the side of the shot wheel";
    // From z = -5 the landing has to lie between 10 and 26; the upper bound is what would catch a
    // second throw added to the first.
    EXPECT_GT(landed.z, before.z + 15.0f) << "thrown ahead once, not twice";
    EXPECT_LT(landed.z, before.z + 31.0f);
    h.StepSeconds(2.1);
    EXPECT_FALSE(car.Object().ActiveSelf());
}

}  // namespace
}  // namespace carchase_test
