#pragma once

#include <cstdint>

namespace ballpoint {

// Where a character capsule's last move touched something: its sides, its top or its bottom.
enum class CollisionFlags : std::uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool HasAny(CollisionFlags value, CollisionFlags flags) { return (value & flags) != CollisionFlags::None; }

}  // namespace ballpoint
