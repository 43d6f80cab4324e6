#pragma once
// The scene's interface camera, stacked on the main camera; screens render their canvases through it.
// One per scene: a second one removes itself, and one whose object is gone counts as absent.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace Dorvane::UI {

class UICameraOverlay : public engine::Component {
    DORVANE_OBJECT(UICameraOverlay, engine::Component)

public:
    engine::Ref<engine::Camera> m_MainCamera;

    static void Reflect(engine::TypeBuilder<UICameraOverlay>& t);
    void Awake() override;

    static UICameraOverlay* Instance();
    engine::Camera* UICamera() const { return uiCamera.Get(); }
    // The canvas draws in screen space through the live overlay's camera.
    static void AddUICameraToCanvas(engine::Canvas& canvas);

private:
    engine::Ref<engine::Camera> uiCamera;
};

}  // namespace Dorvane::UI
