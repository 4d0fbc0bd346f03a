#pragma once

#include <bitset>

#include "engine/math/Vector2.h"
#include "engine/render/Key.h"

namespace ballpoint {

// The keyboard and mouse as the window saw them this frame (gathered in the input phase). Without a
// window it stays as injected (RenderModule::InjectInput), all released by default.
struct WindowInput {
    std::bitset<static_cast<std::size_t>(Key::Count)> keysHeld;
    std::bitset<static_cast<std::size_t>(MouseButton::Count)> buttonsHeld;
    Vector2 mousePixels;       // from the window's top-left corner, y down
    Vector2 mouseNormalized;   // -1..1 across the window, y up, (0, 0) at the centre
    Vector2 wheelDelta;        // scroll since the previous frame; y > 0 scrolls away from the user
    bool focused = false;
    int windowWidth = 0;
    int windowHeight = 0;

    bool IsHeld(Key key) const { return key != Key::Count && keysHeld.test(static_cast<std::size_t>(key)); }
    bool IsHeld(MouseButton button) const {
        return button != MouseButton::Count && buttonsHeld.test(static_cast<std::size_t>(button));
    }
    void SetHeld(Key key, bool held) {
        if (key != Key::Count) keysHeld.set(static_cast<std::size_t>(key), held);
    }
    void SetHeld(MouseButton button, bool held) {
        if (button != MouseButton::Count) buttonsHeld.set(static_cast<std::size_t>(button), held);
    }
};

}  // namespace ballpoint
