#pragma once
// A finger on the screen as the game reads it: one record per touch per frame. Positions are pixels with
// the origin at the bottom-left. Ended and canceled touches stay in the list for the frame they end in.
#include "engine/base/Math.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;  // the lowest id free when the finger came down; the mouse stand-in is 0
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f};  // since the previous frame
    Vec2 startPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;          // taps in quick succession at about the same place
    double startTime = 0.0;    // unscaled
    bool IsActive() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

}  // namespace engine
