#pragma once
// The main menu's 3D view: one of its virtual cameras has priority 100 and the others 0, and the
// camera brain blends to it. It starts on the starting camera and moves to the focus camera one frame
// later; the tab bar switches to its tabs' cameras.
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace Dorvane {

class MainMenuCameraController : public engine::Component {
    DORVANE_OBJECT(MainMenuCameraController, engine::Component)

public:
    static MainMenuCameraController* Instance;
    static constexpr int kActivePriority = 100;

    engine::Ref<engine::VirtualCamera> m_StartingCamera;
    engine::Ref<engine::VirtualCamera> m_FocusCamera;
    engine::Ref<engine::VirtualCamera> m_EntryCamera;
    engine::Ref<engine::VirtualCamera> m_LeftCamera;
    engine::Ref<engine::VirtualCamera> m_RightCamera;

    void SetCameraActive(engine::VirtualCamera* camera);
    void MoveCenter() { SetCameraActive(m_FocusCamera.Get()); }
    void MoveLeft() { SetCameraActive(m_LeftCamera.Get()); }
    void MoveRight() { SetCameraActive(m_RightCamera.Get()); }
    engine::VirtualCamera* Current() const { return _currentActiveCamera.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<MainMenuCameraController>& t);

private:
    engine::Routine FocusNextFrame();

    engine::Ref<engine::VirtualCamera> _currentActiveCamera;
};

}  // namespace Dorvane
