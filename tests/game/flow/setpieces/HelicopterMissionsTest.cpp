// The two shipped helicopter missions with the real player and bandits. The ride (Mission 9): the player
// boards and rides as a passenger, the helicopter takes off onto the first route, hovers beside each room
// at the end of its route and flies on along the next once the room is cleared, until the last room ends
// the mission. The orbit (Mission 10): the player starts aboard, the helicopter flies to the first floor
// and circles the tower from room to room, each room's stop zone holding it at its spot.
#include "engine/assets/AssetSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "game/characters/Character.h"
#include "game/characters/Health.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Room.h"
#include "game/flow/setpieces/HelicopterOrbit.h"
#include "game/flow/setpieces/HelicopterRide.h"
#include "game/player/Player.h"
#include "game/player/PlayerInputListener.h"
#include "game/player/QuaternionClamp.h"
#include "game/player/kit/Bootstraper.h"
#include "game/progression/WeaponInventory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Dorvane;
using Characters::Player;
using Environment::Room;

// Plays two whole missions from their shipped scenes and checks where the helicopter, its
// passenger and the rooms are at each stage. The fixture registers the types, prepares the world
// and loads the shared assets, and Load then brings in a scene and finds the player and the three
// rooms in order. Both tests go through the rooms alike: wait for the fight, check that the
// helicopter holds still, kill the bandits, wait for completion and see it move on. Waiting is
// done on conditions with a limit, because the stages depend on one another.
class HelicopterMission : public ::testing::Test {
protected:
    HelicopterMission() {
        RegisterGameTypes();
        Tessaly::Brackwell::Bootstraper::Initialize(h.GetWorld());
        // The two assets are fetched for the effect of loading them before a scene comes in; the
        // results are not used here.
        h.Assets().Get<LevelManager>("LevelManager");
        h.Assets().Get<Data::WeaponInventory>("WeaponInventory");
    }
    // ASSERT_NE can be used only in a function that returns void, so the player and the rooms are
    // handed over through members.
    void Load(const std::string& scene) {
        h.LoadScene(scene);
        player = Player::Instance();
        ASSERT_NE(player, nullptr);
        // The order matters: index i is later matched with the route named i + 1 and with the
        // orbit's room index i.
        for (const char* name : {"Room 1", "Room 2", "Room 3"}) rooms.push_back(&RoomNamed(name));
    }
    Room& RoomNamed(const std::string& name) {
        for (Room* room : h.GetWorld().FindObjectsOfType<Room>())
            if (room->GetObject().Name() == name) return *room;
        // A reference has to be returned even when the name is not found, so the failure is
        // recorded and another room takes its place.
        ADD_FAILURE() << "no room " << name;
        return *h.GetWorld().FindObjectOfType<Room>();
    }
    static void KillBandits(Room& room) {
        for (MissionCharacter* bandit : room.GetAllEnemies()) {
            // The cast to a reference throws if an enemy is not a Character, so a wrong type ends
            // the test instead of being passed over.
            auto& body = dynamic_cast<Characters::Character&>(*bandit);
            // The damage equals the health left, so one hit is enough whatever a bandit started
            // with.
            body.GetHealth()->DealDamage(body.GetHealth()->CurrentHealth(), Characters::DamageType::Bullet);
        }
    }
    // The room's fight starts once the look at its first target hands the player free look.
    bool FightStarts(Room& room) {
        auto* input = player->GetComponent<Characters::Behaviours::Player::PlayerInputListener>();
        // A player without the listener keeps the condition false, and the wait ends at its limit
        // with false instead of a null access.
        return h.RunUntil([&] { return room.IsActive() && input && !input->InputBlocked(); }, 60 * 60);
    }
    float Distance(const engine::SceneObject& a, const engine::SceneObject& b) {
        return glm::length(a.GetTransform().Position() - b.GetTransform().Position());
    }

    engine::testing::Harness h;
    Player* player = nullptr;
    std::vector<Room*> rooms;
};

