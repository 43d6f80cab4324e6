/*
 * Polls the input system on every update, follows the last touch in its list from press to lift,
 * and raises touch and swipe events from it. The press stores a start position and time; moves and
 * the lift hand the current position to SendSwipeEvent, which measures against that stored start
 * and decides. Key presses raise the same swipe event directly, without those checks.
 */
#include "framework/SwipeEventListeners.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

#include <cmath>

namespace KorvaKit::Utilities {

void SwipeEventListeners::Reflect(engine::TypeBuilder<SwipeEventListeners>& t) {
    t.Field("m_FingerUpRequired", &SwipeEventListeners::m_FingerUpRequired);
    t.Field("m_UseTimeout", &SwipeEventListeners::m_UseTimeout);
    t.Field("m_Timeout", &SwipeEventListeners::m_Timeout);
    t.Field("m_DistanceMin", &SwipeEventListeners::m_DistanceMin);
    t.Field("m_TouchRegionRect", &SwipeEventListeners::m_TouchRegionRect);
}

double SwipeEventListeners::UnscaledNow() const { return GetWorld().GetTime().UnscaledTime(); }

float SwipeEventListeners::Dpi() const {
    engine::InputSystem* input = engine::InputSystem::Of(GetWorld());
    return input ? input->Dpi() : engine::InputSystem::kFallbackDpi;
}

void SwipeEventListeners::Update() {
    engine::InputSystem* input = engine::InputSystem::Of(GetWorld());
    if (!input) return;

    using engine::Key;
    struct Emulation {
        Key key, arrow;
        Direction direction;
    };
    static constexpr Emulation kKeys[] = {{Key::W, Key::UpArrow, Direction::Up},
                                          {Key::S, Key::DownArrow, Direction::Down},
                                          {Key::D, Key::RightArrow, Direction::Right},
                                          {Key::A, Key::LeftArrow, Direction::Left}};
    // At most one key swipe is raised per update, and table order decides: W wins over D when both
    // go down together. The position sent is whatever start the last touch left, or zero before
    // any touch.
    for (const Emulation& e : kKeys) {
        if (input->GetKeyDown(e.key) || input->GetKeyDown(e.arrow)) {
            SwipeEvent.Invoke(_touchStartedAtPos, e.direction);
            break;
        }
    }

    if (input->TouchCount() == 0) {
        _firstTouch = false;
        return;
    }
    _touch = input->Touches().back();
    _currentTouchPos = _touch.position;
    switch (_touch.phase) {
        case engine::TouchPhase::Began:
            _touchStartedAtPos = _touch.position;
            _touchStartedAtTime = UnscaledNow();
            // A second finger landing while the first is still down moves the start position and
            // time but does not raise this event again; the flag clears only when no touch is
            // left.
            if (!_firstTouch) {
                _firstTouch = true;
                TouchStartedEvent.Invoke(_touchStartedAtPos);
            }
            break;
        case engine::TouchPhase::Moved:
            // Moving the start lets one long drag give several swipes, each measured from where
            // the previous one fired. The start time stays, so with m_UseTimeout they must all
            // fall within m_Timeout of the press.
            if (!m_FingerUpRequired && SendSwipeEvent(_touch.position)) _touchStartedAtPos = _touch.position;
            TouchMovedEvent.Invoke(_touch.position);
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            SendSwipeEvent(_touch.position);
            // The lifting touch is still in the list, so a count of 1 means it was the last
            // finger.
            if (input->TouchCount() == 1) TouchEndedEvent.Invoke(_touch.position);
            break;
        case engine::TouchPhase::Stationary:
            break;
    }
}

bool SwipeEventListeners::SendSwipeEvent(engine::Vec2 currentTouchPos) {
    if (m_UseTimeout && UnscaledNow() >= _touchStartedAtTime + m_Timeout) return false;
    const float dpi = Dpi();
    const engine::Vec2 d = currentTouchPos - _touchStartedAtPos;
    if (glm::length(d) / dpi <= m_DistanceMin) return false;
    if (m_TouchRegionRect && !m_TouchRegionRect->ScreenRect().Contains(_touchStartedAtPos)) return false;
    const float ax = std::fabs(d.x);
    const float ay = std::fabs(d.y);
    // At 200 dots per inch and the default 0.2, a drag of (100, 30) is 0.52 inches long and drifts
    // 0.15, under the 0.4 limit, so it is Right. (200, 90) drifts 0.45 and is no swipe, and an
    // exact diagonal passes neither test.
    if (ax > ay && ay / dpi < 2.0f * m_DistanceMin) {
        SwipeEvent.Invoke(_touchStartedAtPos, d.x > 0.0f ? Direction::Right : Direction::Left);
        return true;
    }
    if (ax < ay && ax / dpi < 2.0f * m_DistanceMin) {
        SwipeEvent.Invoke(_touchStartedAtPos, d.y > 0.0f ? Direction::Up : Direction::Down);
        return true;
    }
    return false;
}

}  // namespace KorvaKit::Utilities
