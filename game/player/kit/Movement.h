#pragma once
// The first-person rig's movement on its character controller: the character's move input becomes
// velocity with acceleration, air control, rise and fall gravity and jumps; crouching changes the
// controller's height, and standing up waits until the space above is free.
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/MovementBehaviour.h"
#include "game/player/kit/WeaponBehaviour.h"
#include "engine/core/RefCodec.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsEvents.h"
#include "game/player/kit/MovementBehaviour.h"

#include <cstdint>

namespace engine {
class CharacterController;
}

namespace Tessaly::Brackwell {

class CharacterBehaviour;
class WeaponBehaviour;

class Movement final : public MovementBehaviour {
    DORVANE_OBJECT(Movement, MovementBehaviour)

public:
    float acceleration = 9.0f;
    float accelerationInAir = 3.0f;
    float deceleration = 11.0f;
    float speedWalking = 4.0f;
    float speedAiming = 3.2f;
    float speedCrouching = 3.5f;
    float speedRunning = 6.8f;
    float walkingMultiplierForward = 1.0f;
    float walkingMultiplierSideways = 1.0f;
    float walkingMultiplierBackwards = 1.0f;
    float airControl = 0.8f;
    float gravity = 1.1f;
    float jumpGravity = 1.0f;
    float jumpForce = 100.0f;
    float stickToGroundForce = 0.03f;
    bool canCrouch = true;
    bool canCrouchWhileFalling = false;
    bool canJumpWhileCrouching = true;
    float crouchHeight = 1.0f;
    std::uint32_t crouchOverlapsMask = 0;
    float rigidbodyPushForce = 1.0f;
    bool DisableStickToGroundForce = false;

    static void Reflect(engine::TypeBuilder<Movement>& t);

    void Awake() override;
    void Start() override;
    void Update() override;

    float GetLastJumpTime() const override { return lastJumpTime; }
    float GetMultiplierForward() const override { return walkingMultiplierForward; }
    float GetMultiplierSideways() const override { return walkingMultiplierSideways; }
    float GetMultiplierBackwards() const override { return walkingMultiplierBackwards; }
    engine::Vec3 GetVelocity() const override;
    // The controller's ground flag as its last move left it; WasGrounded is the flag before this frame's move.
    bool IsGrounded() const override;
    bool WasGrounded() const override { return wasGrounded; }
    bool IsJumping() const override { return jumping; }
    bool CanCrouch(bool newCrouching) const override;
    bool IsCrouching() const override { return crouching; }
    void Jump() override;
    void Crouch(bool newCrouching) override;
    // Crouching happens at once; standing up waits (in one routine at most) until there is room.
    void TryCrouch(bool value) override;
    void TryToggleCrouch() override { TryCrouch(!crouching); }

    // Moves the rig to `position` over `duration` seconds with the controller's collisions off.
    void AnimateMove(const engine::Vec3& position, float duration);

    // The velocity the movement integrates (the controller's own is what it managed to move).
    const engine::Vec3& Velocity() const { return velocity; }
    // Drops that velocity. Off the ground nothing slows it down, so a passenger carried by a vehicle
    // would drift on with what was left of the walk that brought it aboard.
    void StopMoving() { velocity = engine::Vec3(0.0f); }
    bool IsStandUpPending() const { return static_cast<bool>(standUpRoutine); }
    float StandingHeight() const { return standingHeight; }
    engine::CharacterController* Controller() const { return controller.Get(); }
    CharacterBehaviour* PlayerCharacter() const { return playerCharacter.Get(); }

private:
    void MoveCharacter();
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit);
    engine::Routine WaitThenStandUp();
    float Now() const;

    float _startSpeed = 0.0f;
    float _startAcceleration = 0.0f;
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<CharacterBehaviour> playerCharacter;
    engine::Ref<WeaponBehaviour> equippedWeapon;
    float standingHeight = 2.0f;
    engine::Vec3 velocity{0.0f};
    bool isGrounded = false;
    bool wasGrounded = false;
    bool jumping = false;
    bool crouching = false;
    float lastJumpTime = 0.0f;
    engine::RoutineId standUpRoutine;
};

}  // namespace Tessaly::Brackwell
