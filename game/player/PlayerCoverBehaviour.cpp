/*
 * Turns arrivals, scoping and room events into a crouch or lean and into permission to fire. Start
 * hooks the lasting events into listeners, while roomListeners holds those that are dropped once
 * they have fired: arrival at a spot and completion of a room. Arrival sets a mode flag, which
 * stays set while the player scopes in and out, until the cover is stopped. Scoping runs that
 * mode's primitive, which passes through SetAsInCover, where the firing delay is handled, before
 * raising OnCoverChanged.
 */
#include "game/player/PlayerCoverBehaviour.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/flow/Room.h"
#include "game/player/MoveToTarget.h"
#include "game/player/PlayerChangeCover.h"
#include "game/player/PlayerCover.h"
#include "game/player/kit/CameraLook.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/LeaningInput.h"
#include "game/player/kit/MovementBehaviour.h"

namespace Dorvane::Characters::Behaviours::Player {

void PlayerCoverBehaviour::Reflect(engine::TypeBuilder<PlayerCoverBehaviour>& t) {
    t.Field("m_DamageableLayers", &PlayerCoverBehaviour::m_DamageableLayers);
}

void PlayerCoverBehaviour::Awake() {
    _assetCharacter.Reset(GetComponent<Tessaly::Brackwell::Character>());
    _movement.Reset(GetComponent<Tessaly::Brackwell::MovementBehaviour>());
    _moveToTarget.Reset(GetComponent<MoveToTarget>());
    _leaningInput.Reset(GetComponentInChildren<Tessaly::Brackwell::LeaningInput>());
    _cameraLook.Reset(GetComponentInChildren<Tessaly::Brackwell::CameraLook>());
    Invokable(kSetAimingCompleted, [this] { SetAimingCompleted(); });
}

void PlayerCoverBehaviour::Start() {
    if (Tessaly::Brackwell::Character* character = _assetCharacter.Get())
        listeners.Listen(character->OnScoping, [this](bool value) { OnScoping(value); });
    for (Environment::Room* room : GetWorld().FindObjectsOfType<Environment::Room>(true)) {
        listeners.Listen(room->OnRoomReached, [this, room] { OnRoomReached(*room); });
        for (PlayerChangeCover* change : room->GetObject().GetComponents<PlayerChangeCover>())
            listeners.Listen(change->OnPlayerChangedCover, [this] { OnCoverBeingChanged(); });
    }
}

void PlayerCoverBehaviour::ListenForArrival() {
    // At most once: a room entered without an assault spot leaves the first listener waiting.
    if (MoveToTarget* walk = _moveToTarget.Get()) roomListeners.Listen(walk->OnTargetReached, [this] { OnMoveTargetReached(); });
}

// ---------------------------------------------------------------- primitives

void PlayerCoverBehaviour::Crouch(bool value) {
    if (_movement) _movement->Crouch(value);
    SetAsInCover(value);
    RaiseCoverChanged();
}

// The value means leaning out, the opposite sense to Crouch: true sets the lean to -1 and leaves
// cover, false returns it to 0 and takes cover. EnableLeanLeft therefore passes false to start
// upright.
void PlayerCoverBehaviour::LeanLeft(bool value) {
    if (_leaningInput) _leaningInput->SetLeanValue(value ? -1.0f : 0.0f);
    SetAsInCover(!value);
    RaiseCoverChanged();
}

void PlayerCoverBehaviour::LeanRight(bool value) {
    if (_leaningInput) _leaningInput->SetLeanValue(value ? 1.0f : 0.0f);
    SetAsInCover(!value);
    RaiseCoverChanged();
}

void PlayerCoverBehaviour::StopLean() {
    SetAsInCover(false);
    _leftLeanEnabled = false;
    _rightLeanEnabled = false;
    if (_leaningInput) _leaningInput->SetLeanValue(0.0f);
    RaiseCoverChanged();
}

void PlayerCoverBehaviour::SetExtendedScopeNeeded(bool value) {
    if (Tessaly::Brackwell::Character* character = _assetCharacter.Get()) character->SetExtendedScopeNeeded(value);
}

void PlayerCoverBehaviour::EnableCrouching() {
    SetAimingCompleted(false);
    // Set before Crouch raises OnCoverChanged, so a listener asking IsCrouchingEnabled already
    // sees the new mode.
    _crouchingEnabled = true;
    Crouch(true);
    SetExtendedScopeNeeded(true);
}

void PlayerCoverBehaviour::EnableLeanLeft() {
    SetAimingCompleted(false);
    _leftLeanEnabled = true;
    LeanLeft(false);
    SetExtendedScopeNeeded(true);
}

void PlayerCoverBehaviour::EnableLeanRight() {
    SetAimingCompleted(false);
    _rightLeanEnabled = true;
    LeanRight(false);
    SetExtendedScopeNeeded(true);
}

void PlayerCoverBehaviour::SetAsInCover(bool value) {
    _isInCover = value;
    // Cancelled in both directions. If the player leaves cover at 0 s and returns at 0.1 s, the
    // grant due at 0.2 s would otherwise mark aiming as completed in cover; leaving twice restarts
    // the delay.
    CancelInvoke(kSetAimingCompleted);
    if (value) SetAimingCompleted(false);
    else Invoke(kSetAimingCompleted, AIMING_DURATION);
}

void PlayerCoverBehaviour::SetAimingCompleted(bool value) {
    // Stored even when the kit is not told below, so AimingCompleted can be true although this
    // call did not make the character ready.
    _aimingCompleted = value;
    Tessaly::Brackwell::Character* character = _assetCharacter.Get();
    if (!character) return;
    // The kit takes readiness as "the scope is up": granted while not scoping (leaving the spot when the
    // room is cleared) it would fire the tap shot of a press that never happened.
    if (value && !character->IsScoping()) return;
    character->SetReadyToFire(value);
}

void PlayerCoverBehaviour::StartLookingCurrentTarget(float duration) {
    if (!_cameraLook || !_assetCharacter) return;
    engine::VirtualCamera* camera = _assetCharacter->GetVCameraWorld();
    if (!camera) return;
    const engine::Transform& eye = camera->GetTransform();
    const engine::Vec3 position = eye.Position();
    const engine::Vec3 forward = eye.Forward();
    // Stays the aim point when neither ray hits or there is no physics world. The rays start ahead
    // of the eye, so the first passes over surfaces nearer than 1.5 units and the second those
    // nearer than 2.
    engine::Vec3 point = position + forward * 50.0f;
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(GetWorld())) {
        // What can be shot first, then anything solid, past the player's own body.
        if (auto hit = physics->RaycastSingle(position + forward * 1.5f, forward, 50.0f, m_DamageableLayers)) point = hit->point;
        else if (auto solid = physics->RaycastSingle(position + forward * 2.0f, forward, 50.0f, engine::kDefaultRaycastLayers))
            point = solid->point;
    }
    _cameraLook->KeepLookingAtAFixedPos(point, duration);
}

