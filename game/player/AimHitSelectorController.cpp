/*
 * Works out, once per frame, which object the equipped weapon would strike, and publishes itself
 * as the current selector so that other code can read the result without knowing this class. Awake
 * registers the instance, Start makes a first attempt to find the camera, inventory and movement
 * parts, and each Update runs one selection. The result persists between frames: a selection that
 * returns early leaves the previous hit object in place.
 */
#include "game/player/AimHitSelectorController.h"

#include "engine/base/StaticReset.h"
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/player/Player.h"
#include "game/player/RayCastHelper.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/MovementBehaviour.h"
#include "game/player/kit/WeaponBehaviour.h"

namespace Dorvane::Utilities {

AimHitSelectorController* AimHitSelectorController::Instance = nullptr;

namespace {
const engine::StaticResetRegistration kReset{"Dorvane.Utilities.AimHitSelectorController",
                                             [] { AimHitSelectorController::Instance = nullptr; }};

// Coincident points have no direction, so a gap of 1e-6 or less gives the zero vector instead of a
// division by almost zero.
engine::Vec3 DirectionOrZero(const engine::Vec3& from, const engine::Vec3& to) {
    const engine::Vec3 d = to - from;
    const float length = glm::length(d);
    return length > 1e-6f ? d / length : engine::Vec3(0.0f);
}
}  // namespace

void AimHitSelectorController::Reflect(engine::TypeBuilder<AimHitSelectorController>& t) {
    t.Field("m_MaxDistance", &AimHitSelectorController::m_MaxDistance).Field("m_LayerMask", &AimHitSelectorController::m_LayerMask);
}

void AimHitSelectorController::Awake() {
    Instance = this;
    IAimHitSelector::SetCurrent(this);
}

void AimHitSelectorController::Start() { FindParts(); }

void AimHitSelectorController::OnDestroy() {
    // Each pointer is cleared only if it still refers to this object, so destroying an old
    // controller does not unregister one that woke later.
    if (Instance == this) Instance = nullptr;
    if (IAimHitSelector::Current() == this) IAimHitSelector::SetCurrent(nullptr);
}

void AimHitSelectorController::FindParts() {
    if (!_camera)
        if (auto* main = Controllers::CameraController::Instance()) _camera.Reset(main->GetCamera());
    if (!_playerInventory) _playerInventory.Reset(GetWorld().FindObjectOfType<Tessaly::Brackwell::InventoryBehaviour>(true));
    if (!_movementBehaviour) _movementBehaviour.Reset(GetWorld().FindObjectOfType<Tessaly::Brackwell::MovementBehaviour>(true));
}

void AimHitSelectorController::Update() { Select(); }

void AimHitSelectorController::Select() {
    if (!_camera || !_playerInventory || !_movementBehaviour) FindParts();
    Tessaly::Brackwell::MovementBehaviour* movement = _movementBehaviour.Get();
    // A missing movement part counts as steady, so selection still goes ahead without it.
    if (movement && glm::length(movement->GetVelocity()) > kSteadySpeed) return;
    Tessaly::Brackwell::InventoryBehaviour* inventory = _playerInventory.Get();
    Tessaly::Brackwell::WeaponBehaviour* weapon = inventory ? inventory->GetEquippedWeapon() : nullptr;
    if (!weapon) return;
    engine::Camera* camera = _camera.Get();
    if (!camera) return;

    const engine::Transform& eye = camera->GetTransform();
    engine::RaycastHit hit;
    RayCastHelper ray(eye.Position(), eye.Forward(), m_MaxDistance, m_LayerMask);
    // With no hit, the muzzle still needs a point to aim at, so one 50 units along the view is
    // used.
    const engine::Vec3 aimPoint = ray.RayShoot(hit) ? hit.point : eye.Position() + eye.Forward() * kFreeAimDistance;

    const engine::SceneObject* spawn = weapon->BulletSpawnPosition();
    const engine::Vec3 muzzle = spawn ? spawn->GetTransform().Position() : eye.Position();
    ray.SetFirePointAndDirection(muzzle, DirectionOrZero(muzzle, aimPoint));
    // The hit record still holds the camera ray's data at this point, so a miss must store null
    // and not read the object from it.
    hitObject.Reset(ray.RayShoot(hit) ? hit.object : nullptr);
}

}  // namespace Dorvane::Utilities
