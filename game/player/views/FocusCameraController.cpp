/*
 * Flies a rig with its own camera from the main camera's pose to a viewpoint, waits, and flies
 * back. StartFocus begins a shot, FocusBackToCamera runs when its sequence completes, and
 * SetFocusCameraAsActive swaps the cameras and takes or releases the holds on input and display.
 * Start can schedule a shot, with a separate display hold covering the delay. The flags focusing
 * and startHidesDisplay record which holds are open, so that OnDestroy can release them.
 */
#include "game/player/views/FocusCameraController.h"

#include "engine/base/StaticReset.h"
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tweens.h"
#include "game/player/Player.h"
#include "game/player/PlayerInputListener.h"
#include "game/ui/hud/PlayerUICollection.h"

namespace Dorvane::Utilities {

FocusCameraController* FocusCameraController::Instance = nullptr;

namespace {
const engine::StaticResetRegistration kReset{"Dorvane.Utilities.FocusCameraController",
                                             [] { FocusCameraController::Instance = nullptr; }};
}  // namespace

void FocusCameraController::Reflect(engine::TypeBuilder<FocusCameraController>& t) {
    t.Field("m_ActivateOnStart", &FocusCameraController::m_ActivateOnStart)
        .Field("m_FocusTransform", &FocusCameraController::m_FocusTransform)
        .Field("m_InDuration", &FocusCameraController::m_InDuration)
        .Field("m_StayDuration", &FocusCameraController::m_StayDuration)
        .Field("m_OutDuration", &FocusCameraController::m_OutDuration)
        .Field("m_Delay", &FocusCameraController::m_Delay)
        .Field("m_OnReachedEvents", &FocusCameraController::m_OnReachedEvents)
        .Field("m_OnCompleteEvents", &FocusCameraController::m_OnCompleteEvents);
}

void FocusCameraController::Focus(engine::Transform& trans, float inDuration, float stayDuration, float outDuration) {
    if (Instance) Instance->StartFocus(trans, inDuration, stayDuration, outDuration);
}

void FocusCameraController::Awake() {
    Instance = this;
    FindPlayerParts();
    for (engine::Camera* camera : GetObject().GetComponentsInChildren<engine::Camera>(true)) {
        // The search can return a camera on this very object. Deactivating that would switch off
        // the controller along with it, so the first camera on a different object is taken.
        if (&camera->GetObject() == &GetObject()) continue;
        _focusCamera.Reset(camera);
        camera->GetObject().SetActive(false);
        break;
    }
}

void FocusCameraController::FindPlayerParts() {
    Characters::Player* player = Characters::Player::Instance();
    if (!player) return;
    // Fills just the references that are still empty, so repeated calls are harmless and a player
    // that appears later is still found.
    if (!_playerInputListener) _playerInputListener.Reset(player->GetComponent<Characters::Behaviours::Player::PlayerInputListener>());
    if (!_playerUICollection) _playerUICollection.Reset(player->GetObject().GetComponentInChildren<UI::PlayerUICollection>(true));
}

void FocusCameraController::Start() {
    if (auto* main = Controllers::CameraController::Instance()) _mainCam.Reset(main->GetCamera());
    FindPlayerParts();
    if (!m_ActivateOnStart) return;
    engine::SceneObject* viewpoint = m_FocusTransform.Get();
    // The shot leaves from the player's eye and hands the view back to it: without a player, none.
    if (!viewpoint || !Characters::Player::Instance()) return;
    // The display stays out of sight from the first frame until the shot hands it back.
    if (auto* display = _playerUICollection.Get()) {
        display->Hold(true);
        startHidesDisplay = true;
    }
    // The viewpoint may be destroyed during the delay. The callback then gives the display back
    // instead of starting a shot.
    engine::Ref<engine::SceneObject> target(viewpoint);
    startDelay = engine::Tweens::DelayedCall(m_Delay, [this, target] {
                     if (engine::SceneObject* point = target.Get()) StartFocus(point->GetTransform(), m_InDuration, m_StayDuration, m_OutDuration);
                     else if (startHidesDisplay) {
                         startHidesDisplay = false;
                         if (auto* display = _playerUICollection.Get()) display->Hold(false);
                     }
                 }).SetLink(Life());
}

void FocusCameraController::OnDestroy() {
    shot.Kill();
    startDelay.Kill();
    // Destroyed mid-shot, the controller must still return the main camera, input and display. The
    // start hold is separate and is released on its own when no shot has taken over.
    if (focusing) SetFocusCameraAsActive(false);
    if (startHidesDisplay)
        if (auto* display = _playerUICollection.Get()) display->Hold(false);
    if (Instance == this) Instance = nullptr;
}

void FocusCameraController::StartFocus(engine::Transform& trans, float inDuration, float stayDuration, float outDuration) {
    if (!_mainCam)
        if (auto* main = Controllers::CameraController::Instance()) _mainCam.Reset(main->GetCamera());
    engine::Camera* main = _mainCam.Get();
    if (!main) return;
    // A running shot is replaced, since two sequences must not drive the same rig. As focusing
    // stays true, the holds are not taken a second time.
    shot.Kill();
    engine::Transform& rig = GetTransform();
    rig.SetPositionAndRotation(main->GetTransform().Position(), main->GetTransform().Rotation());
    if (engine::Camera* camera = _focusCamera.Get()) camera->SetFieldOfView(main->FieldOfView());
    // The shot's hold is taken before the start hold is released, so the display is held
    // throughout the handover.
    if (!focusing) SetFocusCameraAsActive(true);
    // The start shot's own hold ends here: the shot holds the display now.
    if (startHidesDisplay) {
        startHidesDisplay = false;
        if (auto* display = _playerUICollection.Get()) display->Hold(false);
    }
    // The target pose is read once here, so a viewpoint that moves afterwards is not followed.
    // With the default durations the reached events fire 1.5 s in, the way back starts at 3.0 s
    // and ends at 4.0 s; a start shot puts its 0.5 s delay in front.
    shot = engine::Tweens::Sequence()
               .Append(engine::DOMove(rig, trans.Position(), inDuration))
               .Join(engine::DORotateQuaternion(rig, trans.Rotation(), inDuration))
               .AppendCallback([this] { RaiseAll(m_OnReachedEvents); })
               .AppendInterval(stayDuration)
               .OnComplete([this, outDuration] { FocusBackToCamera(outDuration); })
               .SetLink(Life());
}

void FocusCameraController::FocusBackToCamera(float duration) {
    engine::Camera* main = _mainCam.Get();
    // With the main camera gone there is no pose to fly to, so the shot ends at once.
    if (!main) {
        RaiseAll(m_OnCompleteEvents);
        SetFocusCameraAsActive(false);
        return;
    }
    // The main camera's pose is read now and not when the shot began, so the flight ends where
    // that camera has got to meanwhile.
    engine::Transform& rig = GetTransform();
    shot.Kill();
    shot = engine::Tweens::Sequence()
               .Append(engine::DOMove(rig, main->GetTransform().Position(), duration))
               .Join(engine::DORotateQuaternion(rig, main->GetTransform().Rotation(), duration))
               .OnComplete([this] {
                   // Listeners run while focusing is still true and the focus camera is still on;
                   // the handover follows.
                   RaiseAll(m_OnCompleteEvents);
                   SetFocusCameraAsActive(false);
               })
               .SetLink(Life());
}

void FocusCameraController::SetFocusCameraAsActive(bool value) {
    // Ignoring a repeated value keeps the holds paired: none is taken or released twice in a row.
    if (value == focusing) return;
    focusing = value;
    if (engine::Camera* main = _mainCam.Get()) main->GetObject().SetActive(!value);
    if (engine::Camera* camera = _focusCamera.Get()) camera->GetObject().SetActive(value);
    FindPlayerParts();
    if (auto* input = _playerInputListener.Get()) input->HoldInput(value);
    if (auto* display = _playerUICollection.Get()) display->Hold(value);
}

void FocusCameraController::CopyToFocusTransform() {
    if (engine::SceneObject* viewpoint = m_FocusTransform.Get())
        viewpoint->GetTransform().SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
}

void FocusCameraController::RaiseAll(const std::vector<engine::Ref<KorvaKit::Events::GameEvent<>>>& events) {
    for (const auto& event : events)
        if (KorvaKit::Events::GameEvent<>* raised = event.Get()) raised->Raise();
}

}  // namespace Dorvane::Utilities
