#pragma once
// A standalone first-person rig for the action controller: the player object with a fake movement, the
// controller and its recoil helper, the inventory under it, the arms with their animator and event relay,
// the world and depth cameras, and the mission's objectives. Weapons come from the shipped templates and
// the arms' controllers from the shipped content; input actions are written by each test.
#include "KitFixture.h"

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/Objectives.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/CharacterAnimationEventHandler.h"
#include "game/player/kit/Inventory.h"
#include "game/player/kit/MovementBehaviour.h"
#include "game/player/kit/RecoilHelper.h"

#include <memory>
#include <vector>

namespace kit_test {

class FakeMovement final : public Tessaly::Brackwell::MovementBehaviour {
    DORVANE_OBJECT(FakeMovement, Tessaly::Brackwell::MovementBehaviour)
public:
    float GetLastJumpTime() const override { return 0.0f; }
    float GetMultiplierForward() const override { return 1.0f; }
    float GetMultiplierSideways() const override { return 1.0f; }
    float GetMultiplierBackwards() const override { return 1.0f; }
    engine::Vec3 GetVelocity() const override { return engine::Vec3(0.0f); }
    bool IsGrounded() const override { return true; }
    bool WasGrounded() const override { return true; }
    bool IsJumping() const override { return false; }
    bool CanCrouch(bool) const override { return true; }
    bool IsCrouching() const override { return crouching; }
    void Jump() override { ++jumps; }
    void Crouch(bool value) override { crouching = value; }
    void TryCrouch(bool value) override { crouching = value; }
    void TryToggleCrouch() override { crouching = !crouching; }
    bool crouching = false;
    int jumps = 0;
};

class ActionFixture : public KitFixture {
protected:
    using WeaponClass = Dorvane::Data::WeaponClass;

    ActionFixture() {
        levels = h->Assets().Get<Dorvane::LevelManager>("LevelManager");
        h->GetWorld().CreateObject("Objectives").AddComponent<Dorvane::Objectives::ObjectiveManager>();
        input = engine::InputSystem::Of(h->GetWorld());
        keys = std::make_shared<engine::ScriptedInputSource>();
        input->AddSource(keys);
    }

    Dorvane::LevelData& CurrentLevel() {
        return levels->LevelCollection->Levels[static_cast<std::size_t>(levels->CurrentLevelIndex())];
    }
    Dorvane::Data::WeaponData* Equipped(WeaponClass weaponClass) {
        return Dorvane::Data::WeaponInventory::Instance->GetEquippedWeaponOfType(weaponClass);
    }

    // Builds the rig for a level with these classes; with several classes every class's equipped weapon
    // is in the loadout. Runs until the controller has set its weapon up.
    Tessaly::Brackwell::Character& Spawn(std::vector<WeaponClass> classes, bool setUp = true) {
        CurrentLevel().WeaponClasses = classes;
        engine::World& world = h->GetWorld();
        player = &world.CreateObject("Player");
        player->SetActive(false);
        movement = player->AddComponent<FakeMovement>();
        recoil = player->AddComponent<Tessaly::Brackwell::RecoilHelper>();
        engine::SceneObject& holder = world.CreateObject("WeaponHolder", player);
        inventory = holder.AddComponent<Tessaly::Brackwell::Inventory>();
        inventory->m_LoadSingle = classes.size() <= 1;
        engine::SceneObject& arms = world.CreateObject("Arms", player);
        animator = arms.AddComponent<engine::Animator>();
        animator->SetController(h->Assets().Get<engine::AnimatorController>("KitArms"));
        arms.AddComponent<Tessaly::Brackwell::CharacterAnimationEventHandler>();
        engine::SceneObject& eye = world.CreateObject("WorldCamera", player);
        worldCamera = eye.AddComponent<engine::VirtualCamera>();
        engine::SceneObject& depth = world.CreateObject("DepthCamera", player);
        depthCamera = depth.AddComponent<engine::Camera>();
        character = player->AddComponent<Tessaly::Brackwell::Character>();
        character->inventory = inventory;
        character->characterAnimator = animator;
        character->vCameraWorld = worldCamera;
        character->cameraDepth = depthCamera;
        character->recoilHelper = recoil;
        character->startingWeapon = classes.empty() ? nullptr : Equipped(classes.front());
        player->SetActive(true);
        if (setUp) {
            EXPECT_TRUE(h->RunUntil([&] { return character->EquippedWeapon() != nullptr; }, 30)) << "no weapon was set up";
        }
        return *character;
    }

    Tessaly::Brackwell::Weapon& Gun() { return *dynamic_cast<Tessaly::Brackwell::Weapon*>(character->EquippedWeapon()); }

    // Player actions bound to keys (fire on F, holster on H, ...); the scripted keyboard presses them.
    void BindKeys() {
        map = std::make_unique<engine::InputActionMap>("Player");
        struct Key {
            const char* action;
            const char* path;
        };
        for (const Key& key : {Key{"Fire", "<Keyboard>/f"}, Key{"Holster", "<Keyboard>/h"}, Key{"Inspect", "<Keyboard>/i"},
                               Key{"Grenade", "<Keyboard>/g"}, Key{"Melee", "<Keyboard>/v"}, Key{"Run", "<Keyboard>/r"},
                               Key{"Jump", "<Keyboard>/j"}, Key{"Lock Cursor", "<Keyboard>/l"}, Key{"Tutorial", "<Keyboard>/t"}})
            map->AddAction(key.action).AddBinding(key.path);
        map->Enable(*input);
        character->BindActions(*map);
    }
    std::int64_t Frame() { return h->GetTime().FrameCount(); }
    // Holds a key from the next frame for `frames` frames.
    void Press(engine::Key key, std::int64_t frames = 1) { keys->KeyPress(Frame() + 1, key, frames); }
    void Down(engine::Key key) { keys->KeyDown(Frame() + 1, key); }
    void Up(engine::Key key) { keys->KeyUp(Frame() + 1, key); }

    // Runs frames until the flag clears; false when it never does.
    bool RunUntilClear(const std::function<bool()>& flag, int maxFrames = 600) {
        return h->RunUntil([&] { return !flag(); }, maxFrames);
    }
    Dorvane::Objectives::Objective::AccuracyObjective& Accuracy() {
        return *Dorvane::Objectives::ObjectiveManager::Instance()->AccuracyObjective();
    }
    float Now() { return static_cast<float>(h->GetTime().TimeSinceStart()); }

    Dorvane::LevelManager* levels = nullptr;
    engine::InputSystem* input = nullptr;
    std::shared_ptr<engine::ScriptedInputSource> keys;
    std::unique_ptr<engine::InputActionMap> map;
    engine::SceneObject* player = nullptr;
    FakeMovement* movement = nullptr;
    Tessaly::Brackwell::RecoilHelper* recoil = nullptr;
    Tessaly::Brackwell::Inventory* inventory = nullptr;
    engine::Animator* animator = nullptr;
    engine::VirtualCamera* worldCamera = nullptr;
    engine::Camera* depthCamera = nullptr;
    Tessaly::Brackwell::Character* character = nullptr;
};

}  // namespace kit_test
