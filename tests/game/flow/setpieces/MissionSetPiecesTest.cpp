// The doors and zones of the shipped missions with the real player and bandits: the gate between
// Mission 2's first rooms opens for the player's run and for nothing in the fight before it, Mission 5's
// sliding door parts once to its open places, and Mission 6's run stops at the garage door zone, raises the
// door and goes on into the next room.
#include "engine/assets/AssetSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "game/characters/Character.h"
#include "game/characters/Health.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Room.h"
#include "game/flow/setpieces/Doors.h"
#include "game/flow/setpieces/InteractionZones.h"
#include "game/flow/setpieces/PlayerInteractionController.h"
#include "game/player/MoveAlongSpline.h"
#include "game/player/MoveToTarget.h"
#include "game/player/Player.h"
#include "game/player/kit/Bootstraper.h"
#include "game/progression/WeaponInventory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Dorvane::Characters::Player;
using Dorvane::Characters::Behaviours::Player::MoveAlongSpline;
using Dorvane::Characters::Behaviours::Player::PlayerInteractionController;
using Dorvane::Environment::Room;

class MissionSetPieces : public ::testing::Test {
protected:
    MissionSetPieces() {
        Dorvane::RegisterGameTypes();
        Tessaly::Brackwell::Bootstraper::Initialize(h.GetWorld());
        h.Assets().Get<Dorvane::LevelManager>("LevelManager");
        h.Assets().Get<Dorvane::Data::WeaponInventory>("WeaponInventory");
    }
    void Load(const std::string& scene) {
        h.LoadScene(scene);
        player = Player::Instance();
        ASSERT_NE(player, nullptr);
        run = player->GetComponent<MoveAlongSpline>();
        interactions = player->GetComponent<PlayerInteractionController>();
        ASSERT_TRUE(run && interactions) << "the shipped player runs the path and takes interaction zones";
    }
    Room& RoomNamed(const std::string& name) {
        for (Room* room : h.GetWorld().FindObjectsOfType<Room>())
            if (room->GetObject().Name() == name) return *room;
        ADD_FAILURE() << "no room " << name;
        return *h.GetWorld().FindObjectOfType<Room>();
    }
    // Clears the room as soon as the player fights in it, then waits for its completion.
    void Clear(Room& room) {
        ASSERT_TRUE(h.RunUntil([&] { return room.IsActive(); }, 60 * 30)) << room.GetObject().Name() << " is reached";
        for (Dorvane::MissionCharacter* bandit : room.GetAllEnemies()) {
            auto& body = dynamic_cast<Dorvane::Characters::Character&>(*bandit);
            body.GetHealth()->DealDamage(body.GetHealth()->CurrentHealth(), Dorvane::Characters::DamageType::Bullet);
        }
        ASSERT_TRUE(h.RunUntil([&] { return room.IsCompleted(); }, 60 * 10));
    }
    float Z() const { return player->GetTransform().Position().z; }

    engine::testing::Harness h;
    Player* player = nullptr;
    MoveAlongSpline* run = nullptr;
    PlayerInteractionController* interactions = nullptr;
};

TEST_F(MissionSetPieces, Mission2sGateOpensOnceForThePlayersRunAndStaysShutThroughTheFightBefore) {
    Load("Mission_02");
    auto* gate = h.GetWorld().FindObjectOfType<Dorvane::Environment::Door>();
    ASSERT_NE(gate, nullptr);
    Room& first = RoomNamed("Room 1");
    ASSERT_TRUE(h.RunUntil([&] { return first.IsActive(); }, 60 * 30));
    h.StepSeconds(3.0);  // the room's bandits move, shoot and take cover beside the gate's zone
    EXPECT_FALSE(gate->IsOpen()) << "bandits and bullets are not on the player's layer";
    Clear(first);

    const float gateZ = gate->GetTransform().Position().z;
    ASSERT_TRUE(h.RunUntil([&] { return gate->IsOpen(); }, 60 * 20)) << "the run crosses the gate's zone";
    EXPECT_LT(Z(), gateZ - 0.5f) << "the gate opens ahead of the player";
    h.StepSeconds(gate->m_DoorOpeningDuration + 0.2);
    EXPECT_NEAR(gate->m_DoorOrigin->GetTransform().LocalEulerAngles().y, gate->m_OpenedDoorAngle, 1.0f);
    EXPECT_NEAR(std::fmod(gate->m_DoorOtherOrigin->GetTransform().LocalEulerAngles().y + 360.0f, 360.0f),
                360.0f - gate->m_OpenedDoorAngle, 1.0f);
    ASSERT_TRUE(h.RunUntil([&] { return RoomNamed("Room 2").IsActive(); }, 60 * 20)) << "the run goes through";
}

