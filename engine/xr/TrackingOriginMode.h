#pragma once

#include <cstdint>
#include <string_view>

namespace ballpoint {

// Where the tracking space has its origin. Floor puts it on the floor below the play area.
enum class TrackingOriginMode : std::uint8_t { Unknown = 0, Device = 1, Floor = 2, Unbounded = 3 };

// "Unknown", "Device", "Floor", "Unbounded": the names that log lines use.
constexpr std::string_view TrackingOriginModeName(TrackingOriginMode mode) {
    switch (mode) {
        case TrackingOriginMode::Device: return "Device";
        case TrackingOriginMode::Floor: return "Floor";
        case TrackingOriginMode::Unbounded: return "Unbounded";
        case TrackingOriginMode::Unknown: break;
    }
    return "Unknown";
}

// One bit per mode, for what an input subsystem supports.
constexpr std::uint32_t TrackingOriginModeBit(TrackingOriginMode mode) { return 1u << static_cast<int>(mode); }

// Whether the engine treats the space as standing in one place or walking about a room.
enum class TrackingSpaceType : std::uint8_t { Stationary = 0, RoomScale = 1 };

}  // namespace ballpoint
