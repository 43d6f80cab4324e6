// The doors and zones of the shipped missions with the real player and bandits: the gate between
// Mission 2's first rooms opens for the player's run and for nothing in the fight before it, Mission 5's
// sliding door parts once to its open places, Mission 6's run stops at the garage door zone, raises the
// door and goes on into the next room; Mission 4's run stops for the rifle and the grenade that arms room
// 3's throw, and Mission 7's for a grenade throw.
#include "engine/assets/AssetSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "game/characters/Character.h"
#include "game/characters/Health.h"
#include "game/bot/PlayerBot.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Room.h"
#include "game/flow/WeaponLoadHelper.h"
#include "game/flow/setpieces/Doors.h"
#include "game/flow/setpieces/InteractionZones.h"
#include "game/progression/WeaponTypes.h"
#include "game/ui/hud/OnScreenButton.h"
#include "game/ui/hud/TouchControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "framework/UIPanel.h"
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

// Plays the shipped mission scenes from their start and checks the doors and interaction zones
// that the player's run meets. Load selects the level, preloads its weapons, loads the scene and
// fills the pointers to the player and its two components, so each test calls it first. Clear then
// stands in for the shooting: it waits for a fight, takes the bandits' health and waits for the
// room to complete, after which the run carries on by itself. The tests watch for the next stop,
// compare the run's state with the zone's, and end most runs by reaching the following room. Wait
// limits are written as 60 steps to a second.
class MissionSetPieces : public ::testing::Test {
protected:
    // Types are registered before anything is loaded, since the assets and scenes are made of
    // them. The two assets are fetched here so that they are present before a mission asks for its
    // level or weapons.
    MissionSetPieces() {
        Dorvane::RegisterGameTypes();
        Tessaly::Brackwell::Bootstraper::Initialize(h.GetWorld());
        h.Assets().Get<Dorvane::LevelManager>("LevelManager");
        h.Assets().Get<Dorvane::Data::WeaponInventory>("WeaponInventory");
    }
    void Load(const std::string& scene) {
        // The mission's loadout comes from its level in the collection, as when the menu starts it.
        auto* levels = h.Assets().Get<Dorvane::LevelManager>("LevelManager");
        // The scene's key picks the level; a key that matches none leaves the level number as it
        // was. The number has to be set before the preload below, which loads the weapons of the
        // current level.
        for (const auto& level : levels->AllLevelData())
            if (level.PrimarySceneRef.key == scene) levels->SetLevelNumber(level.Number);
        // The level's weapons in memory, as the scene loader has them before a mission.
        h.Assets().Instantiate("WeaponLoadHelper");
        auto* weapons = Dorvane::WeaponLoadHelper::Instance;
        ASSERT_NE(weapons, nullptr);
        weapons->StartWeaponPreload();
        ASSERT_TRUE(h.RunUntil([&] { return weapons->IsPreloadFinished(); }, 600));
        h.LoadScene(scene);
        // The player belongs to the scene, so it can only be looked up after LoadScene.
        player = Player::Instance();
        ASSERT_NE(player, nullptr);
        run = player->GetComponent<MoveAlongSpline>();
        interactions = player->GetComponent<PlayerInteractionController>();
        ASSERT_TRUE(run && interactions) << "the shipped player runs the path and takes interaction zones";
    }
    // The function returns a reference, which rules out the ASSERT macros, as they need a void
    // function. A missing name is therefore recorded as a failure and some other room returned so
    // the test can go on; the scene must hold at least one room.
    Room& RoomNamed(const std::string& name) {
        for (Room* room : h.GetWorld().FindObjectsOfType<Room>())
            if (room->GetObject().Name() == name) return *room;
        ADD_FAILURE() << "no room " << name;
        return *h.GetWorld().FindObjectOfType<Room>();
    }
    // Clears the room as soon as the player fights in it, then waits for its completion.
    void Clear(Room& room) {
        // The bandits are left alone until the room is active, so the room goes through its normal
        // order of being reached, fought in and completed.
        ASSERT_TRUE(h.RunUntil([&] { return room.IsActive(); }, 60 * 30)) << room.GetObject().Name() << " is reached";
        for (Dorvane::MissionCharacter* bandit : room.GetAllEnemies()) {
            // The room hands out its enemies through the mission interface, while health belongs
            // to the character. The cast to a reference throws if an enemy is not a character, so
            // such a case cannot be passed over.
            auto& body = dynamic_cast<Dorvane::Characters::Character&>(*bandit);
            // Damage equal to the health left does not depend on how tough a bandit is or how well
            // anyone aims, which keeps the time a room takes short and steady.
            body.GetHealth()->DealDamage(body.GetHealth()->CurrentHealth(), Dorvane::Characters::DamageType::Bullet);
        }
        ASSERT_TRUE(h.RunUntil([&] { return room.IsCompleted(); }, 60 * 10));
    }
    // The missions checked by position run towards +z, so a smaller z than a door's means the
    // player has not reached it yet.
    float Z() const { return player->GetTransform().Position().z; }

