/*
 * Keeps the live interface camera in one static slot, stacks it on the main camera and points
 * canvases at it. Awake must have filled the slot before AddUICameraToCanvas can assign a camera.
 */
#include "game/ui/hud/UICameraOverlay.h"

#include "engine/base/StaticReset.h"
#include "engine/camera/Camera.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace Dorvane::UI {

namespace {
engine::Ref<UICameraOverlay>& Current() {
    static engine::Ref<UICameraOverlay> current;
    return current;
}
const engine::StaticResetRegistration resetOverlay{"Dorvane::UICameraOverlay", [] { Current().Reset(); }};
}  // namespace

void UICameraOverlay::Reflect(engine::TypeBuilder<UICameraOverlay>& t) { t.Field("m_MainCamera", &UICameraOverlay::m_MainCamera); }

UICameraOverlay* UICameraOverlay::Instance() { return Current().Get(); }

void UICameraOverlay::Awake() {
    // The later arrival destroys its whole object and returns before touching the slot or either
    // camera, so the first overlay stays in place.
    if (Current() && Current().Get() != this) {
        GetWorld().Destroy(GetObject());
        return;
    }
    Current().Reset(this);
    uiCamera.Reset(GetComponent<engine::Camera>());
    if (!m_MainCamera) m_MainCamera.Reset(engine::Camera::Main(GetWorld()));
    // AddOverlay keeps one entry per camera.
    if (m_MainCamera && uiCamera) m_MainCamera->AddOverlay(*uiCamera);
}

void UICameraOverlay::AddUICameraToCanvas(engine::Canvas& canvas) {
    // The mode changes even when there is no overlay; the canvas then gets no camera from here.
    canvas.SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    if (UICameraOverlay* overlay = Instance(); overlay && overlay->UICamera()) canvas.SetWorldCamera(&overlay->UICamera()->GetObject());
}

}  // namespace Dorvane::UI
