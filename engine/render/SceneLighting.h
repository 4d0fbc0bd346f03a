#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

// The one directional light and the ambient term of the lit shaders, in world space.
struct SceneLighting {
    Vector3 directionToLight = Vector3{0.3f, 1.0f, -0.5f}.Normalized();
    Color lightColor = {0.7f, 0.7f, 0.7f, 1.0f};
    Color ambientColor = {0.4f, 0.4f, 0.4f, 1.0f};
};

}  // namespace ballpoint
