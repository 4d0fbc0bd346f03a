#pragma once

#include <cassert>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace ballpoint {

// A 4x4 matrix stored column-major: m[col * 4 + row], so GetColumn(3) is the
// translation and the array can be handed to GL as is. Points are columns multiplied
// on the right: (a * b).MultiplyPoint(p) == a.MultiplyPoint(b.MultiplyPoint(p)).
// A default-constructed matrix is all zeros; start from Identity(). == is exact.
struct Matrix4x4 {
    float m[16] = {};

    static constexpr Matrix4x4 Identity() {
        Matrix4x4 result;
        result.m[0] = result.m[5] = result.m[10] = result.m[15] = 1.0f;
        return result;
    }
    static constexpr Matrix4x4 Zero() { return {}; }

    // Translate(position) * Rotate(rotation) * Scale(scale): scale first, then rotate, then move.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 offset);
    static Matrix4x4 Rotate(Quaternion rotation);
    static Matrix4x4 Scale(Vector3 scale);

    // Projection for GL. It expects right-handed eye coordinates, the camera looking down
    // -z: flip z of the engine's left-handed camera space (where the camera looks down +z)
    // first, e.g. Perspective(...) * Scale({1, 1, -1}) * worldToCamera. Eye depth -near
    // maps to clip depth -1 and -far to +1 (GL clip space); fovDegrees is the full vertical
    // field of view, aspect is width / height.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
    // Orthographic projection for GL with the same expectations as Perspective: x in
    // left..right and y in bottom..top map to -1..1, eye depth -near..-far to -1..1.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane,
                           float farPlane);
    // The pose of an object at from looking at to: TRS(from, LookRotation(to - from, up), One).
    // Its Inverse() is the left-handed world-to-camera matrix of a camera placed so.
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up = Vector3::Up());

    constexpr float& operator()(int row, int col) {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }
    constexpr float operator()(int row, int col) const {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }

    Vector4 GetColumn(int col) const;
    void SetColumn(int col, Vector4 column);
    Vector4 GetRow(int row) const;
    void SetRow(int row, Vector4 values);
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    // The general inverse; a singular matrix gives Zero().
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    float Determinant() const;

    // Full product with the divide by w (projections); w = 0 is left undivided.
    Vector3 MultiplyPoint(Vector3 point) const;
    // Affine product: rotation, scale and translation, no projective row.
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    // Direction: the upper 3x3 only, no translation.
    Vector3 MultiplyVector(Vector3 direction) const;
    Vector4 operator*(Vector4 v) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace ballpoint
