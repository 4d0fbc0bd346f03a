/*
 * Writes the math value types as text by unpacking their floats into one shared tuple printer.
 * That helper alone handles precision, so the operators add only labels and brackets and return
 * the stream for chaining.
 */
#include "engine/math/MathPrint.h"

#include <initializer_list>
#include <limits>
#include <ostream>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace ballpoint {

namespace {

// Prints "(a, b, ...)" at round-trip precision, leaving the stream's settings as they were.
std::ostream& PrintTuple(std::ostream& out, std::initializer_list<float> values) {
    // max_digits10 is 9 for an IEEE single, so 0.1f prints as 0.100000001. The call returns the
    // previous precision, which is put back after the last value.
    const std::streamsize oldPrecision = out.precision(std::numeric_limits<float>::max_digits10);
    out << '(';
    // Empty for the first value only, which avoids a leading or trailing comma.
    const char* separator = "";
    for (float value : values) {
        out << separator << value;
        separator = ", ";
    }
    out << ')';
    out.precision(oldPrecision);
    return out;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Vector2& v) { return PrintTuple(out, {v.x, v.y}); }
std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return PrintTuple(out, {v.x, v.y, v.z});
}
std::ostream& operator<<(std::ostream& out, const Vector4& v) {
    return PrintTuple(out, {v.x, v.y, v.z, v.w});
}
std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
    return PrintTuple(out, {q.x, q.y, q.z, q.w});
}
std::ostream& operator<<(std::ostream& out, const Color& c) {
    // The prefix tells a colour from a Vector4: opaque red prints as RGBA(1, 0, 0, 1).
    out << "RGBA";
    return PrintTuple(out, {c.r, c.g, c.b, c.a});
}
std::ostream& operator<<(std::ostream& out, const Matrix4x4& m) {
    out << '[';
    for (int row = 0; row < 4; ++row) {
        if (row > 0) out << ", ";
        // Tuples are rows, although the matrix is stored by columns, so a translation appears as
        // the last number of the first three tuples.
        PrintTuple(out, {m(row, 0), m(row, 1), m(row, 2), m(row, 3)});
    }
    return out << ']';
}
std::ostream& operator<<(std::ostream& out, const Ray& ray) {
    out << "Ray(origin ";
    PrintTuple(out, {ray.origin.x, ray.origin.y, ray.origin.z});
    out << ", direction ";
    PrintTuple(out, {ray.direction.x, ray.direction.y, ray.direction.z});
    return out << ')';
}
std::ostream& operator<<(std::ostream& out, const Bounds& bounds) {
    out << "Bounds(center ";
    PrintTuple(out, {bounds.center.x, bounds.center.y, bounds.center.z});
    out << ", extents ";
    // Extents are half sizes: a box from 0 to 2 on every axis prints center (1, 1, 1), extents (1,
    // 1, 1).
    PrintTuple(out, {bounds.extents.x, bounds.extents.y, bounds.extents.z});
    return out << ')';
}

}  // namespace ballpoint