// StopLean runs for a crouched player too, so OnCoverChanged is then raised twice, both times with
// false. StopLean also schedules a grant for 0.2 s later, but the direct call after it completes
// aiming without that wait.
void PlayerCoverBehaviour::StopCoverIfApplicable() {
    if (_crouchingEnabled) {
        Crouch(false);
        _crouchingEnabled = false;
    }
    StopLean();
    SetAimingCompleted(true);
    SetExtendedScopeNeeded(false);
}

// ---------------------------------------------------------------- reactions

void PlayerCoverBehaviour::OnRoomReached(Environment::Room& room) {
    ListenForArrival();
    // Once per room: a room reached again must not end its cover twice.
    roomListeners.Listen(room.OnRoomComplete, [this, &room] {
        roomListeners.Stop(room.OnRoomComplete);
        OnRoomComplete();
    });
}

void PlayerCoverBehaviour::OnRoomComplete() { StopCoverIfApplicable(); }

void PlayerCoverBehaviour::OnCoverBeingChanged() {
    StopCoverIfApplicable();
    ListenForArrival();
}

void PlayerCoverBehaviour::OnMoveTargetReached() {
    // Unhooked before the early returns below, so later walks are ignored until a room is reached
    // or a cover change starts.
    if (MoveToTarget* walk = _moveToTarget.Get()) roomListeners.Stop(walk->OnTargetReached);
    // The spot is read on arrival, not when the walk began, so a standing position changed on the
    // way counts.
    Environment::Room* room = Environment::Room::CurrentRoom();
    engine::SceneObject* spot = room ? room->StandingPosition() : nullptr;
    const PlayerCover* cover = spot ? spot->GetComponent<PlayerCover>() : nullptr;
    if (!cover) return;
    switch (cover->Cover()) {
        case PlayerCover::CoverType::LeanRight: EnableLeanRight(); break;
        case PlayerCover::CoverType::LeanLeft: EnableLeanLeft(); break;
        case PlayerCover::CoverType::Crouch: EnableCrouching(); break;
        case PlayerCover::CoverType::None: break;
    }
}

void PlayerCoverBehaviour::OnScoping(bool value) {
    // Inverted because true means hiding for Crouch but leaning out for the leans. At a left
    // corner, scoping sets the lean to -1 and permits firing 0.2 s later; stopping sets it to 0
    // and withdraws permission at once.
    if (_crouchingEnabled) Crouch(!value);
    else if (_leftLeanEnabled) LeanLeft(value);
    else if (_rightLeanEnabled) LeanRight(value);
    else {
        SetAimingCompleted(value);
        return;
    }
    StartLookingCurrentTarget(kCoverLookDuration);
}

}  // namespace Dorvane::Characters::Behaviours::Player
