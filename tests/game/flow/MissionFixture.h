#pragma once
// A mission scene of the game's content with a scripted stand-in player in place of the scene's own.
#include "engine/assets/AssetSystem.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "game/player/kit/Bootstraper.h"
#include "game/progression/WeaponInventory.h"
#include "game/characters/Character.h"
#include "game/characters/Health.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Room.h"
#include "tests/support/StandInPlayer.h"

#include <gtest/gtest.h>

#include <string>

namespace mission_test {

using Dorvane::LevelController;
using Dorvane::MissionCharacter;
using Dorvane::Characters::DamageType;
using Dorvane::Environment::Room;
using Dorvane::Testing::StandInPlayer;

class MissionFixture : public ::testing::Test {
protected:
    // The kit's services and the weapons before any scene, as the game module and the boot load them:
    // the mission's own player finds its controller and its loadout through them.
    MissionFixture() {
        Dorvane::RegisterGameTypes();
        Tessaly::Brackwell::Bootstraper::Initialize(h.GetWorld());
        // The weapons the player's loadout is drawn from register themselves as they load.
        h.Assets().Get<Dorvane::Data::WeaponInventory>("WeaponInventory");
    }

    // The stand-in takes the scene's own player's place before anything starts, so the mission's
    // listeners (analytics, objectives, enemies) find it.
    engine::Scene& Load(const std::string& scene = "Mission_01") {
        engine::Scene& loaded = h.LoadScene(scene);
        SpawnPlayer();
        return loaded;
    }

    // The scene with its own player, for runs the bot plays.
    // The level list is up first: the player's loadout is the current level's weapon classes.
    engine::Scene& LoadWithItsPlayer(const std::string& scene = "Mission_01") {
        h.Assets().Get<Dorvane::LevelManager>("LevelManager");
        return h.LoadScene(scene);
    }

    LevelController& Controller() { return *LevelController::Instance(); }

    Room& RoomNamed(const std::string& name) {
        for (Room* room : h.GetWorld().FindObjectsOfType<Room>())
            if (room->GetObject().Name() == name) return *room;
        ADD_FAILURE() << "no room " << name;
        return *h.GetWorld().FindObjectOfType<Room>();
    }

    StandInPlayer& SpawnPlayer() {
        if (!player) player = &StandInPlayer::Spawn(h.GetWorld(), nullptr, {0.0f, 0.0f, 0.0f});
        return *player;
    }

    bool StartMission() { return h.RunUntil([&] { return Controller().IsMissionStarted(); }, 120); }

    // Walks the player into the room's entry trigger and waits until the room is reached.
    bool EnterRoom(Room& room) {
        SpawnPlayer().GetTransform().SetPosition(room.m_TriggerEventLauncher->GetTransform().Position());
        return h.RunUntil([&] { return room.IsActive(); }, 30);
    }

    static void Kill(MissionCharacter& character, DamageType type = DamageType::Bullet) {
        auto& body = dynamic_cast<Dorvane::Characters::Character&>(character);
        body.GetHealth()->DealDamage(body.GetHealth()->CurrentHealth(), type);
    }

    void KillBandits(Room& room) {
        for (MissionCharacter* bandit : room.GetAllEnemies()) Kill(*bandit);
    }

    double GameTime() { return h.GetTime().TimeSinceStart(); }

    engine::testing::Harness h;
    StandInPlayer* player = nullptr;
};

}  // namespace mission_test
