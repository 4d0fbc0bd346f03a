#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

// One eye of a headset to draw this frame. Every camera draws it from its own pose moved by the
// eye's offset, through the eye's field of view (asymmetric: left and down negative, degrees),
// into a GL texture of the headset's.
struct EyeView {
    Vector3 offsetPosition;
    Quaternion offsetRotation;
    float angleLeft = -45;
    float angleRight = 45;
    float angleUp = 45;
    float angleDown = -45;
    unsigned texture = 0;
    int width = 0;
    int height = 0;
};

// The projection of an eye's field of view, for the engine's z-forward camera space.
Matrix4x4 EyeProjectionMatrix(const EyeView& eye, float nearPlane, float farPlane);

}  // namespace ballpoint
