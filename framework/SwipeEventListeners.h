#pragma once
// Turns a finger drag into a swipe in one of four directions (the main menu's mission card flips on it);
// W/A/S/D and the arrow keys emulate swipes. Distances are in inches (pixels / screen dots per inch), so
// a swipe feels the same on every screen; times are unscaled.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

namespace KorvaKit::Utilities {

class SwipeEventListeners : public engine::Component {
    DORVANE_OBJECT(SwipeEventListeners, engine::Component)

public:
    enum class Direction { None = 0, Up = 1, Right = 2, Down = 3, Left = 4 };

    bool m_FingerUpRequired = false;  // recognise swipes only when the finger lifts
    bool m_UseTimeout = false;
    float m_Timeout = 0.5f;           // seconds from the touch's start
    float m_DistanceMin = 0.2f;       // inches; twice this bounds the sideways drift
    engine::Ref<engine::RectTransform> m_TouchRegionRect;  // optional: the touch must start inside it

    engine::UiEvent<engine::Vec2, Direction> SwipeEvent;  // start position, direction
    engine::UiEvent<engine::Vec2> TouchStartedEvent;       // the first finger came down
    engine::UiEvent<engine::Vec2> TouchMovedEvent;         // the tracked finger moved
    engine::UiEvent<engine::Vec2> TouchEndedEvent;         // the last finger lifted

    static void Reflect(engine::TypeBuilder<SwipeEventListeners>& t);

    engine::Vec2 CurrentTouchPos() const { return _currentTouchPos; }
    // Raises SwipeEvent when the drag from the start position to `currentTouchPos` is a swipe.
    bool SendSwipeEvent(engine::Vec2 currentTouchPos);

    void Update() override;

private:
    double UnscaledNow() const;
    float Dpi() const;

    bool _firstTouch = false;
    engine::Vec2 _touchStartedAtPos{0.0f};
    double _touchStartedAtTime = 0.0;
    engine::Touch _touch;
    engine::Vec2 _currentTouchPos{0.0f};
};

}  // namespace KorvaKit::Utilities