    engine::testing::Harness h;
    // These point to objects of the loaded scene, not owned by the fixture, and stay null until
    // Load has run.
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

    // Opening on contact with the gate itself would be too late for the run, so the player has to
    // be at least half a unit short of it when the gate opens.
    const float gateZ = gate->GetTransform().Position().z;
    ASSERT_TRUE(h.RunUntil([&] { return gate->IsOpen(); }, 60 * 20)) << "the run crosses the gate's zone";
    EXPECT_LT(Z(), gateZ - 0.5f) << "the gate opens ahead of the player";
    h.StepSeconds(gate->m_DoorOpeningDuration + 0.2);
    EXPECT_NEAR(gate->m_DoorOrigin->GetTransform().LocalEulerAngles().y, gate->m_OpenedDoorAngle, 1.0f);
    // The second leaf turns the opposite way, to minus the opening angle. Adding 360 and taking
    // fmod makes the reading the same whether the engine reports a negative angle or not: for an
    // opening of 90, both -90 and 270 become 270.
    EXPECT_NEAR(std::fmod(gate->m_DoorOtherOrigin->GetTransform().LocalEulerAngles().y + 360.0f, 360.0f),
                360.0f - gate->m_OpenedDoorAngle, 1.0f);
    ASSERT_TRUE(h.RunUntil([&] { return RoomNamed("Room 2").IsActive(); }, 60 * 20)) << "the run goes through";
}

TEST_F(MissionSetPieces, Mission5sSlidingDoorPartsOnceToItsOpenPlaces) {
    Load("Mission_05");
    auto* door = h.GetWorld().FindObjectOfType<Dorvane::Environment::SlidingDoor>();
    ASSERT_NE(door, nullptr);
    // The closed places are noted before the run moves, since the open ones are checked as offsets
    // from them.
    const float leftClosed = door->m_LeftSideDoor->GetTransform().LocalPosition().x;
    const float rightClosed = door->m_RightSideDoor->GetTransform().LocalPosition().x;
    Clear(RoomNamed("Room 1"));
    ASSERT_TRUE(h.RunUntil([&] { return door->IsOpened(); }, 60 * 20));
    EXPECT_LT(Z(), door->GetTransform().Position().z);
    // Waiting for the next room gives the slide time to finish. The leaves must then be exactly
    // one slide value from their closed places, the left towards -x and the right towards +x.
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
    // The fight in room 1 must not have set off the zone, or the count of 1 awaited next would
    // prove nothing about the run.
    EXPECT_EQ(interactions->StartedCount(), 0);

    ASSERT_TRUE(h.RunUntil([&] { return interactions->StartedCount() == 1; }, 60 * 20)) << "the run meets the zone";
    ASSERT_NE(interactions->CurrentZone(), nullptr);
    EXPECT_FALSE(run->Move()) << "the run stops at the zone";
    // Read while the zone is current, because the player's place is compared with it later on.
    const float stopZ = interactions->CurrentZone()->StandingPosition()->GetTransform().Position().z;
    auto* walk = player->GetComponent<Dorvane::Characters::Behaviours::Player::MoveToTarget>();
    EXPECT_EQ(walk->Target(), interactions->CurrentZone()->StandingPosition()) << "the player walks to the zone's spot";
    const float doorZ = garage->GetTransform().Position().z;
    // The door's task runs meanwhile: it starts rising after its delay, the player still held at the zone.
    ASSERT_TRUE(h.RunUntil([&] { return garage->GetTransform().LocalPosition().y > closed.y + 0.2f; }, 60 * 2)) << "the door rises";
    EXPECT_FALSE(run->Move());
    EXPECT_EQ(interactions->CompletedCount(), 0);
    // The right side is the gap from the standing point to the door, so the player has to be
    // nearer to that point than the door is. The check also fails if the door does not lie beyond
    // the zone.
    EXPECT_LT(std::fabs(Z() - stopZ), doorZ - stopZ) << "held between the zone and the door";

    ASSERT_TRUE(h.RunUntil([&] { return interactions->CompletedCount() == 1; }, 60 * 5)) << "the door reports back";
    EXPECT_NEAR(garage->GetTransform().LocalPosition().y, garage->m_TargetPos.y, 0.05f);
    EXPECT_TRUE(run->Move()) << "the run goes on";
    ASSERT_TRUE(h.RunUntil([&] { return RoomNamed("Room 2").IsActive(); }, 60 * 20)) << "through the raised door";
    // Still one start after the player has left for room 2: passing on from the spot did not set
    // the zone off again.
    EXPECT_EQ(interactions->StartedCount(), 1);
}

