#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

// Bullet takes our coordinates as they are: it has no handedness of its own.
inline btVector3 ToBullet(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBullet(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBullet(Vector3 position, Quaternion rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace ballpoint
