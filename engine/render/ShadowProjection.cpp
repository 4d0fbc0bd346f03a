/*
 * Builds an orthographic world-to-clip matrix from three perpendicular axes, one along the light
 * and two across it, each filling one row.
 */
#include "engine/render/ShadowProjection.h"

#include <cmath>

#include "engine/math/Vector4.h"

namespace ballpoint {

Matrix4x4 ShadowProjection::Fit(Vector3 directionToLight, Vector3 centre, float halfExtent, float depthRange,
                                int texels) {
    const Vector3 along = -directionToLight.Normalized();
    // The cross product with up shrinks to nothing as the light nears vertical, so right takes
    // over there.
    const Vector3 reference = std::fabs(along.y) > 0.99f ? Vector3::Right() : Vector3::Up();
    const Vector3 across = Vector3::Cross(reference, along).Normalized();
    const Vector3 up = Vector3::Cross(along, across);

    const float texel = 2.0f * halfExtent / static_cast<float>(texels > 0 ? texels : 1);
    // Rounds down to a whole texel: with halfExtent 16 and 64 texels a texel is 0.5, and 3.7
    // becomes 3.5. Depth is not snapped, as it does not move the map's grid.
    const auto snap = [texel](float value) { return std::floor(value / texel) * texel; };
    const float centreAcross = snap(Vector3::Dot(centre, across));
    const float centreUp = snap(Vector3::Dot(centre, up));
    const float centreAlong = Vector3::Dot(centre, along);

    Matrix4x4 m = Matrix4x4::Identity();
    m.SetRow(0, {across.x / halfExtent, across.y / halfExtent, across.z / halfExtent, -centreAcross / halfExtent});
    m.SetRow(1, {up.x / halfExtent, up.y / halfExtent, up.z / halfExtent, -centreUp / halfExtent});
    m.SetRow(2, {along.x / depthRange, along.y / depthRange, along.z / depthRange, -centreAlong / depthRange});
    m.SetRow(3, {0, 0, 0, 1});
    return m;
}

}  // namespace ballpoint
