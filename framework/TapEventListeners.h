#pragma once
// Raises TapEvent for a short, nearly motionless touch, optionally only one that starts inside a region
// of the interface. Distances are in inches, times unscaled.
#include "engine/base/Math.h"
#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

namespace KorvaKit::Utilities {

class TapEventListeners : public engine::Component {
    DORVANE_OBJECT(TapEventListeners, engine::Component)

public:
    float m_Timeout = 0.3f;        // seconds
    float m_DistanceLimit = 0.1f;  // inches
    engine::Ref<engine::RectTransform> m_TouchRegionRect;  // optional

    engine::UiEvent<engine::Vec2> TapEvent;  // where the finger lifted

    static void Reflect(engine::TypeBuilder<TapEventListeners>& t);

    // Recomputes the region's rectangle on the screen (done at the first frame). The region's world
    // position is taken as the rectangle's bottom-right corner.
    void UpdateTouchPos();
    const engine::UiRect& RegionOnScreen() const { return _touchRectScreenSpace; }

    void Start() override;
    void Update() override;

private:
    engine::Vec2 _touchStartedAtPos{0.0f};
    double _touchStartedAtTime = 0.0;
    engine::UiRect _touchRectScreenSpace;
    bool _regionUsable = false;
    engine::Touch _touch;
    engine::Ref<engine::Camera> cam;  // the world camera of the region's canvas, if it has one
};

}  // namespace KorvaKit::Utilities
