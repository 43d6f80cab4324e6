/*
 * Runs the player's cycle between rooms on top of two switches: input blocked or free, and path
 * run or walk to a spot. GetReadyForAssault leads to StartFreeLook, either through TakePosition
 * and the interrupter or through the look alone. The room's completion then leads through a delay
 * to StartMoving, which blocks input and turns the path run on again. The interrupter holds one
 * callback and two done flags, and the callback fires when both flags are set. The two triggers at
 * the end act on the player's kit components directly.
 */
#include "game/player/PlayerAssaultController.h"

#include "game/player/ThirdPersonBehaviour.h"

#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/flow/Room.h"
#include "game/flow/SlowTimeController.h"
#include "game/player/LookAtTarget.h"
#include "game/player/MoveAlongSpline.h"
#include "game/player/MoveToTarget.h"
#include "game/player/Player.h"
#include "game/player/PlayerInputListener.h"
#include "game/player/QuaternionClamp.h"
#include "game/player/ThirdPersonBehaviour.h"
#include "game/player/kit/CameraLook.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/MovementBehaviour.h"

namespace Dorvane::Characters::Behaviours::Player {

// ---------------------------------------------------------------- interrupter

PlayerMovementInterrupter::PlayerMovementInterrupter(engine::SceneObject& player) {
    _moveAlongSpline.Reset(player.GetComponent<MoveAlongSpline>());
    _lookAtTarget.Reset(player.GetComponent<LookAtTarget>());
    _moveToTarget.Reset(player.GetComponent<MoveToTarget>());
    if (LookAtTarget* look = _lookAtTarget.Get())
        listeners.Listen(look->OnLookAtCompleted, [this] {
            // Each listener sets only its own flag and leaves the decision to the shared check, so
            // the walk and the look may finish in either order.
            _lookAtTargetReached = true;
            CheckAndFireOnComplete();
        });
    if (MoveToTarget* walk = _moveToTarget.Get())
        listeners.Listen(walk->OnTargetReached, [this] {
            _moveTargetReached = true;
            CheckAndFireOnComplete();
        });
}

void PlayerMovementInterrupter::Interrupt(bool toggleMoveAlongSpline, engine::SceneObject* standingPosition,
                                          engine::SceneObject* lookAtTarget, bool keepLooking, std::function<void()> onComplete) {
    if (MoveAlongSpline* run = _moveAlongSpline.Get()) {
        run->SetMove(toggleMoveAlongSpline);
        run->SetLook(toggleMoveAlongSpline);
    }
    LookAtTarget* look = _lookAtTarget.Get();
    MoveToTarget* walk = _moveToTarget.Get();
    if (look) {
        // The stop rule is set before the target, so it already applies when the new look begins.
        look->SetStopIfLookAtComplete(!keepLooking);
        look->SetTarget(lookAtTarget);
    }
    if (walk) walk->SetTarget(standingPosition);
    // Replaces a callback that is still waiting, which then never runs. StartMoving passes null
    // and so cancels a pending free look.
    _onComplete = std::move(onComplete);
    // A target that is missing, or the one already reached (setting it again restarts nothing), counts
    // as done: otherwise the callback would never run and the input would stay blocked.
    _moveTargetReached = !standingPosition || !walk || walk->TargetReached();
    // With a spot still to reach and no look target, this is true and the walk flag false, so the
    // callback waits for the walk alone.
    _lookAtTargetReached = !lookAtTarget || !look || look->LookAtComplete();
    // When both parts are already done the callback runs right here, before Interrupt returns.
    CheckAndFireOnComplete();
}

void PlayerMovementInterrupter::CheckAndFireOnComplete() {
    if (!_moveTargetReached || !_lookAtTargetReached || !_onComplete) return;
    // Taken out of the member before the call, so the callback may itself call Interrupt and store
    // a new one without losing it. The explicit null is needed because a moved-from std::function
    // has no specified content.
    std::function<void()> call = std::move(_onComplete);
    _onComplete = nullptr;
    call();
}

// ---------------------------------------------------------------- controller

void PlayerAssaultController::Reflect(engine::TypeBuilder<PlayerAssaultController>& t) {
    t.Field("m_NextRoomRunDelay", &PlayerAssaultController::m_NextRoomRunDelay);
}

void PlayerAssaultController::Awake() {
    _playerInputListener.Reset(GetComponent<PlayerInputListener>());
    _player.Reset(GetComponent<Characters::Player>());
    _lookAtTarget.Reset(GetComponent<LookAtTarget>());
    _cameraLook.Reset(GetComponentInChildren<Tessaly::Brackwell::CameraLook>());
    // The interrupter fetches its components in its constructor, so those on this object must
    // exist by now.
    _playerMovementInterrupter = std::make_unique<PlayerMovementInterrupter>(GetObject());
}

void PlayerAssaultController::Start() {
    // A second try, for a camera look that could not be found during Awake.
    if (!_cameraLook) _cameraLook.Reset(GetComponentInChildren<Tessaly::Brackwell::CameraLook>());
}

void PlayerAssaultController::OnDestroy() {
    // The subscriptions capture this and must not outlive the component.
    listeners.Clear();
    runDelay.Kill();
}

Utilities::QuaternionClamp* PlayerAssaultController::RoomClamp(const Environment::Room& room) {
    if (auto* clamp = room.GetComponent<Utilities::QuaternionClamp>()) return clamp;
    engine::SceneObject* spot = room.StandingPosition();
    return spot ? spot->GetComponent<Utilities::QuaternionClamp>() : nullptr;
}

void PlayerAssaultController::GetReadyForAssault(Environment::Room& room, bool takePosition) {
    // Remembered so that OnRoomCompleted can unsubscribe from this same room.
    _currentRoom.Reset(&room);
    // A room authored without an assault spot is entered as one that asks for none.
    if (takePosition && room.StandingPosition()) {
        TakePosition(room.StandingPosition(), room.InitialLookAtTarget(), RoomClamp(room));
    } else if (LookAtTarget* look = _lookAtTarget.Get()) {
        // Fought from where the player already stands (the tutorial's booth, a helicopter): no spot comes
        // near to end the run's third-person view, and the first look, measured on that camera, would
        // never complete.
        if (ThirdPersonBehaviour* view = ThirdPersonBehaviour::Instance; view && view->IsShowingThirdPersonCamera())
            view->HideThirdPersonCamera();
        look->SetTarget(room.InitialLookAtTarget());
        // With no target, or with the look already complete, there may be no event left to wait
        // for, so free look starts directly.
        if (!room.InitialLookAtTarget() || look->LookAtComplete()) StartFreeLook();
        else listeners.Listen(look->OnLookAtCompleted, [this] { StartFreeLook(); });
    } else {
        StartFreeLook();
    }
    if (!room.IsLastRoom()) listeners.Listen(room.OnRoomComplete, [this] { OnRoomCompleted(); });
}

void PlayerAssaultController::TakePosition(engine::SceneObject* movePosition, engine::SceneObject* lookAtTarget,
                                           Utilities::QuaternionClamp* lookAtClamp) {
    // Must be stored before Interrupt, which may run StartFreeLook at once, and that reads it.
    _nextClamp.Reset(lookAtClamp);
    _playerMovementInterrupter->Interrupt(false, movePosition, lookAtTarget, false, [this] { StartFreeLook(); });
}

void PlayerAssaultController::StartFreeLook() {
    // Ends the wait set up in GetReadyForAssault; otherwise a later completed look would give the
    // input back in the middle of a run.
    if (LookAtTarget* look = _lookAtTarget.Get()) listeners.Stop(look->OnLookAtCompleted);
    if (PlayerInputListener* input = _playerInputListener.Get()) input->SetInputBlocked(false);
    // Without a clamp the camera's current limit is left alone; OnRoomCompleted has already lifted
    // the one from a cleared room.
    if (Utilities::QuaternionClamp* clamp = _nextClamp.Get())
        if (_cameraLook) _cameraLook->SetLookAtClamp(clamp);
}

void PlayerAssaultController::OnRoomCompleted() {
    if (Environment::Room* room = _currentRoom.Get()) listeners.Stop(room->OnRoomComplete);
    if (_cameraLook) _cameraLook->SetLookAtClamp(nullptr);
    // A run still pending from an earlier completion is dropped, so only the newest delay can
    // start one.
    runDelay.Kill();
    runDelay = engine::Tweens::DelayedCall(m_NextRoomRunDelay, [this] { StartMoving(); }).SetLink(Life());
}

void PlayerAssaultController::BlockInput() {
    if (PlayerInputListener* input = _playerInputListener.Get()) input->SetInputBlocked(true);
}

void PlayerAssaultController::StartMoving() {
    BlockInput();
    // Null targets count as reached and there is no callback, so this only turns the path run on
    // and ends the current walk and look.
    _playerMovementInterrupter->Interrupt(true, nullptr, nullptr, false, nullptr);
}

// ---------------------------------------------------------------- path triggers

void EnableRunningTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetObject().CompareTag(Characters::Player::kTag)) return;
    // False is passed on as well, so the same component can end a run that another one started.
    if (auto* character = other.GetObject().GetComponent<Tessaly::Brackwell::Character>()) character->SetHoldingButtonRun(m_EnableRunning);
}

void JumpTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetObject().CompareTag(Characters::Player::kTag)) return;
    // The collider only proves that a player entered; the movement is taken from the Player
    // instance.
    if (Characters::Player* player = Characters::Player::Instance())
        if (auto* movement = player->GetComponent<Tessaly::Brackwell::MovementBehaviour>()) movement->Jump();
    if (!m_SlowTime) return;
    slowTime = engine::Tweens::DelayedCall(kSlowTimeDelay, [] { Utilities::SlowTimeController::SlowTime(0.2f, 1.0f, 0.75f, 0.4f); })
                   .SetLink(Life());
}

}  // namespace Dorvane::Characters::Behaviours::Player
