// The player's view helpers on a bare rig: the aim-hit selection (the muzzle's ray decides, and the last
// result stands while running or unarmed) and the camera shakes (the recoil's mapping, the blast's
// fall-off with distance, the hit's shake).
#include "KitFixture.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraShaker.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/ExplosionBehaviour.h"
#include "game/player/AimHitSelection.h"
#include "game/player/AimHitSelectorController.h"
#include "game/player/CameraShakeController.h"
#include "game/player/Player.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/MovementBehaviour.h"
#include "game/progression/WeaponRecoilData.h"

namespace {

using Dorvane::Utilities::AimHitSelectorController;
using Dorvane::Utilities::CameraShakeController;
using kit_test::KitFixture;

// Only the weapon in hand can change. The equipped weapon data is null even while a weapon is
// held, so the selector has to judge by GetEquippedWeapon.
class HandInventory final : public Tessaly::Brackwell::InventoryBehaviour {
    DORVANE_OBJECT(HandInventory, Tessaly::Brackwell::InventoryBehaviour)
public:
    int GetLastIndex() const override { return 0; }
    int GetNextIndex() const override { return 0; }
    Dorvane::Data::WeaponData* GetEquipped() const override { return nullptr; }
    int GetEquippedIndex() const override { return 0; }
    void Init(Dorvane::Data::WeaponData*) override {}
    Dorvane::Data::WeaponData* Equip(int) override { return nullptr; }
    int GetIndexOf(const Dorvane::Data::WeaponData*) const override { return 0; }
    Tessaly::Brackwell::WeaponBehaviour* GetEquippedWeapon() const override { return inHand; }
    Tessaly::Brackwell::WeaponBehaviour* inHand = nullptr;
};

// Always grounded and never jumping or crouching, so speed is the one thing about the movement
// that can hold the selector back.
class Legs final : public Tessaly::Brackwell::MovementBehaviour {
    DORVANE_OBJECT(Legs, Tessaly::Brackwell::MovementBehaviour)
public:
    float GetLastJumpTime() const override { return 0.0f; }
    float GetMultiplierForward() const override { return 1.0f; }
    float GetMultiplierSideways() const override { return 1.0f; }
    float GetMultiplierBackwards() const override { return 1.0f; }
    engine::Vec3 GetVelocity() const override { return velocity; }
    bool IsGrounded() const override { return true; }
    bool WasGrounded() const override { return true; }
    bool IsJumping() const override { return false; }
    bool CanCrouch(bool) const override { return true; }
    bool IsCrouching() const override { return false; }
    void Jump() override {}
    void Crouch(bool) override {}
    void TryCrouch(bool) override {}
    void TryToggleCrouch() override {}
    engine::Vec3 velocity{0.0f};
};

class AimHit : public KitFixture {
protected:
    // The weapon, camera, inventory and movement are made before the selector that depends on
    // them. The closing step gives it a first selection, which both tests take as their starting
    // point.
    void SetUp() override {
        Tessaly::Brackwell::Weapon& rifle = SpawnWeapon("Rifle_Halberd");
        weapon = &rifle;
        muzzle = rifle.BulletSpawnPosition()->GetTransform().Position();
        // The camera a little above and to the left of the muzzle, both looking down +z.
        engine::SceneObject& eye = h->GetWorld().CreateObject("Main Camera");
        eye.GetTransform().SetPosition(muzzle + engine::Vec3(-0.3f, 0.25f, 0.0f));
        eye.AddComponent<engine::Camera>();
        eye.AddComponent<Dorvane::Controllers::CameraController>();
        engine::SceneObject& player = h->GetWorld().CreateObject("Player");
        inventory = player.AddComponent<HandInventory>();
        inventory->inHand = &rifle;
        legs = player.AddComponent<Legs>();
        selector = h->GetWorld().CreateObject("Aim").AddComponent<AimHitSelectorController>();
        // 12 units straight ahead of the camera. The muzzle sits 0.3 to the right of that axis and
        // 0.25 below it, well inside the target's half-width of 1.
        aim = eye.GetTransform().Position() + engine::Vec3(0.0f, 0.0f, 12.0f);
        target = &Box("Target", aim, {2.0f, 2.0f, 0.5f});
        h->Step();
    }
    // Makes a solid, axis-aligned box centred on the given point. Tests step after adding or
    // changing one, so that the selector looks again.
    engine::SceneObject& Box(const char* name, const engine::Vec3& at, const engine::Vec3& size) {
        engine::SceneObject& box = h->GetWorld().CreateObject(name);
        box.GetTransform().SetPosition(at);
        box.AddComponent<engine::BoxCollider>()->SetSize(size);
        return box;
    }

