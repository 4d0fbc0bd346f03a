#pragma once

#include "engine/math/Vector3.h"

namespace ballpoint {

// A half line from origin. The constructor normalises direction, so distances along
// the ray are metres; a zero direction stays zero.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    Ray() = default;
    Ray(Vector3 rayOrigin, Vector3 rayDirection)
        : origin(rayOrigin), direction(rayDirection.Normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace ballpoint
