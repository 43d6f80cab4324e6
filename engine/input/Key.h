#pragma once
// Keyboard keys and mouse buttons. Key values are the USB HID keyboard usage codes (the numbering SDL
// scancodes use), so a window layer maps scancodes straight across. Names are the ones control paths use:
// "<Keyboard>/space", "<Keyboard>/leftArrow", "<Keyboard>/a", "<Keyboard>/1".
#include <optional>
#include <string_view>

namespace engine {

enum class Key : int {
    None = 0,
    A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit1 = 30, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    Enter = 40, Escape = 41, Backspace = 42, Tab = 43, Space = 44, Minus = 45, Equals = 46,
    LeftBracket = 47, RightBracket = 48, Backslash = 49, Semicolon = 51, Quote = 52, Backquote = 53,
    Comma = 54, Period = 55, Slash = 56, CapsLock = 57,
    F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Insert = 73, Home = 74, PageUp = 75, Delete = 76, End = 77, PageDown = 78,
    RightArrow = 79, LeftArrow = 80, DownArrow = 81, UpArrow = 82,
    LeftCtrl = 224, LeftShift = 225, LeftAlt = 226, LeftMeta = 227,
    RightCtrl = 228, RightShift = 229, RightAlt = 230, RightMeta = 231,
};
inline constexpr int kKeyCount = 256;

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };
inline constexpr int kMouseButtonCount = 3;

// Case-insensitive.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

}  // namespace engine
