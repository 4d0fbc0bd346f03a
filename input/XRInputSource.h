#pragma once

#include <cstdint>

namespace ballpoint {

// Where InputBridge reads the controllers each frame: the engine's XR device layer, the headset
// runtime's own controller input, two sources that read nothing, or the action-based input system.
enum class XRInputSource : std::int32_t { XRInput = 0, RuntimeInput = 1, SteamVR = 2, Pico = 3, ActionInput = 4 };

}  // namespace ballpoint
