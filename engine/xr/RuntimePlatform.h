#pragma once

#include <cstdint>

namespace ballpoint {

// What the game runs on. A standalone headset is Android; a PC with a tethered headset is not.
enum class RuntimePlatform : std::uint8_t { Linux = 0, Windows = 1, Android = 2 };

}  // namespace ballpoint
