#pragma once

#include <bitset>
#include <cstdint>
#include <string_view>

#include "engine/math/Vector2.h"

namespace ballpoint {

// The keys the desktop emulator knows. Their names (DesktopKeyName) are those of the window
// layer's keys, so filling DesktopInputState from a window is a loop over names.
enum class DesktopKey : std::uint8_t {
    W, A, S, D, Q, E,
    Up, Down, Left, Right,
    Tab, H,
    I, J, K, L, O,
    Digit1, Digit2,
    Escape, Backspace,
    LeftShift, F, F1,
    Home, End, Delete, PageDown, X, Z, C,
    Digit3, Digit4,
    Count
};

enum class DesktopMouseButton : std::uint8_t { Left, Right, Middle, Count };

std::string_view DesktopKeyName(DesktopKey key);

// One frame of keyboard and mouse for the desktop emulator, filled from the window.
struct DesktopInputState {
    std::bitset<static_cast<std::size_t>(DesktopKey::Count)> keysHeld;
    std::bitset<static_cast<std::size_t>(DesktopMouseButton::Count)> buttonsHeld;
    Vector2 mouse;         // -1..1 across the window, y up, (0, 0) at the centre
    float aspect = 16.0f / 9.0f;  // the window's width over its height
    float wheelDelta = 0;  // scroll since the previous frame; > 0 scrolls away from the user
    bool focused = true;   // without focus every key and button counts as released

    bool IsHeld(DesktopKey key) const {
        return key != DesktopKey::Count && keysHeld.test(static_cast<std::size_t>(key));
    }
    bool IsHeld(DesktopMouseButton button) const {
        return button != DesktopMouseButton::Count && buttonsHeld.test(static_cast<std::size_t>(button));
    }
    void SetHeld(DesktopKey key, bool held) {
        if (key != DesktopKey::Count) keysHeld.set(static_cast<std::size_t>(key), held);
    }
    void SetHeld(DesktopMouseButton button, bool held) {
        if (button != DesktopMouseButton::Count) buttonsHeld.set(static_cast<std::size_t>(button), held);
    }
};

}  // namespace ballpoint
