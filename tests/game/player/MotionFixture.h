/*
 * Builds a small world in which the motion components can run without the full player: a floor, an
 * object with a fake character, a fake inventory and the arms' animator, plus a rig and a weapon
 * on request. Tests write the fake character's public fields and step the clock, and the
 * components under test read those values back through CharacterBehaviour. Rig has to come before
 * Settle, which waits on the movement that Rig creates. The stored pointers do not own anything:
 * the objects belong to the harness world and end with it.
 */
#pragma once
// A first-person rig for the movement, look and view-motion tests: a fake action controller and
// inventory (the character is read only through CharacterBehaviour), a character controller on a floor,
// the arms' animator and a real weapon, on the stepped test clock.
#include "FakePlayerCover.h"
#include "KitFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/characters/PlayerTarget.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/Movement.h"
#include "game/player/kit/WeaponBehaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace kit_test {

// The action controller as far as the motions read it: inputs and state flags the test sets.
class FakeCharacter final : public Tessaly::Brackwell::CharacterBehaviour {
    DORVANE_OBJECT(FakeCharacter, Tessaly::Brackwell::CharacterBehaviour)

public:
    // No movement and no look input until a test sets them, so a rig that is left alone stands
    // still.
    engine::Vec2 move{0.0f}, look{0.0f};
    // All flags start false, which describes a character standing idle with the weapon drawn.
    bool running = false, aiming = false, crouching = false, holstered = false, inspecting = false;
    // The cursor starts locked because the crouch toggle, the lean and the lowering toggle are
    // refused without it. Tests clear the flag to check that refusal.
    bool holdingFire = false, cursorLocked = true, lowered = false;
    // Null until the fixture links the fake inventory in its constructor.
    Tessaly::Brackwell::InventoryBehaviour* inventory = nullptr;
    engine::VirtualCamera* worldCamera = nullptr;

    int GetShotsFired() const override { return 0; }
    // Returns the field as set by the test. It does not follow a LowerWeapon component on the same
    // object, which has to be asked itself.
    bool IsLowered() const override { return lowered; }
    engine::VirtualCamera* GetVCameraWorld() const override { return worldCamera; }
    engine::Camera* GetCameraDepth() const override { return nullptr; }
    Tessaly::Brackwell::InventoryBehaviour* GetInventory() const override { return inventory; }
    int GetGrenadesCurrent() const override { return 0; }
    int GetGrenadesTotal() const override { return 0; }
    bool IsRunning() const override { return running; }
    bool IsHolstered() const override { return holstered; }
    bool IsCrouching() const override { return crouching; }
    bool IsReloading() const override { return false; }
    bool IsThrowingGrenade() const override { return false; }
    bool IsMeleeing() const override { return false; }
    bool IsAiming() const override { return aiming; }
    bool IsCursorLocked() const override { return cursorLocked; }
    bool IsTutorialTextVisible() const override { return false; }
    engine::Vec2 GetInputMovement() const override { return move; }
    engine::Vec2 GetInputLook() const override { return look; }
    // Both clip getters return a reference to the same empty list, so no sound names come from
    // this character.
    const std::vector<std::string>& GetAudioClipsGrenadeThrow() const override { return clips; }
    const std::vector<std::string>& GetAudioClipsMelee() const override { return clips; }
    bool IsInspecting() const override { return inspecting; }
    bool IsHoldingButtonFire() const override { return holdingFire; }
    // This and the overrides below do nothing, so events from the arms' animation change no state
    // in a motion test.
    void EjectCasing() override {}
    void FillAmmunition(int) override {}
    void Grenade() override {}
    void SetActiveMagazine(int) override {}
    void AnimationEndedBolt() override {}
    void AnimationEndedReload() override {}
    void AnimationEndedGrenadeThrow() override {}
    void AnimationEndedMelee() override {}
    void AnimationEndedInspect() override {}
    void AnimationEndedHolster() override {}
    void SetSlideBack(int) override {}
    void SetActiveKnife(int) override {}

private:
    // A member because the getters return references: a list local to the getter would be gone
    // when the caller reads it.
    std::vector<std::string> clips;
};

// Models an inventory with a single slot. The test assigns the weapon, and every index question is
// answered as if slot 0 were the only one.
class FakeInventory final : public Tessaly::Brackwell::InventoryBehaviour {
    DORVANE_OBJECT(FakeInventory, Tessaly::Brackwell::InventoryBehaviour)

public:
    Tessaly::Brackwell::WeaponBehaviour* equipped = nullptr;