    Tessaly::Brackwell::Weapon* weapon = nullptr;
    HandInventory* inventory = nullptr;
    Legs* legs = nullptr;
    AimHitSelectorController* selector = nullptr;
    engine::SceneObject* target = nullptr;
    engine::Vec3 muzzle{0.0f}, aim{0.0f};
};

TEST_F(AimHit, TheMuzzlesRayDecidesWhatTheCrosshairSelects) {
    EXPECT_EQ(Dorvane::IAimHitSelector::Current(), selector) << "the crosshair and the outline read it";
    EXPECT_EQ(selector->HitObject(), target);

    // A trigger volume in between is no cover: bullets fly through it.
    engine::SceneObject& entry = Box("Entry", aim - engine::Vec3(0.0f, 0.0f, 6.0f), {4.0f, 4.0f, 0.5f});
    entry.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    h->Step(2);
    EXPECT_EQ(selector->HitObject(), target);

    // Cover close to the muzzle, on its line to the aim point but clear of the camera's line of sight.
    engine::SceneObject& cover = Box("Cover", muzzle + (aim - muzzle) * 0.3f, {0.12f, 0.12f, 0.12f});
    h->Step(2);
    EXPECT_EQ(selector->HitObject(), &cover) << "the camera sees the target, the bullet would hit the cover";

    // The trigger volume is still in place, so the null result also shows that it is not selected
    // when nothing solid lies behind it.
    cover.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    target->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    h->Step(2);
    EXPECT_EQ(selector->HitObject(), nullptr) << "open sky: nothing";
}

// Each row selects the target, takes it away and looks at the answer: null means that the selector
// looked again, the old target means that it kept its last result.
TEST_F(AimHit, RunningOrEmptyHandsKeepTheLastSelection) {
    ASSERT_EQ(selector->HitObject(), target);
    struct Row {
        const char* name;
        engine::Vec3 velocity;
        bool armed, updates;
    };
    // The rows place the speed limit between 0.15 and 0.21. One fast row moves forward and the
    // other sideways, so speed counts in both directions.
    for (const Row& row : {Row{"running", {0.0f, 0.0f, 3.0f}, true, false}, Row{"just above the limit", {0.21f, 0.0f, 0.0f}, true, false},
                           Row{"walking slowly", {0.0f, 0.0f, 0.15f}, true, true}, Row{"no weapon in hand", {0.0f, 0.0f, 0.0f}, false, false},
                           Row{"standing", {0.0f, 0.0f, 0.0f}, true, true}}) {
        // Undoes the row before, which left the target's collider off and perhaps the hands empty.
        // The assertion then makes sure that a null left over from that row cannot pass for a
        // fresh one.
        target->GetComponent<engine::BoxCollider>()->SetEnabled(true);
        legs->velocity = {0.0f, 0.0f, 0.0f};
        inventory->inHand = weapon;
        h->Step(2);
        ASSERT_EQ(selector->HitObject(), target) << row.name;
        // The target goes; what the selector says depends on whether it looks again.
        target->GetComponent<engine::BoxCollider>()->SetEnabled(false);
        legs->velocity = row.velocity;
        inventory->inHand = row.armed ? weapon : nullptr;
        h->Step(2);
        EXPECT_EQ(selector->HitObject() == nullptr, row.updates) << row.name;
    }
}

// The share drops in a straight line from 1 to 0.1 over 30 units and stays there: at 15 units it
// is 1 - 0.9 * 15 / 30 = 0.55.
TEST(CameraShakeFallOff, ABlastShakesLessWithDistanceDownToATenth) {
    struct Row {
        float distance, share;
    };
    for (const Row& row : {Row{0.0f, 1.0f}, Row{15.0f, 0.55f}, Row{30.0f, 0.1f}, Row{45.0f, 0.1f}, Row{300.0f, 0.1f}})
        EXPECT_NEAR(CameraShakeController::FallOff(row.distance), row.share, 1e-5f) << row.distance << " units";
}

class CameraShake : public KitFixture {
protected:
    // The shaker is added before the controller, and one frame passes before Shaker() is read. If
    // it is null, the assertion keeps the test body from running.
    void SetUp() override {
        engine::SceneObject& eye = h->GetWorld().CreateObject("Eye");
        eye.GetTransform().SetPosition({0.0f, 1.6f, 0.0f});
        eye.AddComponent<engine::CameraShaker>();
        shake = eye.AddComponent<CameraShakeController>();
        h->Step();
        shaker = shake->Shaker();
        ASSERT_NE(shaker, nullptr);
    }
    // The newest shake. The list must not be empty, so tests assert the count before they call it.
    const engine::ShakeInstance& Last() const { return *shaker->Shakes().back(); }

