/*
 * Builds an off-centre perspective matrix from the tangents of four signed angles. Opposite angles
 * must differ, as must the two planes, or the divisions are by zero.
 */
#include "engine/render/EyeView.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace ballpoint {

Matrix4x4 EyeProjectionMatrix(const EyeView& eye, float nearPlane, float farPlane) {
    const float left = nearPlane * std::tan(eye.angleLeft * Mathf::DEG2RAD);
    const float right = nearPlane * std::tan(eye.angleRight * Mathf::DEG2RAD);
    const float bottom = nearPlane * std::tan(eye.angleDown * Mathf::DEG2RAD);
    const float top = nearPlane * std::tan(eye.angleUp * Mathf::DEG2RAD);
    Matrix4x4 result;
    // With 45 degrees on both sides and a near plane of 0.1, right is 0.1 and left -0.1: the scale
    // is 0.2 / 0.2 = 1 and the skew below is 0.
    result(0, 0) = 2.0f * nearPlane / (right - left);
    result(0, 2) = (right + left) / (right - left);
    result(1, 1) = 2.0f * nearPlane / (top - bottom);
    result(1, 2) = (top + bottom) / (top - bottom);
    result(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    result(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    result(3, 2) = -1.0f;
    // GL looks down -z; the engine's cameras look down +z (see Camera::ProjectionMatrix).
    return result * Matrix4x4::Scale({1, 1, -1});
}

}  // namespace ballpoint
