#pragma once
// A control path names one input control: "<Keyboard>/space", "<Mouse>/delta", "<Touchscreen>/
// primaryTouch/position", "<Gamepad>/leftStick/x" or any plain name of a virtual control. Comparison is
// case-insensitive. A trailing "/x" or "/y" picks one component of a two-axis control.
#include "engine/base/Math.h"

#include <string>
#include <string_view>

namespace engine {

struct ControlPath {
    std::string text;     // as written
    std::string key;      // lower case: what virtual controls are keyed by
    std::string device;   // lower case, without the brackets; empty for a plain name
    std::string control;  // lower case, after the device
    int keyCode = 0;      // for "<Keyboard>/<key>": the Key, resolved once

    static ControlPath Parse(std::string_view path);
    bool IsDevicePath() const { return !device.empty(); }
};

// One control's reading this frame.
struct ControlSample {
    Vec2 value{0.0f};
    bool button = false;            // a press control (keys, mouse buttons, touch press)
    bool pressedThisFrame = false;  // went down since the last frame (even if already up again)
    bool releasedThisFrame = false;
    float Magnitude() const { return button ? value.x : glm::length(value); }
};

}  // namespace engine
