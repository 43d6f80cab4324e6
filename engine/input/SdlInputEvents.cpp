/*
 * Turns window events into posts on the InputSystem: each overload filters out what input should
 * not see, converts coordinates and passes the rest on. Positions are flipped with the screen size
 * the input holds at that moment, so a size event has to be fed before positions measured in the
 * new size.
 */
#include "engine/input/SdlInputEvents.h"

#include "engine/input/InputSystem.h"

namespace engine {

namespace {
Vec2 Flip(const InputSystem& input, int x, int y) {
    return {static_cast<float>(x), static_cast<float>(input.ScreenHeight() - y)};
}
}  // namespace

void FeedSdlEvent(InputSystem& input, const SdlKeyboardEvent& e) {
    // Key repeats would look like new presses. The bounds keep the cast within the key table,
    // whose slot 0 is not used for events.
    if (e.repeat || e.scancode <= 0 || e.scancode >= kKeyCount) return;
    input.PostKey(static_cast<Key>(e.scancode), e.down);
}

void FeedSdlEvent(InputSystem& input, const SdlMouseMotionEvent& e) {
    if (e.fromTouch) return;
    // A motion has no origin, so its y is only negated, not subtracted from the height.
    input.PostMouseMove(Flip(input, e.x, e.y), Vec2(static_cast<float>(e.xrel), static_cast<float>(-e.yrel)));
}

void FeedSdlEvent(InputSystem& input, const SdlMouseButtonEvent& e) {
    if (e.fromTouch) return;
    MouseButton button = e.button == 3 ? MouseButton::Right : e.button == 2 ? MouseButton::Middle : MouseButton::Left;
    if (e.button < 1 || e.button > 3) return;
    // The move goes first so the press is handled at the place of the click.
    input.PostMouseMove(Flip(input, e.x, e.y), Vec2(0.0f));
    input.PostMouseButton(button, e.down);
}

void FeedSdlEvent(InputSystem& input, const SdlMouseWheelEvent& e) {
    float sign = e.flipped ? -1.0f : 1.0f;
    input.PostScroll(Vec2(e.x, e.y) * sign);
}

void FeedSdlEvent(InputSystem& input, const SdlTouchFingerEvent& e) {
    // On a screen 1000 pixels high, y 0.25 from the top becomes 750 from the bottom.
    Vec2 position(e.x * static_cast<float>(input.ScreenWidth()), (1.0f - e.y) * static_cast<float>(input.ScreenHeight()));
    TouchPhase phase = e.type == SdlTouchFingerEvent::Type::Down   ? TouchPhase::Began
                       : e.type == SdlTouchFingerEvent::Type::Up   ? TouchPhase::Ended
                                                                   : TouchPhase::Moved;
    input.PostTouch(e.fingerId, phase, position);
}

void FeedSdlEvent(InputSystem& input, const SdlWindowSizeEvent& e) { input.SetScreen(e.width, e.height, e.dpi); }

void FeedSdlEvent(InputSystem& input, const SdlFocusEvent& e) {
    if (e.gained) return;
    // Only keys that are down get a release; their real key-up may go to another window.
    for (int k = 1; k < kKeyCount; ++k)
        if (input.GetKey(static_cast<Key>(k))) input.PostKey(static_cast<Key>(k), false);
    for (int b = 0; b < kMouseButtonCount; ++b)
        if (input.GetMouseButton(static_cast<MouseButton>(b))) input.PostMouseButton(static_cast<MouseButton>(b), false);
}

}  // namespace engine