TEST_F(MissionSetPieces, Mission5sSlidingDoorPartsOnceToItsOpenPlaces) {
    Load("Mission_05");
    auto* door = h.GetWorld().FindObjectOfType<Dorvane::Environment::SlidingDoor>();
    ASSERT_NE(door, nullptr);
    const float leftClosed = door->m_LeftSideDoor->GetTransform().LocalPosition().x;
    const float rightClosed = door->m_RightSideDoor->GetTransform().LocalPosition().x;
    Clear(RoomNamed("Room 1"));
    ASSERT_TRUE(h.RunUntil([&] { return door->IsOpened(); }, 60 * 20));
    EXPECT_LT(Z(), door->GetTransform().Position().z);
    ASSERT_TRUE(h.RunUntil([&] { return RoomNamed("Room 2").IsActive(); }, 60 * 20));
    EXPECT_NEAR(door->m_LeftSideDoor->GetTransform().LocalPosition().x, leftClosed - door->m_SlideValue, 1e-3f);
    EXPECT_NEAR(door->m_RightSideDoor->GetTransform().LocalPosition().x, rightClosed + door->m_SlideValue, 1e-3f);
}

TEST_F(MissionSetPieces, Mission6sRunStopsAtTheGarageZoneRaisesTheDoorAndGoesOn) {
    Load("Mission_06");
    auto* garage = h.GetWorld().FindObjectOfType<Dorvane::GarageDoor>();
    ASSERT_NE(garage, nullptr);
    const engine::Vec3 closed = garage->GetTransform().LocalPosition();
    Clear(RoomNamed("Room 1"));
    EXPECT_EQ(interactions->StartedCount(), 0);

    ASSERT_TRUE(h.RunUntil([&] { return interactions->StartedCount() == 1; }, 60 * 20)) << "the run meets the zone";
    ASSERT_NE(interactions->CurrentZone(), nullptr);
    EXPECT_FALSE(run->Move()) << "the run stops at the zone";
    const float stopZ = interactions->CurrentZone()->StandingPosition()->GetTransform().Position().z;
    auto* walk = player->GetComponent<Dorvane::Characters::Behaviours::Player::MoveToTarget>();
    EXPECT_EQ(walk->Target(), interactions->CurrentZone()->StandingPosition()) << "the player walks to the zone's spot";
    const float doorZ = garage->GetTransform().Position().z;
    // The door's task runs meanwhile: it starts rising after its delay, the player still held at the zone.
    ASSERT_TRUE(h.RunUntil([&] { return garage->GetTransform().LocalPosition().y > closed.y + 0.2f; }, 60 * 2)) << "the door rises";
    EXPECT_FALSE(run->Move());
    EXPECT_EQ(interactions->CompletedCount(), 0);
    EXPECT_LT(std::fabs(Z() - stopZ), doorZ - stopZ) << "held between the zone and the door";

    ASSERT_TRUE(h.RunUntil([&] { return interactions->CompletedCount() == 1; }, 60 * 5)) << "the door reports back";
    EXPECT_NEAR(garage->GetTransform().LocalPosition().y, garage->m_TargetPos.y, 0.05f);
    EXPECT_TRUE(run->Move()) << "the run goes on";
    ASSERT_TRUE(h.RunUntil([&] { return RoomNamed("Room 2").IsActive(); }, 60 * 20)) << "through the raised door";
    EXPECT_EQ(interactions->StartedCount(), 1);
}

}  // namespace
