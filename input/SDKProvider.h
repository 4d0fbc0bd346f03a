#pragma once

#include <cstdint>

namespace ballpoint {

// The family of the loaded XR runtime, from its name.
enum class SDKProvider : std::int32_t { Unknown = 0, OculusSDK = 1, OpenVR = 2 };

}  // namespace ballpoint
