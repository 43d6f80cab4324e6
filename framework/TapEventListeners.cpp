/*
 * Follows the last touch in the input list, storing where and when it began, and reports a tap at
 * its lift if it was quick, short and started in the region. The region's screen rectangle is
 * computed once by Start and then cached, so UpdateTouchPos has to be called again after the
 * region moves or changes size.
 */
#include "framework/TapEventListeners.h"

#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"

namespace KorvaKit::Utilities {

void TapEventListeners::Reflect(engine::TypeBuilder<TapEventListeners>& t) {
    t.Field("m_Timeout", &TapEventListeners::m_Timeout);
    t.Field("m_DistanceLimit", &TapEventListeners::m_DistanceLimit);
    t.Field("m_TouchRegionRect", &TapEventListeners::m_TouchRegionRect);
}

void TapEventListeners::Start() { UpdateTouchPos(); }

void TapEventListeners::UpdateTouchPos() {
    // Cleared first, so each early return below leaves the region unusable.
    _regionUsable = false;
    engine::RectTransform* region = m_TouchRegionRect.Get();
    if (!region) return;
    engine::Canvas* canvas = region->GetCanvas();
    engine::SceneObject* cameraObject = canvas ? canvas->RootCanvas().WorldCamera() : nullptr;
    // Reset even when no camera is found, so a repeated call does not keep the camera of an
    // earlier canvas.
    cam.Reset(cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr);
    // The rect tree gives the pivot's place even before the first layout pass has written the Transforms.
    engine::Vec3 s(region->LocalToWorld() * engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    if (!canvas) return;
    if (!canvas->IsScreenSpace()) {
        if (!cam) {
            engine::log::Warning("{}: the tap region's world-space canvas has no camera; no taps are reported",
                                 GetObject().Path());
            return;
        }
        s = cam->WorldToScreenPoint(s);
    }  // on screen-space canvases world units are already screen pixels
    const float w = region->Width();
    const float h = region->Height();
    // With s at (500, 300) and a size of 200 by 100, the rectangle runs from (300, 300) to (500,
    // 400).
    _touchRectScreenSpace = engine::UiRect::MinMax({s.x - w, s.y}, {s.x, s.y + h});
    _regionUsable = true;
}

void TapEventListeners::Update() {
    engine::InputSystem* input = engine::InputSystem::Of(GetWorld());
    if (!input || input->TouchCount() == 0) return;
    _touch = input->Touches().back();
    const double now = GetWorld().GetTime().UnscaledTime();
    if (_touch.phase == engine::TouchPhase::Began) {
        _touchStartedAtPos = _touch.position;
        _touchStartedAtTime = now;
    } else if (_touch.phase == engine::TouchPhase::Ended) {
        const float travelled = glm::length(_touch.position - _touchStartedAtPos) / input->Dpi();
        // Without a region any start position counts; a region that is set but could not be
        // resolved rejects every tap.
        const bool inRegion = !m_TouchRegionRect.IsSet() || (_regionUsable && _touchRectScreenSpace.Contains(_touchStartedAtPos));
        if (now < _touchStartedAtTime + m_Timeout && travelled < m_DistanceLimit && inRegion)
            TapEvent.Invoke(_touch.position);
    }
}

}  // namespace KorvaKit::Utilities
