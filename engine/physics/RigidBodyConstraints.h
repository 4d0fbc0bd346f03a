#pragma once

#include <cstdint>

namespace ballpoint {

// Axes along which a rigid body may not move or about which it may not turn (world axes). Flags
// combine with | and &.
enum class RigidBodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
    return static_cast<RigidBodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidBodyConstraints operator&(RigidBodyConstraints a, RigidBodyConstraints b) {
    return static_cast<RigidBodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool HasAll(RigidBodyConstraints value, RigidBodyConstraints flags) { return (value & flags) == flags; }

}  // namespace ballpoint
