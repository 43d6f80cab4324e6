#pragma once
// A game engine on the shipped content with the kit's services registered, for weapon and kit tests.
#include "engine/assets/AssetSystem.h"
#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "game/player/kit/Bootstraper.h"
#include "game/player/kit/Weapon.h"
#include "game/player/kit/WeaponAttachmentManager.h"
#include "game/progression/WeaponData.h"
#include "game/progression/WeaponInventory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kit_test {

class KitFixture : public ::testing::Test {
protected:
    KitFixture() {
        Dorvane::RegisterGameTypes();
        engine::ResetAllStatics();
        h = std::make_unique<engine::testing::Harness>();
        Tessaly::Brackwell::Bootstraper::Initialize(h->GetWorld());
        // The inventory registers itself as the shared instance when it loads.
        h->Assets().Get<Dorvane::Data::WeaponInventory>("WeaponInventory");
    }
    ~KitFixture() override {
        h.reset();
        engine::ResetAllStatics();
    }

    Dorvane::Data::WeaponData& Data(const std::string& id) {
        auto* data = h->Assets().Get<Dorvane::Data::WeaponData>(id);
        EXPECT_NE(data, nullptr) << id;
        return *data;
    }
    Dorvane::Data::AttachmentData* Attachment(const std::string& id) {
        return h->Assets().Get<Dorvane::Data::AttachmentData>(id);
    }

    // Creates the weapon's shipped template and runs its first frame (creation and start).
    Tessaly::Brackwell::Weapon& SpawnWeapon(const std::string& dataId) {
        engine::SceneObject* object = h->Assets().Instantiate(Data(dataId).WeaponRef.key);
        EXPECT_NE(object, nullptr);
        h->Step();
        return *object->GetComponent<Tessaly::Brackwell::Weapon>();
    }

    static Tessaly::Brackwell::WeaponAttachmentManager& Manager(Tessaly::Brackwell::Weapon& weapon) {
        return *weapon.GetComponent<Tessaly::Brackwell::WeaponAttachmentManager>();
    }

    // Objects the kit's one-shot sounds created, still in the world.
    int AudioSourceObjects() {
        int count = 0;
        for (engine::Scene* scene : h->GetWorld().Scenes())
            for (engine::SceneObject* root : scene->RootObjects())
                if (root->Name().rfind("Audio Source -> ", 0) == 0 && !root->DestroyRequested()) ++count;
        return count;
    }

    std::unique_ptr<engine::testing::Harness> h;
};

}  // namespace kit_test
