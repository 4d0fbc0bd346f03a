#pragma once

#include <openxr/openxr.h>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/xr/XRView.h"

namespace ballpoint {

// OpenXR is right-handed with radians; the engine left-handed with degrees. Mirroring z is the
// whole change of handedness, and it happens here and nowhere else.
namespace OpenXRConvert {

inline Vector3 Position(const XrVector3f& v) { return {v.x, v.y, -v.z}; }
inline Quaternion Rotation(const XrQuaternionf& q) { return {-q.x, -q.y, q.z, q.w}; }
// An angular velocity is an axis times a rate: mirrored like a rotation's axis, radians to degrees.
inline Vector3 AngularVelocity(const XrVector3f& v) {
    return Vector3{-v.x, -v.y, v.z} * Mathf::RAD2DEG;
}
inline XrVector3f ToOpenXR(const Vector3& v) { return {v.x, v.y, -v.z}; }
inline XrQuaternionf ToOpenXR(const Quaternion& q) { return {-q.x, -q.y, q.z, q.w}; }

inline XRView View(const XrPosef& pose, const XrFovf& fov) {
    XRView view;
    view.position = Position(pose.position);
    view.rotation = Rotation(pose.orientation);
    view.angleLeft = fov.angleLeft * Mathf::RAD2DEG;
    view.angleRight = fov.angleRight * Mathf::RAD2DEG;
    view.angleUp = fov.angleUp * Mathf::RAD2DEG;
    view.angleDown = fov.angleDown * Mathf::RAD2DEG;
    return view;
}

inline XrFovf ToOpenXR(const XRView& view) {
    return {view.angleLeft * Mathf::DEG2RAD, view.angleRight * Mathf::DEG2RAD, view.angleUp * Mathf::DEG2RAD,
            view.angleDown * Mathf::DEG2RAD};
}

}  // namespace OpenXRConvert

}  // namespace ballpoint
