/*
 * Translates key codes to text and back through one table of names whose position in the array
 * equals the numeric value of the key.
 */
#include "engine/render/Key.h"

#include <array>

namespace ballpoint {

namespace {

// The order must match the Key enum exactly, since lookups go by position. A name too many fails
// to compile, but a missing one shifts those after it.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> NAMES = {
    "Unknown",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Space", "Enter", "Escape", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "Up", "Down", "Left", "Right",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Minus", "Equal", "LeftBracket", "RightBracket", "Semicolon", "Apostrophe", "Comma", "Period", "Slash", "Backslash",
    "GraveAccent",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

}  // namespace

std::string_view KeyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    // Key::Count, or a negative value turned huge by the cast, gives "Unknown".
    return index < NAMES.size() ? NAMES[index] : NAMES[0];
}

Key KeyFromName(std::string_view name) {
    for (std::size_t i = 1; i < NAMES.size(); ++i) {
        if (NAMES[i] == name) return static_cast<Key>(i);
    }
    return Key::Unknown;
}

}  // namespace ballpoint
