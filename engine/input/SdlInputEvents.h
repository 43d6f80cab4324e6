#pragma once
// The window layer's way in: plain copies of the SDL events input cares about, so this module never
// includes SDL. The window forwards each event it polls with FeedSdlEvent. SDL's y axis points down
// from the top-left; these functions flip it to the input's bottom-left origin.
#include <cstdint>

namespace engine {

class InputSystem;

struct SdlKeyboardEvent {
    int scancode = 0;  // SDL_Scancode
    bool down = false;
    bool repeat = false;
};
struct SdlMouseMotionEvent {
    int x = 0, y = 0;        // window pixels
    int xrel = 0, yrel = 0;  // motion, also while the cursor is locked
    bool fromTouch = false;  // SDL's mouse copy of a touch (which == SDL_TOUCH_MOUSEID): ignored
};
struct SdlMouseButtonEvent {
    int button = 1;  // SDL_BUTTON_LEFT 1, MIDDLE 2, RIGHT 3
    bool down = false;
    int x = 0, y = 0;
    bool fromTouch = false;
};
struct SdlMouseWheelEvent {
    float x = 0.0f, y = 0.0f;
    bool flipped = false;  // SDL_MOUSEWHEEL_FLIPPED
};
struct SdlTouchFingerEvent {
    enum class Type { Down, Motion, Up } type = Type::Down;
    std::int64_t fingerId = 0;
    float x = 0.0f, y = 0.0f;  // 0..1 across the window, from the top-left
};
struct SdlWindowSizeEvent {
    int width = 0, height = 0;
    float dpi = 0.0f;  // 0 when the display does not say
};
struct SdlFocusEvent {
    bool gained = false;  // losing focus lets go of every key and button
};

void FeedSdlEvent(InputSystem& input, const SdlKeyboardEvent& e);
void FeedSdlEvent(InputSystem& input, const SdlMouseMotionEvent& e);
void FeedSdlEvent(InputSystem& input, const SdlMouseButtonEvent& e);
void FeedSdlEvent(InputSystem& input, const SdlMouseWheelEvent& e);
void FeedSdlEvent(InputSystem& input, const SdlTouchFingerEvent& e);
void FeedSdlEvent(InputSystem& input, const SdlWindowSizeEvent& e);
void FeedSdlEvent(InputSystem& input, const SdlFocusEvent& e);

}  // namespace engine
