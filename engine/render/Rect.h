#pragma once

#include "engine/math/Vector2.h"

namespace ballpoint {

// An axis-aligned rectangle of the user-interface plane: its lower-left corner and its size.
struct Rect {
    Vector2 min;
    Vector2 size;

    constexpr Vector2 Max() const { return min + size; }
    constexpr Vector2 Center() const { return min + size * 0.5f; }
    constexpr bool Contains(Vector2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
    }
};

constexpr bool operator==(const Rect& a, const Rect& b) { return a.min == b.min && a.size == b.size; }
constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

}  // namespace ballpoint
