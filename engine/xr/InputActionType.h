#pragma once

#include <cstdint>

namespace ballpoint {

// Value actions report the bound value as it is; button actions report pressed or not.
enum class InputActionType : std::uint8_t { Value, Button };

}  // namespace ballpoint
