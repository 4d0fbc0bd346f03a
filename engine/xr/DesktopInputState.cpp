/*
 * Looks up a key's name by its enum value, so the table must keep the exact order of DesktopKey; a
 * swapped pair would compile and misname both keys.
 */
#include "engine/xr/DesktopInputState.h"

#include <array>

namespace ballpoint {

std::string_view DesktopKeyName(DesktopKey key) {
    static constexpr std::array<std::string_view, static_cast<std::size_t>(DesktopKey::Count)> NAMES{
        "W",  "A", "S", "D", "Q", "E", "Up",     "Down",   "Left",  "Right",     "Tab",
        "H",  "I", "J", "K", "L", "O", "Digit1", "Digit2", "Escape", "Backspace", "LeftShift", "F", "F1",
        "Home", "End", "Delete", "PageDown", "X", "Z", "C", "Digit3", "Digit4",
    };
    // Count lies one past the last name.
    if (key == DesktopKey::Count) return "";
    return NAMES[static_cast<std::size_t>(key)];
}

}  // namespace ballpoint
