#pragma once
// The kit's shipped first-person rig (FirstPersonRig) as the player, in place of the scene's own player
// (the bot is proven on the bare kit here; the mission runs play the whole player): tagged "Player", with its camera
// look, the player's input listener on the rig's own action map (the look and weapon-change actions the
// rig lacks added to it) and the player's health, placed in a mission scene of the game's content so
// real bandits stand in front of it. A bot plays it through those actions.
#include "../player/ActionFixture.h"

#include "engine/input/PlayerInput.h"
#include "game/bot/PlayerBot.h"
#include "game/characters/Bandit.h"
#include "game/characters/Character.h"
#include "game/characters/Health.h"
#include "game/flow/Room.h"
#include "game/player/PlayerCoverBehaviour.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerInputListener.h"
#include "game/player/kit/CameraLook.h"

#include <vector>

namespace bot_test {

using Dorvane::Bot::PlayerBot;

class BotFixture : public kit_test::ActionFixture {
protected:
    using Listener = Dorvane::Characters::Behaviours::Player::PlayerInputListener;

    // The rig at `position`, facing `yaw` degrees; runs until its weapon is set up.
    engine::SceneObject& SpawnRig(const engine::Vec3& position, float yaw, std::vector<WeaponClass> classes = {WeaponClass::Pistol}) {
        CurrentLevel().WeaponClasses = classes;
        engine::World& world = h->GetWorld();
        // The rig is the player: the scene's own one goes.
        for (engine::SceneObject* other : world.FindAllWithTag("Player")) {
            other->SetActive(false);
            world.Destroy(*other);
        }
        h->Step();  // gone before the kit's services look for the player's controller again
        // Built under a sleeping holder, so the rig wakes once complete.
        engine::SceneObject& holder = world.CreateObject("Rig Holder");
        holder.SetActive(false);
        rig = h->Assets().Instantiate("FirstPersonRig", &holder);
        EXPECT_NE(rig, nullptr);
        rig->SetTag("Player");
        rig->AddComponent<kit_test::FakeMovement>();
        kit = rig->GetComponent<Tessaly::Brackwell::Character>();
        // Every class of the level in the loadout, as a mission with a weapon choice has it.
        rig->GetComponentInChildren<Tessaly::Brackwell::Inventory>(true)->m_LoadSingle = classes.size() <= 1;
        auto* actions = rig->GetComponent<engine::PlayerInput>();
        actions->Actions().AddAction(Listener::kActionLook, engine::InputActionType::Value).AddBinding("<Mouse>/delta");
        actions->Actions().AddAction(Listener::kActionWeaponChange).AddBinding("<Keyboard>/q");
        listener = rig->AddComponent<Listener>();
        look = kit->GetVCameraWorld()->GetObject().AddComponent<Tessaly::Brackwell::CameraLook>();
        rig->AddComponent<Dorvane::Characters::Health>()->SetMaxHealth(100);
        playerHealth = rig->AddComponent<Dorvane::Characters::Behaviours::Player::PlayerHealth>();
        cover = rig->AddComponent<Dorvane::Characters::Behaviours::Player::PlayerCoverBehaviour>();
        rig->SetParent(nullptr, false);
        rig->GetTransform().SetPosition(position);
        rig->GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
        EXPECT_TRUE(h->RunUntil([&] { return kit->EquippedWeapon() != nullptr; }, 60)) << "no weapon was set up";
        return *rig;
    }

    PlayerBot& SpawnBot(std::uint32_t seed) {
        engine::SceneObject& holder = h->GetWorld().CreateObject("Bot");
        holder.SetActive(false);
        bot = holder.AddComponent<PlayerBot>();
        bot->m_Seed = seed;
        holder.SetActive(true);
        return *bot;
    }

    // The living bandits of the loaded scene.
    std::vector<Dorvane::Characters::Character*> Bandits() {
        std::vector<Dorvane::Characters::Character*> out;
        for (auto* bandit : h->GetWorld().FindObjectsOfType<Dorvane::Characters::Bandit>())
            if (auto* body = bandit->GetComponent<Dorvane::Characters::Character>(); body && !body->IsDead) out.push_back(body);
        return out;
    }
    Dorvane::Environment::Room& RoomNamed(const std::string& name) {
        for (auto* room : h->GetWorld().FindObjectsOfType<Dorvane::Environment::Room>())
            if (room->GetObject().Name() == name) return *room;
        ADD_FAILURE() << "no room " << name;
        return *h->GetWorld().FindObjectOfType<Dorvane::Environment::Room>();
    }
    // Every bandit of the scene deaf and blind: none takes cover or moves.
    void StandStill() {
        for (auto* bandit : h->GetWorld().FindObjectsOfType<Dorvane::Characters::Bandit>())
            for (engine::SceneObject* child : bandit->GetObject().Children())
                if (child->Name() == "AlertTriggers") child->SetActive(false);
    }
    float Yaw() const { return rig->GetTransform().EulerAngles().y; }

    engine::SceneObject* rig = nullptr;
    Tessaly::Brackwell::Character* kit = nullptr;
    Listener* listener = nullptr;
    Tessaly::Brackwell::CameraLook* look = nullptr;
    Dorvane::Characters::Behaviours::Player::PlayerHealth* playerHealth = nullptr;
    Dorvane::Characters::Behaviours::Player::PlayerCoverBehaviour* cover = nullptr;
    PlayerBot* bot = nullptr;
};

}  // namespace bot_test
