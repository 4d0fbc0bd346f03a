/*
 * Holds a colour as plain floats whose arithmetic can run at compile time. Alpha goes through the
 * same arithmetic as red, green and blue, with no premultiplying. The clamped blend limits t and
 * then shares the unclamped formula, so both agree for t within 0..1.
 */
#pragma once

#include <cstdint>

#include "engine/math/Mathf.h"

namespace ballpoint {

// A linear RGBA colour, four floats nominally 0..1 (arithmetic does not clamp).
// == compares exactly; use Approximately for tolerance.
struct Color {
    // Alpha defaults to 1, so a default-constructed colour equals Black(), not Clear(), and {1, 0,
    // 0} is opaque red.
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    // Slightly warm on purpose, not pure (1, 1, 0).
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // Bytes 0..255 to 0..1.
    static constexpr Color FromRgba8(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                     std::uint8_t alpha = 255) {
        // Dividing by 255.0f makes byte 255 exactly 1 and keeps the division out of integers,
        // where 128 / 255 would be 0 instead of about 0.502.
        return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    }

    static constexpr Color LerpUnclamped(Color from, Color to, float t) {
        // t outside 0..1 extrapolates: a channel going from 0.2 to 0.6 at t = 1.5 reaches about
        // 0.8.
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }
    static constexpr Color Lerp(Color from, Color to, float t) {
        return LerpUnclamped(from, to, Mathf::Clamp01(t));
    }
    // True when every channel differs by at most tolerance.
    static constexpr bool Approximately(Color x, Color y, float tolerance = 1e-5f) {
        // A NaN channel fails its <= test, so such a colour does not match even itself.
        return Mathf::Abs(x.r - y.r) <= tolerance && Mathf::Abs(x.g - y.g) <= tolerance &&
               Mathf::Abs(x.b - y.b) <= tolerance && Mathf::Abs(x.a - y.a) <= tolerance;
    }

    constexpr Color& operator+=(Color o) { r += o.r; g += o.g; b += o.b; a += o.a; return *this; }
    constexpr Color& operator-=(Color o) { r -= o.r; g -= o.g; b -= o.b; a -= o.a; return *this; }
    constexpr Color& operator*=(float s) { r *= s; g *= s; b *= s; a *= s; return *this; }
};

constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
// Component product: tinting one colour by another.
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, Color c) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
// Alpha is divided too, which makes averaging work: two opaque colours add up to alpha 2, and / 2
// brings it back to 1.
constexpr Color operator/(Color c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
constexpr bool operator==(Color x, Color y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(Color x, Color y) { return !(x == y); }

}  // namespace ballpoint