// Finds a zone by its type and its object's name, for scenes where the type alone may not be
// enough. It gives nullptr when nothing matches and reports no failure itself, so the callers
// assert on the result.
template <typename T>
T* ZoneNamed(engine::World& world, const std::string& name) {
    for (T* zone : world.FindObjectsOfType<T>())
        if (zone->GetObject().Name() == name) return zone;
    return nullptr;
}

TEST_F(MissionSetPieces, Mission4sRunStopsForTheRifleAndTheGrenadeThatArmsRoom3sThrow) {
    Load("Mission_04");
    auto* rifle = ZoneNamed<Dorvane::Interactions::GunPickupInteractionZone>(h.GetWorld(), "Rifle Pickup Zone");
    auto* grenade = ZoneNamed<Dorvane::Interactions::GrenadePickupInteractionZone>(h.GetWorld(), "Grenade Pickup Zone");
    ASSERT_TRUE(rifle && grenade);
    // The pick-up zone refers to the throw it arms, and the checks on the throw button at the end
    // go through this link.
    auto* throwAction = grenade->m_GrenadeAction.Get();
    ASSERT_NE(throwAction, nullptr);
    Clear(RoomNamed("Room 1"));

    ASSERT_TRUE(h.RunUntil([&] { return interactions->CurrentZone() == rifle; }, 60 * 20));
    EXPECT_TRUE(rifle->m_PickupUI->IsVisible()) << "the prompt shows at the zone";
    EXPECT_FALSE(run->Move());
    // A second without a press shows that the zone holds the run for the button and not for a set
    // time.
    h.StepSeconds(1.0);
    EXPECT_FALSE(run->Move()) << "the run waits for the press";
    rifle->m_PickupButton->Press();
    h.StepSeconds(0.3);
    EXPECT_FALSE(rifle->m_Item->ActiveSelf()) << "the rifle flew to the player";
    ASSERT_TRUE(h.RunUntil([&] { return run->Move(); }, 60 * 3)) << "the run goes on after the pick-up";
    // The weapon is checked as soon as the run moves again, so the switch has to happen during the
    // stop, not after it.
    EXPECT_EQ(player->GetEquippedWeaponClass(), Dorvane::Data::WeaponClass::Rifle) << "switched to the rifle meanwhile";
    EXPECT_EQ(interactions->CompletedCount(), 1);

    Clear(RoomNamed("Room 2"));
    ASSERT_TRUE(h.RunUntil([&] { return interactions->CurrentZone() == grenade; }, 60 * 20));
    h.StepSeconds(0.5);  // the prompt's show
    grenade->m_PickupButton->Press();
    ASSERT_TRUE(h.RunUntil([&] { return run->Move(); }, 60 * 4));
    // The pick-up is finished but room 3 not yet reached, so arming the throw and showing its
    // button have to be two separate steps.
    EXPECT_FALSE(throwAction->m_GrenadeThrowButton->Active()) << "armed for room 3, not shown before it";
    ASSERT_TRUE(h.RunUntil([&] { return RoomNamed("Room 3").IsActive(); }, 60 * 20));
    // The button is allowed two frames to appear once the room is active.
    h.Step(2);
    EXPECT_TRUE(throwAction->m_GrenadeThrowButton->Active()) << "room 3 shows the grenade button";
}

