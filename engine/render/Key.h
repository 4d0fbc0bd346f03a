#pragma once

#include <string_view>

namespace ballpoint {

// Keyboard keys by position on a US layout, independent of the windowing library.
enum class Key {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Enter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    Up, Down, Left, Right,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equal, LeftBracket, RightBracket, Semicolon, Apostrophe, Comma, Period, Slash, Backslash, GraveAccent,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class MouseButton { Left, Right, Middle, Count };

// "A", "Space", "LeftShift", ... ; and back (Unknown for names that are not keys).
std::string_view KeyName(Key key);
Key KeyFromName(std::string_view name);

}  // namespace ballpoint
