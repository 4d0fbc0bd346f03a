#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

// The view of the scene's directional light for its shadow map: an orthographic box around a
// centre (the camera), halfExtent metres to each side across the light and depthRange metres
// along it either way. World points go to GL clip space (x, y, z in -1..1, z growing away from the
// light). The box moves in whole texels of a map `texels` wide, so shadows do not shimmer as the
// camera moves.
struct ShadowProjection {
    static Matrix4x4 Fit(Vector3 directionToLight, Vector3 centre, float halfExtent, float depthRange, int texels);
};

}  // namespace ballpoint