    CameraShakeController* shake = nullptr;
    engine::CameraShaker* shaker = nullptr;
};

TEST_F(CameraShake, ARecoilShakesAboutItsDirectionsAndMissingRecoilShakesNothing) {
    EXPECT_EQ(CameraShakeController::Instance, shake);
    // The cast gives the null a type, so that the call means a missing recoil; it must add no
    // shake.
    shake->Shake(static_cast<const Dorvane::Data::WeaponRecoilData*>(nullptr));
    EXPECT_EQ(shaker->ActiveShakeCount(), 0u);

    Dorvane::Data::WeaponRecoilData recoil;
    recoil.Power = 0.7f;
    recoil.Roughness = 4.5f;
    recoil.Direction = {0.25f, 1.0f};
    recoil.FadeOutTime = 0.3f;
    shake->Shake(&recoil);
    ASSERT_EQ(shaker->ActiveShakeCount(), 1u);
    EXPECT_FLOAT_EQ(Last().magnitude, 0.7f);
    EXPECT_FLOAT_EQ(Last().roughness, 4.5f);
    // The recoil's two directions become the x and y of the rotation, and z stays 0, so a shot
    // does not roll the camera.
    EXPECT_EQ(Last().rotationInfluence, engine::Vec3(0.25f, 1.0f, 0.0f));
    EXPECT_EQ(Last().positionInfluence, engine::Vec3(0.0f)) << "a shot only turns the camera";
    // Read before any frame runs, so a shake that faded in would still be below 1 here.
    EXPECT_FLOAT_EQ(Last().NormalizedFadeTime(), 1.0f) << "at full strength at once";
}

TEST_F(CameraShake, ABlastFifteenUnitsAwayShakesAtJustOverHalfItsPower) {
    // Eye and blast share the height 1.6, so the distance is the plain 15 units along z and the
    // magnitude is 10 * 0.55 = 5.5.
    shake->ShakeWithDistanceFallOff({0.0f, 1.6f, 15.0f}, 10.0f, 5.0f, 1.5f, {1.0f, 1.0f, 1.0f});
    ASSERT_EQ(shaker->ActiveShakeCount(), 1u);
    EXPECT_NEAR(Last().magnitude, 5.5f, 1e-4f);
    EXPECT_EQ(Last().positionInfluence, engine::Vec3(0.0f));
    // The mission's blasts come here too, through the explosions' shake sink.
    engine::SceneObject& barrel = h->GetWorld().CreateObject("Barrel");
    barrel.GetTransform().SetPosition({0.0f, 1.6f, 40.0f});
    auto* blast = barrel.AddComponent<Dorvane::ExplosionBehaviour>();
    // Gives the explosion a frame before it goes off. The first shake must outlast this step for
    // the count below to reach two.
    h->Step();
    blast->Explode();
    ASSERT_EQ(shaker->ActiveShakeCount(), 2u);
    // 40 units is past the 30 where the fall-off ends, so the explosion's own power of 15, which
    // the test leaves as it is, comes down to 1.5.
    EXPECT_NEAR(Last().magnitude, 15.0f * 0.1f, 1e-4f) << "a blast 40 units away: a tenth of its power";
}

}  // namespace
