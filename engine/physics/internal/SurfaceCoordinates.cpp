/*
 * Turns a world-space point on a collider into texture coordinates. At carries the point and
 * normal into the shape's own unrotated frame, and the shape's kind then picks the box or the mesh
 * path. The box path chooses a face from the normal alone, while the mesh path relies on the
 * triangle index and does not look at the normal.
 */
#include "engine/physics/internal/SurfaceCoordinates.h"

#include <cmath>

#include "engine/physics/CollisionMesh.h"
#include "engine/physics/internal/ScaledShape.h"

namespace ballpoint {

namespace {

Vector2 OnBox(const ScaledShape& shape, Vector3 local, Vector3 normal) {
    const Vector3 size = shape.halfExtents * 2.0f;
    // A box with no thickness along an axis gives 0 here, the middle of the face, instead of
    // dividing by zero.
    auto across = [](float value, float length) { return length > 0 ? value / length : 0.0f; };
    const float x = across(local.x, size.x), y = across(local.y, size.y), z = across(local.z, size.z);
    const Vector3 n{std::fabs(normal.x), std::fabs(normal.y), std::fabs(normal.z)};
    Vector2 uv;
    // The largest normal component picks the face, ties going to x and then y. With a size of 2
    // along x and local.x = 0.5, x is 0.25, so u is 0.75 on the top face and 0.25 on the bottom
    // one, which is seen from below.
    if (n.x >= n.y && n.x >= n.z) {
        uv = normal.x > 0 ? Vector2{0.5f + z, 0.5f + y} : Vector2{0.5f - z, 0.5f + y};
    } else if (n.y >= n.z) {
        uv = normal.y > 0 ? Vector2{0.5f + x, 0.5f + z} : Vector2{0.5f - x, 0.5f + z};
    } else {
        uv = normal.z > 0 ? Vector2{0.5f - x, 0.5f + y} : Vector2{0.5f + x, 0.5f + y};
    }
    return {Mathf::Clamp01(uv.x), Mathf::Clamp01(uv.y)};
}

Vector2 OnMesh(const ScaledShape& shape, Vector3 local, int triangleIndex) {
    const CollisionMesh* mesh = shape.mesh.get();
    // An index such as -1 would otherwise read outside the triangle list.
    if (!mesh || mesh->Uv().empty() || triangleIndex < 0 || triangleIndex >= mesh->TriangleCount()) return {};
    const auto first = static_cast<std::size_t>(triangleIndex) * 3;
    const std::uint32_t i0 = mesh->Triangles()[first], i1 = mesh->Triangles()[first + 1], i2 = mesh->Triangles()[first + 2];
    // The local point has lost its rotation and position but still carries the scale, so the
    // corners must be scaled to match it.
    const Vector3 a = Vector3::Scale(mesh->Vertices()[i0], shape.meshScale);
    const Vector3 b = Vector3::Scale(mesh->Vertices()[i1], shape.meshScale);
    const Vector3 c = Vector3::Scale(mesh->Vertices()[i2], shape.meshScale);
    // Barycentric weights of the point's projection onto the triangle.
    const Vector3 ab = b - a, ac = c - a, ap = local - a;
    const float d00 = Vector3::Dot(ab, ab), d01 = Vector3::Dot(ab, ac), d11 = Vector3::Dot(ac, ac);
    const float d20 = Vector3::Dot(ap, ab), d21 = Vector3::Dot(ap, ac);
    const float denominator = d00 * d11 - d01 * d01;
    // A triangle with almost no area has no usable weights, so its first corner stands for the
    // whole.
    if (std::fabs(denominator) < 1e-20f) return mesh->Uv()[i0];
    // With corners (0,0,0), (1,0,0), (0,1,0) and the point (0.25, 0.5, 0), wb is 0.25, wc 0.5 and
    // wa 0.25.
    const float wb = (d11 * d20 - d01 * d21) / denominator;
    const float wc = (d00 * d21 - d01 * d20) / denominator;
    const float wa = 1.0f - wb - wc;
    return mesh->Uv()[i0] * wa + mesh->Uv()[i1] * wb + mesh->Uv()[i2] * wc;
}

}  // namespace

Vector2 SurfaceCoordinates::At(const ScaledShape& shape, Vector3 position, Quaternion rotation, Vector3 point,
                               Vector3 normal, int triangleIndex) {
    const Quaternion inverse = Quaternion::Inverse(rotation);
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            return OnBox(shape, inverse * (point - position), inverse * normal);
        case ColliderShape::Kind::Mesh:
            return OnMesh(shape, inverse * (point - position), triangleIndex);
        default:
            return {};
    }
}

}  // namespace ballpoint
