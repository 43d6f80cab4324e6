/*
 * Assembles chase cars piece by piece so that tests can place them exactly, without loading a
 * scene. The fixture's constructor makes a pickup that stands still, and each car built later
 * takes it as its target. A car is put together while inactive, handed its references and woken
 * last, then returned as a small bundle of pointers into the world. Starting the chase is left to
 * the test.
 */
#pragma once
// Enemy cars built in a bare world: a car with its health, agent, obstacle, riders and part lists, the
// player's car they chase, and buildings beside the road.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "game/characters/AICharacter.h"
#include "game/characters/GunAttackBehaviour.h"
#include "game/characters/Health.h"
#include "game/flow/carchase/EnemyCarController.h"
#include "game/flow/carchase/PlayerCarController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace carchase_test {

using Dorvane::Car_Level::EnemyCarController;
using Dorvane::Car_Level::PlayerCarController;
using Dorvane::Characters::AICharacter;
using Dorvane::Characters::DamageType;
using Dorvane::Characters::Health;

// Shared by the pickup and the enemy cars, and set apart from the default layer the buildings use.
inline constexpr int kCarLayer = 12;

class CarRig : public ::testing::Test {
protected:
    CarRig() {
        Dorvane::RegisterGameTypes();
        playerCar = &h.GetWorld().CreateObject("Player Car");
        // Zero speed keeps the pickup where it was created, so the distances a test chooses still
        // hold after many steps.
        playerCar->AddComponent<PlayerCarController>()->m_Speed = 0.0f;
        playerCar->SetLayer(kCarLayer);
        playerCarCollider = playerCar->AddComponent<engine::BoxCollider>();
    }

    // Pointers only; the world owns the objects. Object() needs the controller to be set, as
    // MakeCar does before returning.
    struct Car {
        EnemyCarController* controller = nullptr;
        std::vector<AICharacter*> riders;
        engine::SceneObject* intact = nullptr;
        engine::SceneObject* wreck = nullptr;
        engine::SceneObject& Object() const { return controller->GetObject(); }
    };

    // A car built inactive so that its creation sees every field, then woken.
    Car MakeCar(const std::string& name, engine::Vec3 at, int riders = 2, bool firstWave = true) {
        engine::SceneObject& root = h.GetWorld().CreateObject(name);
        root.SetActive(false);
        root.SetLayer(kCarLayer);
        root.GetTransform().SetPosition(at);
        root.AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.4f, 4.0f});
        auto* body = root.AddComponent<engine::Rigidbody>();
        root.AddComponent<Health>()->MaxHealth = 100;
        auto* agent = root.AddComponent<engine::NavMeshAgent>();
        agent->SetStoppingDistance(5.0f);
        agent->SetSpeed(16.0f);
        h.GetWorld().CreateObject("Obstacle", &root).AddComponent<engine::NavMeshObstacle>();
        Car car;
        car.intact = &h.GetWorld().CreateObject("Body", &root);
        car.wreck = &h.GetWorld().CreateObject("Wreck", &root);
        // The car begins with its intact body showing and its wreck hidden.
        car.wreck->SetActive(false);
        auto* controller = root.AddComponent<EnemyCarController>();
        for (int i = 0; i < riders; ++i) {
            engine::SceneObject& seat = h.GetWorld().CreateObject(name + " Rider " + std::to_string(i), &root);
            // Rider 0 sits at x = -0.5 and a later one at 0.5, so the default two sit side by
            // side.
            seat.GetTransform().SetLocalPosition({i == 0 ? -0.5f : 0.5f, 0.8f, 0.0f});
            seat.AddComponent<Health>()->MaxHealth = 50;
            auto* rider = seat.AddComponent<AICharacter>();
            auto* gun = seat.AddComponent<Dorvane::Characters::Behaviours::NPC::GunAttackBehaviour>();
            // The gun starts disabled, so a rider does not begin with its attack running.
            gun->SetEnabled(false);
            // The controller's list and the returned list are filled in the same order, so
            // riders[0] is also the first entry of NpcArray.
            controller->NpcArray.emplace_back(rider);
            car.riders.push_back(rider);
        }
        controller->m_Target.Reset(playerCar);
        controller->StartAtRoomStartTrigger = firstWave;
        controller->m_Rigidbody.Reset(body);
        // Every bit but bit 0 is set, so layer 12 is ignored too and cars do not count as
        // buildings.
        controller->m_IgnoreLayers = ~1u;  // buildings stand on the default layer
        controller->m_ActualCar.emplace_back(car.intact);
        controller->m_BrokenCar.emplace_back(car.wreck);
        // Must stay last: a field or rider added after this would be missing when the controller
        // wakes.
        root.SetActive(true);
        car.controller = controller;
        return car;
    }

    // A building face `distance` units to the side (+1 right, -1 left) of `beside`.
    engine::SceneObject& Building(const engine::Vec3& beside, float side, float distance) {
        engine::SceneObject& wall = h.GetWorld().CreateObject("Building");
        // The wall is 2 units thick, so its centre lies 1 unit beyond the face. Beside x = 2 with
        // side 1 and distance 3, the centre is at 6 and the face at 5. At 4 units high and centred
        // on y = 2, it stands on the ground.
        wall.GetTransform().SetPosition({beside.x + side * (distance + 1.0f), 2.0f, beside.z});
        wall.AddComponent<engine::BoxCollider>()->SetSize({2.0f, 4.0f, 30.0f});
        return wall;
    }

    static void Kill(AICharacter& rider) { rider.GetHealth()->DealDamage(10000, DamageType::Bullet); }

    // Declared before the pointers so that the world they lead into is destroyed after them.
    engine::testing::Harness h;
    engine::SceneObject* playerCar = nullptr;
    engine::BoxCollider* playerCarCollider = nullptr;
};

}  // namespace carchase_test
