/*
 * Drives the character controller from the player's input: Update refreshes the weapon and ground
 * state, then MoveCharacter blends or integrates a velocity kept between frames and moves the
 * controller by it. Jump and the collision callback change that same velocity from outside Update.
 * Crouching resizes the capsule at once, while standing up runs as a routine that waits for
 * headroom. Start has to find the controller first, since Update does nothing without it.
 */
#include "game/player/kit/Movement.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformTweens.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/Log.h"
#include "game/player/kit/PlayerCharacterLookup.h"
#include "game/player/kit/WeaponBehaviour.h"

#include <array>
#include <cmath>

namespace Tessaly::Brackwell {

void Movement::Reflect(engine::TypeBuilder<Movement>& t) {
    t.Field("acceleration", &Movement::acceleration)
        .Field("accelerationInAir", &Movement::accelerationInAir)
        .Field("deceleration", &Movement::deceleration)
        .Field("speedWalking", &Movement::speedWalking)
        .Field("speedAiming", &Movement::speedAiming)
        .Field("speedCrouching", &Movement::speedCrouching)
        .Field("speedRunning", &Movement::speedRunning)
        .Field("walkingMultiplierForward", &Movement::walkingMultiplierForward)
        .Field("walkingMultiplierSideways", &Movement::walkingMultiplierSideways)
        .Field("walkingMultiplierBackwards", &Movement::walkingMultiplierBackwards)
        .Field("airControl", &Movement::airControl)
        .Field("gravity", &Movement::gravity)
        .Field("jumpGravity", &Movement::jumpGravity)
        .Field("jumpForce", &Movement::jumpForce)
        .Field("stickToGroundForce", &Movement::stickToGroundForce)
        .Field("canCrouch", &Movement::canCrouch)
        .Field("canCrouchWhileFalling", &Movement::canCrouchWhileFalling)
        .Field("canJumpWhileCrouching", &Movement::canJumpWhileCrouching)
        .Field("crouchHeight", &Movement::crouchHeight)
        .Field("crouchOverlapsMask", &Movement::crouchOverlapsMask)
        .Field("rigidbodyPushForce", &Movement::rigidbodyPushForce)
        .Field("DisableStickToGroundForce", &Movement::DisableStickToGroundForce);
}

float Movement::Now() const { return static_cast<float>(GetWorld().GetTime().TimeSinceStart()); }

void Movement::Awake() {
    // Keeps the authored walking speed and acceleration as they were at Awake, apart from the live
    // fields.
    _startSpeed = speedWalking;
    _startAcceleration = acceleration;
    playerCharacter = GameModePlayerCharacter();
}

void Movement::Start() {
    controller = GetComponent<engine::CharacterController>();
    if (controller) {
        // Read before any crouch shrinks the capsule, because Crouch restores this height and
        // CanCrouch tests for room at it.
        standingHeight = controller->Height();
        Listen(controller->OnControllerColliderHit, [this](const engine::ControllerColliderHit& hit) { OnControllerColliderHit(hit); });
    }
}

// Asks the controller for its current state; the flag from the last Update is the fallback without
// one.
bool Movement::IsGrounded() const { return controller ? controller->IsGrounded() : isGrounded; }

engine::Vec3 Movement::GetVelocity() const { return controller ? controller->Velocity() : engine::Vec3(0.0f); }

void Movement::Update() {
    if (!controller || !playerCharacter) {
        Log::ReferenceError(this);
        return;
    }
    InventoryBehaviour* inventory = playerCharacter->GetInventory();
    equippedWeapon = inventory ? inventory->GetEquippedWeapon() : nullptr;

    isGrounded = controller->IsGrounded();
    // Landing is the change from airborne to grounded. A jump started on the ground keeps its flag
    // through the frames before the controller leaves it, since wasGrounded is still true then.
    if (isGrounded && !wasGrounded) {
        jumping = false;
        lastJumpTime = 0.0f;
    } else if (!isGrounded && wasGrounded) {
        // Stamps the moment of leaving the ground, whether by a jump or by walking off an edge.
        lastJumpTime = Now();
    }
    MoveCharacter();
    // Stored after MoveCharacter, which uses the old value to recognise the first airborne frame.
    wasGrounded = isGrounded;
}

void Movement::MoveCharacter() {
    const float dt = GetWorld().GetTime().DeltaTime();
    engine::Vec2 input = playerCharacter->GetInputMovement();
    // Keeps diagonals from being faster: (1,1) has length 1.41 and becomes about (0.71,0.71).
    // Shorter input is left alone, so a half-tilted stick still walks slowly.
    if (glm::length(input) > 1.0f) input = glm::normalize(input);

    engine::Vec2 scaled;
    // The order sets the priority: running beats crouching, which beats aiming. The directional
    // multipliers apply to plain walking alone.
    if (playerCharacter->IsRunning()) {
        scaled = input * speedRunning;
    } else if (crouching) {
        scaled = input * speedCrouching;
    } else if (playerCharacter->IsAiming()) {
        scaled = input * speedAiming;
    } else {
        scaled.x = input.x * speedWalking * walkingMultiplierSideways;
        scaled.y = input.y * speedWalking * (input.y > 0.0f ? walkingMultiplierForward : walkingMultiplierBackwards);
    }
    // Input y becomes local forward (z), and the result is turned into world space by the
    // character's orientation.
    engine::Vec3 desired = GetTransform().TransformDirection(engine::Vec3(scaled.x, 0.0f, scaled.y));
    if (equippedWeapon) desired *= equippedWeapon->GetMultiplierMovementSpeed();

    if (isGrounded) {
        // A jump that has not yet left the ground skips the blend, so it takes its horizontal
        // speed along unchanged.
        if (!jumping) {
            const bool hasInput = glm::dot(desired, desired) > 0.0f;
            // The share of the remaining gap closed this frame: a rate of 9 at 0.02 s closes 0.18
            // of it. The clamp stops a long frame, such as 0.2 s giving 1.8, from overshooting the
            // wanted speed.
            const float t = engine::math::Clamp01(dt * (hasInput ? acceleration : deceleration));
            velocity.x = engine::math::Lerp(velocity.x, desired.x, t);
            velocity.z = engine::math::Lerp(velocity.z, desired.z, t);
        }
    } else {
        // Grounded frames do not reset velocity.y, so it may still hold the speed of the last
        // fall. Clearing it here lets a walk off an edge start falling from rest; a jump keeps its
        // upward speed.
        if (wasGrounded && !jumping) velocity.y = 0.0f;
        velocity += desired * accelerationInAir * airControl * dt;
        // Rising and falling use separate gravities, so the way up can be shaped without changing
        // the way down.
        velocity.y -= (velocity.y >= 0.0f ? jumpGravity : gravity) * dt;
    }

    engine::Vec3 move = velocity * dt;
    if (DisableStickToGroundForce) move.y = 0.0f;
    else if (controller->IsGrounded() && !jumping) move.y = -stickToGroundForce;

    // Steps shorter than about 0.00001 are dropped, and a controller switched off by AnimateMove
    // is left to the tween.
    if (controller->Enabled() && glm::dot(move, move) >= 1e-10f) controller->Move(move);
}

void Movement::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    // Rising into something ends the rise.
    if (hit.moveDirection.y > 0.0f && velocity.y > 0.0f) velocity.y = 0.0f;
    // Kinematic bodies do not respond to forces, so they are left out. The push follows the move
    // direction with some upward lift and grows with the character's speed.
    if (hit.rigidbody && !hit.rigidbody->IsKinematic()) {
        const engine::Vec3 force = (hit.moveDirection + engine::math::Up * 0.35f) * glm::length(velocity) * rigidbodyPushForce;
        hit.rigidbody->AddForceAtPosition(force, hit.point);
    }
}

