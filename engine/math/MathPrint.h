#pragma once

#include <iosfwd>

namespace ballpoint {

struct Bounds;
struct Color;
struct Matrix4x4;
struct Quaternion;
struct Ray;
struct Vector2;
struct Vector3;
struct Vector4;

// Readable stream forms for logs and test failure messages, kept out of the value
// headers so they need not pull in <ostream>. Floats print with enough digits to
// tell apart values that differ in the last bit.
std::ostream& operator<<(std::ostream& out, const Vector2& v);
std::ostream& operator<<(std::ostream& out, const Vector3& v);
std::ostream& operator<<(std::ostream& out, const Vector4& v);
std::ostream& operator<<(std::ostream& out, const Quaternion& q);
std::ostream& operator<<(std::ostream& out, const Color& c);
std::ostream& operator<<(std::ostream& out, const Matrix4x4& m);
std::ostream& operator<<(std::ostream& out, const Ray& ray);
std::ostream& operator<<(std::ostream& out, const Bounds& bounds);

}  // namespace ballpoint