TEST_F(HelicopterMission, TheRideBoardsTakesOffAndFliesRouteByRouteFromRoomToRoom) {
    Load("Mission_09");
    auto* boarding = h.GetWorld().FindObjectOfType<CallPlayerToHelicopter>();
    ASSERT_NE(boarding, nullptr);
    engine::SceneObject& helicopter = boarding->GetObject();
    auto* takeOff = helicopter.GetComponent<HelicopterTakeOff>();
    ASSERT_NE(takeOff, nullptr);
    // Read before boarding, so the climb is measured from the ground.
    const float groundY = helicopter.GetTransform().Position().y;

    ASSERT_TRUE(h.RunUntil([&] { return boarding->IsPassengerAboard(); }, 60 * 20)) << "the player walks in and looks out";
    EXPECT_EQ(player->GetObject().Parent(), &helicopter);
    EXPECT_LT(Distance(player->GetObject(), *boarding->m_StandingPoint.Get()), 0.5f);
    // Waiting for the count comes first because IsTakingOff is also false before the take-off
    // begins; the next wait alone could end at once.
    ASSERT_TRUE(h.RunUntil([&] { return takeOff->TakeOffCount() == 1; }, 60 * 2));
    ASSERT_TRUE(h.RunUntil([&] { return !takeOff->IsTakingOff(); }, 60 * 10));
    EXPECT_GT(helicopter.GetTransform().Position().y, groundY + 8.0f) << "it climbs to the first route";

    std::vector<HelicopterMoveAlongPath*> routes;
    // The outer loop runs over the numbers, so the routes end up in flying order whatever order
    // the world returns them in.
    for (int i = 1; i <= 3; ++i) {
        for (HelicopterMoveAlongPath* follower : h.GetWorld().FindObjectsOfType<HelicopterMoveAlongPath>(true))
            if (follower->GetObject().Name() == "Route " + std::to_string(i)) routes.push_back(follower);
    }
    // The loop below indexes the routes by room, so a missing one has to stop the test here.
    ASSERT_EQ(routes.size(), 3u);
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        Room& room = *rooms[i];
        ASSERT_TRUE(FightStarts(room)) << room.GetObject().Name() << " is reached from the air";
        ASSERT_TRUE(h.RunUntil([&] { return !routes[i]->Follow(); }, 60 * 5)) << "the route ends beside the room";
        EXPECT_TRUE(routes[i]->GetObject().ActiveSelf());
        EXPECT_GT(routes[i]->CurrentPercentage(), 0.8) << "the helicopter hovers near its route's end";
        EXPECT_EQ(player->GetObject().Parent(), &helicopter) << "still aboard";
        EXPECT_LT(Distance(player->GetObject(), *boarding->m_StandingPoint.Get()), 0.5f) << "the passenger keeps to its place";
        // Rooms further on must stay inactive, so a flight cannot set off a later fight early.
        for (std::size_t k = i + 1; k < rooms.size(); ++k) EXPECT_FALSE(rooms[k]->IsActive());
        const engine::Vec3 hover = helicopter.GetTransform().Position();
        h.StepSeconds(1.0);
        // A small drift is allowed while hovering, but following the route on would carry it
        // further than this within the second.
        EXPECT_LT(glm::length(helicopter.GetTransform().Position() - hover), 0.6f) << "it waits while the room runs";
        KillBandits(room);
        ASSERT_TRUE(h.RunUntil([&] { return room.IsCompleted(); }, 60 * 10));
        // The last room has no route after it; its completion leads to the end of the mission
        // instead.
        if (i + 1 < rooms.size()) {
            ASSERT_TRUE(h.RunUntil([&] { return routes[i + 1]->Follow(); }, 60 * 10)) << "on along the next route";
            // The finished route is switched off once the next one is being followed, so the two
            // do not both steer the helicopter.
            EXPECT_FALSE(routes[i]->GetObject().ActiveSelf());
        }
    }
    ASSERT_TRUE(h.RunUntil([&] { return LevelController::Instance()->IsMissionComplete(); }, 60 * 10));
}

TEST_F(HelicopterMission, TheOrbitCirclesTheTowerFloorByFloorAndHoldsAtEachRoomsStopZone) {
    Load("Mission_10");
    auto* opening = h.GetWorld().FindObjectOfType<StartLevelFromHelicopter>();
    ASSERT_NE(opening, nullptr);
    HellCopterMovement* orbit = opening->m_HellcopterMovement.Get();
    ASSERT_NE(orbit, nullptr);
    engine::SceneObject& helicopter = opening->GetObject();
    h.Step(2);
    EXPECT_EQ(player->GetObject().Parent(), &helicopter) << "the player starts aboard";
    // The orbit stays off at first, leaving the helicopter to the opening flight.
    EXPECT_FALSE(orbit->Enabled());

    ASSERT_TRUE(h.RunUntil([&] { return opening->IsOpeningFlightDone(); }, 60 * 20));
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        Room& room = *rooms[i];
        ASSERT_TRUE(FightStarts(room)) << room.GetObject().Name() << " is reached";
        ASSERT_TRUE(h.RunUntil([&] { return orbit->RoomIndex() == static_cast<int>(i); }, 60 * 2)) << "the orbit serves it";
        // The height is compared only after the orbit reports its level, since the helicopter is
        // still climbing between floors until then.
        ASSERT_TRUE(h.RunUntil([&] { return orbit->HasReachedDesiredLevel(); }, 60 * 30));
        EXPECT_NEAR(helicopter.GetTransform().Position().y, room.StandingPosition()->GetTransform().Position().y, 0.6f)
            << "at the room's floor";
        // The comparison is with exactly zero, so the stop zone has to set the speed to zero;
        // merely slowing down would run into the limit.
        ASSERT_TRUE(h.RunUntil([&] { return orbit->CirclingSpeed() == 0.0f; }, 60 * 10)) << "the room's stop zone holds it";
        const engine::Vec3 held = helicopter.GetTransform().Position();
        h.StepSeconds(2.0);
        // The allowance covers hovering. The check after it compares the held position with the
        // room's own spot, so stopping still but in the wrong place fails too.
        EXPECT_LT(glm::length(helicopter.GetTransform().Position() - held), 0.8f);
        EXPECT_LT(glm::length(held - room.StandingPosition()->GetTransform().Position()), 3.0f) << "near its firing spot";
        EXPECT_LT(Distance(player->GetObject(), opening->m_StandingPointInsideHelicopter->GetObject()), 0.5f)
            << "the passenger keeps to its place";
        KillBandits(room);
        ASSERT_TRUE(h.RunUntil([&] { return room.IsCompleted(); }, 60 * 10));
        if (i + 1 < rooms.size()) {
            // Two steps are enough for the completed room to hand over, so the index and the speed
            // are checked without a longer wait.
            h.Step(2);
            EXPECT_EQ(orbit->RoomIndex(), static_cast<int>(i + 1)) << "on to the next floor";
            // The stop zone left the speed at zero; unless it is restored, the helicopter would
            // not get round to the next room.
            EXPECT_GT(orbit->CirclingSpeed(), 0.0f) << "the next room restores the circling";
        }
    }
    ASSERT_TRUE(h.RunUntil([&] { return LevelController::Instance()->IsMissionComplete(); }, 60 * 10));
    EXPECT_FALSE(orbit->Enabled()) << "done after the last room";
    EXPECT_EQ(player->GetObject().Parent(), &helicopter);
}

}  // namespace
