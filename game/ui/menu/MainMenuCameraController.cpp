/*
 * Switches the menu view by priority alone: SetCameraActive lowers the camera held in
 * _currentActiveCamera to 0, then raises the new one. Start records the starting camera directly,
 * and the routine it launches goes through the same switch as the Move methods. Camera objects are
 * switched on here but not off again, so going back to one needs only its priority.
 */
#include "game/ui/menu/MainMenuCameraController.h"

#include "engine/base/StaticReset.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"

namespace Dorvane {

MainMenuCameraController* MainMenuCameraController::Instance = nullptr;

namespace {
const engine::StaticResetRegistration kReset{"Dorvane.MainMenuCameraController", [] { MainMenuCameraController::Instance = nullptr; }};
}  // namespace

void MainMenuCameraController::Reflect(engine::TypeBuilder<MainMenuCameraController>& t) {
    t.Field("m_StartingCamera", &MainMenuCameraController::m_StartingCamera);
    t.Field("m_FocusCamera", &MainMenuCameraController::m_FocusCamera);
    t.Field("m_EntryCamera", &MainMenuCameraController::m_EntryCamera);
    t.Field("m_LeftCamera", &MainMenuCameraController::m_LeftCamera);
    t.Field("m_RightCamera", &MainMenuCameraController::m_RightCamera);
}

void MainMenuCameraController::Awake() { Instance = this; }

void MainMenuCameraController::OnDestroy() {
    // Another controller may have taken Instance in its own Awake; that one must stay registered.
    if (Instance == this) Instance = nullptr;
}

void MainMenuCameraController::Start() {
    if (engine::VirtualCamera* start = m_StartingCamera.Get()) {
        start->SetPriority(kActivePriority);
        start->GetObject().SetActive(true);
        _currentActiveCamera.Reset(start);
    }
    StartRoutine(FocusNextFrame());
}

engine::Routine MainMenuCameraController::FocusNextFrame() {
    // Gives the starting camera a frame at top priority, so there is a view to blend from.
    co_await engine::NextFrame{};
    SetCameraActive(m_FocusCamera.Get());
}

void MainMenuCameraController::SetCameraActive(engine::VirtualCamera* camera) {
    if (!camera) return;
    if (engine::VirtualCamera* current = _currentActiveCamera.Get(); current && current != camera) current->SetPriority(0);
    camera->GetObject().SetActive(true);
    _currentActiveCamera.Reset(camera);
    camera->SetPriority(kActivePriority);
}

}  // namespace Dorvane