    int GetLastIndex() const override { return 0; }
    int GetNextIndex() const override { return 0; }
    // The data is taken from the weapon itself, so the two cannot disagree, and an empty hand
    // gives null.
    Dorvane::Data::WeaponData* GetEquipped() const override { return equipped ? equipped->WeaponData() : nullptr; }
    // -1 means nothing is equipped, to keep that apart from the valid slot 0.
    int GetEquippedIndex() const override { return equipped ? 0 : -1; }
    void Init(Dorvane::Data::WeaponData*) override {}
    // The index is ignored and nothing changes hands. A test switches weapons by assigning the
    // field.
    Dorvane::Data::WeaponData* Equip(int) override { return GetEquipped(); }
    int GetIndexOf(const Dorvane::Data::WeaponData*) const override { return 0; }
    Tessaly::Brackwell::WeaponBehaviour* GetEquippedWeapon() const override { return equipped; }
};

class MotionFixture : public KitFixture {
protected:
    MotionFixture() {
        physics = engine::PhysicsWorld::Of(h->GetWorld());
        // The box is centred half a unit below zero and is one unit high, so its top lies exactly
        // at y = 0.
        Box("Floor", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f});
        characterObject = &h->GetWorld().CreateObject("Character");
        character = characterObject->AddComponent<FakeCharacter>();
        inventory = characterObject->AddComponent<FakeInventory>();
        character->inventory = inventory;
        animator = characterObject->AddComponent<engine::Animator>();
        animator->SetController(h->Assets().Get<engine::AnimatorController>("KitArms"));
    }

    // The center is the object's position and the size is the full extent, not half of it. The
    // default layer 0 is the one the crouch and wall masks in the tests look at.
    engine::SceneObject& Box(const std::string& name, const engine::Vec3& center, const engine::Vec3& size, int layer = 0) {
        engine::SceneObject& box = h->GetWorld().CreateObject(name);
        box.SetLayer(layer);
        box.GetTransform().SetPosition(center);
        box.AddComponent<engine::BoxCollider>()->SetSize(size);
        return box;
    }

    // The rig: a standing character controller (feet at the object's position) with the movement.
    Tessaly::Brackwell::Movement& Rig(const engine::Vec3& at = {0.0f, 0.05f, 0.0f}) {
        // A second call makes another rig and moves the stored pointers to it. The first rig stays
        // in the world, and references to its movement remain usable.
        rig = &h->GetWorld().CreateObject("Rig");
        rig->GetTransform().SetPosition(at);
        controller = rig->AddComponent<engine::CharacterController>();
        // The capsule is 2 high, so a centre 1 above the object puts its feet at the object's
        // position. The start height of 0.05 lets it drop onto the floor.
        controller->SetCenter({0.0f, 1.0f, 0.0f});
        movement = rig->AddComponent<Tessaly::Brackwell::Movement>();
        return *movement;
    }
    // Steps until the rig stands on the floor.
    void Settle() {
        // Two grounded frames in a row are required, so that the landing frame itself is over. A
        // failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(h->RunUntil([&] { return movement->IsGrounded() && movement->WasGrounded(); }, 120));
        h->Step(2);
    }

    // A real weapon, equipped.
    Tessaly::Brackwell::Weapon& Equip(const std::string& id = "Rifle_Halberd") {
        // Spawning steps one frame, so a rig that already exists moves on by one frame as well.
        Tessaly::Brackwell::Weapon& weapon = SpawnWeapon(id);
        inventory->equipped = &weapon;
        return weapon;
    }

    // The length of one stepped frame, as a float to match the velocities it is multiplied with.
    float Dt() const { return static_cast<float>(h->FrameSeconds()); }
    // Leaves out the vertical part, so falling or being held to the ground does not distort a
    // walking speed.
    static float Horizontal(const engine::Vec3& v) { return glm::length(engine::Vec2(v.x, v.z)); }

    engine::PhysicsWorld* physics = nullptr;
    engine::SceneObject* characterObject = nullptr;
    FakeCharacter* character = nullptr;
    FakeInventory* inventory = nullptr;
    engine::Animator* animator = nullptr;
    // The rig, controller and movement pointers stay null until Rig has run.
    engine::SceneObject* rig = nullptr;
    engine::CharacterController* controller = nullptr;
    Tessaly::Brackwell::Movement* movement = nullptr;
};

}  // namespace kit_test