void Movement::Jump() {
    if (crouching && !canJumpWhileCrouching) return;
    if (!isGrounded) return;
    jumping = true;
    // The launch speed for a rise of jumpForce units under jumpGravity: with 2 and 9 it is the
    // square root of 36, so 6, and 6 * 6 / (2 * 9) gives back a height of 2.
    velocity.y = std::sqrt(2.0f * jumpForce * jumpGravity);
    lastJumpTime = Now();
}

// Answers for both directions: true asks whether the character may crouch, false whether it may
// stand up. The canCrouch and airborne rules apply to both, while the overlap test is for standing
// up alone.
bool Movement::CanCrouch(bool newCrouching) const {
    if (!canCrouch) return false;
    if (!isGrounded && !canCrouchWhileFalling) return false;
    if (newCrouching) return true;
    if (!controller) return false;
    auto* physics = engine::PhysicsWorld::Of(GetWorld());
    // Without a physics world there is nothing to collide with, so standing up is allowed.
    if (!physics) return true;
    // The sphere sits at the top of the standing capsule: at height 1.8 and radius 0.3 it covers
    // 1.5 to 2.1 above the transform, so some clearance over the head is needed too.
    const engine::Vec3 center = GetTransform().Position() + engine::math::Up * standingHeight;
    std::array<engine::Collider*, 8> touching{};
    const std::size_t count = physics->OverlapSphere(center, controller->Radius(), crouchOverlapsMask, touching.data(),
                                                     touching.size(), engine::QueryTriggers::Ignore);
    // The controller's own capsule never blocks it.
    for (std::size_t i = 0; i < count; ++i)
        if (touching[i] != controller.Get()) return false;
    return true;
}

void Movement::Crouch(bool newCrouching) {
    // A newer request to stay down wins over a stand-up still waiting for room.
    if (newCrouching) StopRoutine(standUpRoutine);
    crouching = newCrouching;
    if (!controller) return;
    const float height = crouching ? crouchHeight : standingHeight;
    controller->SetHeight(height);
    // Centring at half the height keeps the bottom of the capsule at the transform: a height of 1
    // spans 0 to 1, so crouching lowers the head and leaves the feet in place.
    controller->SetCenter(engine::math::Up * (height * 0.5f));
}

// Crouching happens now or is refused, whereas a request to stand is remembered and carried out
// when there is room.
void Movement::TryCrouch(bool value) {
    if (value) {
        if (CanCrouch(true)) Crouch(true);
        return;
    }
    // One waiting stand-up is enough: polling callers would otherwise pile up routines under a ceiling.
    if (standUpRoutine) return;
    standUpRoutine = StartRoutine(WaitThenStandUp());
}

engine::Routine Movement::WaitThenStandUp() {
    co_await engine::Until([this] { return CanCrouch(false); });
    // Clears the handle so that TryCrouch can start a new wait after the next crouch; a stale one
    // would make it return early.
    standUpRoutine = {};
    Crouch(false);
}

void Movement::AnimateMove(const engine::Vec3& position, float duration) {
    // While disabled, the controller gets no Move from MoveCharacter, so input and gravity do not
    // fight the tween over the position.
    if (controller) controller->SetEnabled(false);
    // The callback holds its own reference instead of this, and checks it, because the tween may
    // finish after the controller is gone.
    engine::Ref<engine::CharacterController> moved = controller;
    engine::DOMove(GetTransform(), position, duration).OnComplete([moved] {
        if (moved) moved->SetEnabled(true);
    });
}

}  // namespace Tessaly::Brackwell
