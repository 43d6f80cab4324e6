#pragma once
// A shipped mission scene with helpers to find its bodies and shoot their parts.
#include "engine/assets/AssetSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "game/player/kit/Bootstraper.h"
#include "game/progression/WeaponInventory.h"
#include "game/characters/Bandit.h"
#include "game/characters/Character.h"
#include "game/characters/DamageReceiver.h"
#include "game/characters/DamageSource.h"
#include "game/characters/Health.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/Objectives.h"

#include <gtest/gtest.h>

#include <string>

namespace damage_test {

using Dorvane::Characters::Character;
using Dorvane::Characters::DamageReceiver;
using Dorvane::Characters::DamageType;
using Dorvane::Characters::FixedDamageProjectile;
using Dorvane::Characters::Health;

class DamageFixture : public ::testing::Test {
protected:
    // The kit's services and the weapons before any scene, as the game module and the boot load them:
    // the mission's own player finds its controller and its loadout through them.
    DamageFixture() {
        Dorvane::RegisterGameTypes();
        Tessaly::Brackwell::Bootstraper::Initialize(h.GetWorld());
        // The weapons the player's loadout is drawn from register themselves as they load.
        h.Assets().Get<Dorvane::Data::WeaponInventory>("WeaponInventory");
    }

    // Level 1 is in the Harbor district: enemy health ×2.
    engine::Scene& Load(const std::string& scene, int level = 1) {
        if (auto* levels = h.Assets().Get<Dorvane::LevelManager>("LevelManager")) levels->SetLevelNumber(level);
        engine::Scene& loaded = h.LoadScene(scene);
        h.Step();
        return loaded;
    }

    Character& Body(const std::string& name) {
        for (Character* c : h.GetWorld().FindObjectsOfType<Character>())
            if (c->GetObject().Name() == name) return *c;
        ADD_FAILURE() << "no character " << name;
        return *h.GetWorld().FindObjectOfType<Character>();
    }

    static DamageReceiver& Part(Character& body, const std::string& name, bool includeInactive = false) {
        for (DamageReceiver* part : body.GetObject().GetComponentsInChildren<DamageReceiver>(includeInactive))
            if (part->GetObject().Name() == name) return *part;
        ADD_FAILURE() << "no part " << name;
        return *body.GetObject().GetComponentInChildren<DamageReceiver>();
    }

    // A bullet from 5 m in front of the body (bodies face -z, towards the player) to the part.
    static void Shoot(DamageReceiver& part, int damage, engine::Vec3 offset = engine::Vec3(0.0f)) {
        const engine::Vec3 at = part.GetTransform().Position() + offset;
        const FixedDamageProjectile bullet(damage, at + engine::Vec3(0.0f, 0.0f, -5.0f), at);
        part.ApplyCollisionWithProjectile(bullet, 1.0f);
    }

    Dorvane::Objectives::ObjectiveManager& Objectives() { return *Dorvane::Objectives::ObjectiveManager::Instance(); }

    engine::testing::Harness h;
};

}  // namespace damage_test