TEST_F(MissionSetPieces, Mission7sRunStopsForAGrenadeThrowAndGoesOnAfterIt) {
    Load("Mission_07");
    auto* zone = ZoneNamed<Dorvane::Interactions::GrenadeInterationZone>(h.GetWorld(), "Grenade Throw Zone");
    ASSERT_NE(zone, nullptr);
    Dorvane::UI::OnScreenButton* button = zone->m_GrenadeThrowButton.Get();
    ASSERT_NE(button, nullptr);
    // Two frames let the scene's components start, so that the button is seen hidden by the zone's
    // own doing before the fight begins.
    h.Step(2);
    EXPECT_FALSE(button->Active());
    Clear(RoomNamed("Room 1"));
    ASSERT_TRUE(h.RunUntil([&] { return interactions->CurrentZone() == zone; }, 60 * 20));
    EXPECT_TRUE(button->Active()) << "the throw button shows at the zone";
    h.StepSeconds(1.0);
    EXPECT_FALSE(run->Move());
    engine::PointerEventData pointer;
    // This is a touch button, so a tap takes both the down and the up event; it has to be hidden
    // again as soon as the two calls return.
    button->OnPointerDown(pointer);
    button->OnPointerUp(pointer);
    EXPECT_FALSE(button->Active());
    // Stopping 0.2 s short of the duration catches a run released too early; the 60 steps allowed
    // afterwards leave about a second for the remainder.
    h.StepSeconds(zone->m_InteractionDuration - 0.2);
    EXPECT_FALSE(run->Move()) << "the zone waits its duration after the throw";
    ASSERT_TRUE(h.RunUntil([&] { return run->Move(); }, 60)) << "then the run goes on";
    ASSERT_TRUE(h.RunUntil([&] { return RoomNamed("Room 2").IsActive(); }, 60 * 20));
}

// The bot at the stops of the run: it presses the prompt's and the throw's buttons on the screen, the
// only way it has, and the runs go on.
TEST_F(MissionSetPieces, TheBotPressesTheZonesButtonsOnTheScreen) {
    Load("Mission_07");
    auto* zone = ZoneNamed<Dorvane::Interactions::GrenadeInterationZone>(h.GetWorld(), "Grenade Throw Zone");
    ASSERT_NE(zone, nullptr);
    // The bot gets no reference to the player, the zone or the button, so it has to find what to
    // press by itself.
    engine::SceneObject& holder = h.GetWorld().CreateObject("Bot");
    holder.AddComponent<Dorvane::Bot::PlayerBot>();
    Clear(RoomNamed("Room 1"));
    ASSERT_TRUE(h.RunUntil([&] { return interactions->CurrentZone() == zone; }, 60 * 20));
    // The test sends no pointer events, so a completed zone means the bot has tapped the button.
    ASSERT_TRUE(h.RunUntil([&] { return interactions->CompletedCount() == 1; }, 60 * 5)) << "the throw button was pressed";
    ASSERT_TRUE(h.RunUntil([&] { return RoomNamed("Room 2").IsActive(); }, 60 * 20));
}

TEST_F(MissionSetPieces, TheBotPicksTheRifleUpThroughThePrompt) {
    Load("Mission_04");
    auto* rifle = ZoneNamed<Dorvane::Interactions::GunPickupInteractionZone>(h.GetWorld(), "Rifle Pickup Zone");
    ASSERT_NE(rifle, nullptr);
    engine::SceneObject& holder = h.GetWorld().CreateObject("Bot");
    holder.AddComponent<Dorvane::Bot::PlayerBot>();
    Clear(RoomNamed("Room 1"));
    ASSERT_TRUE(h.RunUntil([&] { return interactions->CurrentZone() == rifle; }, 60 * 20));
    // Nothing here calls Press, so the rifle's object going inactive is taken as the sign that the
    // bot used the prompt.
    ASSERT_TRUE(h.RunUntil([&] { return !rifle->m_Item->ActiveSelf(); }, 60 * 5)) << "the pick-up button was pressed";
    ASSERT_TRUE(h.RunUntil([&] { return run->Move(); }, 60 * 4));
}

}  // namespace
