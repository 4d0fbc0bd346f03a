/*
 * Turns a collider's shape and its object's scale into final dimensions, compares two such
 * results, and computes the world box around one. From fills only the fields its kind uses and
 * leaves the rest at their defaults, which lets SameGeometry compare them all without looking at
 * the kind.
 */
#include "engine/physics/internal/ScaledShape.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/CollisionMesh.h"

namespace ballpoint {

namespace {

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Vector3 AxisVector(CapsuleAxis axis) {
    switch (axis) {
        case CapsuleAxis::X: return Vector3::Right();
        case CapsuleAxis::Z: return Vector3::Forward();
        default: return Vector3::Up();
    }
}

}  // namespace

ScaledShape ScaledShape::From(const ColliderShape& shape, Vector3 scale) {
    const Vector3 size = Abs(scale);
    ScaledShape scaled;
    scaled.kind = shape.kind;
    // Keeps the scale's sign, so a negative scale mirrors the offset while the sizes below stay
    // positive.
    scaled.center = Vector3::Scale(shape.center, scale);
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            scaled.halfExtents = Abs(Vector3::Scale(shape.size, scale)) * 0.5f;
            break;
        case ColliderShape::Kind::Sphere:
            scaled.radius = std::fabs(shape.radius) * std::max({size.x, size.y, size.z});
            break;
        case ColliderShape::Kind::Capsule: {
            // The cast relies on the axes being numbered 0, 1, 2 for x, y, z; the remainder then
            // picks the other two.
            const int along = static_cast<int>(shape.axis);
            const float girth = std::max(size[(along + 1) % 3], size[(along + 2) % 3]);
            scaled.axis = shape.axis;
            scaled.radius = std::fabs(shape.radius) * girth;
            // Height includes the caps: height 2 and radius 0.5 along z, scaled (0.2, 0.2, 3),
            // give radius 0.1 and half length 3 - 0.1 = 2.9. A height below the diameter clamps to
            // zero, leaving a sphere.
            scaled.halfLength = std::max(0.0f, std::fabs(shape.height) * size[along] * 0.5f - scaled.radius);
            break;
        }
        case ColliderShape::Kind::Mesh:
            scaled.meshScale = scale;
            scaled.mesh = shape.mesh;
            scaled.convex = shape.convex;
            break;
    }
    return scaled;
}

// Leaves out the center, so a caller must handle a changed offset itself. Meshes compare by
// pointer: an equal copy counts as different.
bool ScaledShape::SameGeometry(const ScaledShape& other) const {
    return kind == other.kind && halfExtents == other.halfExtents && radius == other.radius &&
           halfLength == other.halfLength && axis == other.axis && meshScale == other.meshScale &&
           mesh == other.mesh && convex == other.convex;
}

Bounds ScaledShape::WorldBounds(Vector3 position, Quaternion rotation) const {
    const Vector3 middle = position + rotation * center;
    switch (kind) {
        case ColliderShape::Kind::Box: {
            // Summing the turned half axes' absolute parts reaches the farthest corner: half
            // extents (2, 1, 1) turned 90 degrees about y give (1, 1, 2).
            const Vector3 x = Abs(rotation * Vector3{halfExtents.x, 0, 0});
            const Vector3 y = Abs(rotation * Vector3{0, halfExtents.y, 0});
            const Vector3 z = Abs(rotation * Vector3{0, 0, halfExtents.z});
            return {middle, x + y + z};
        }
        case ColliderShape::Kind::Sphere:
            return {middle, Vector3{radius, radius, radius}};
        case ColliderShape::Kind::Capsule: {
            const Vector3 reach = Abs(rotation * (AxisVector(axis) * halfLength));
            return {middle, reach + Vector3{radius, radius, radius}};
        }
        case ColliderShape::Kind::Mesh: {
            if (!mesh || mesh->Vertices().empty()) return {middle, Vector3::Zero()};
            // Starts from a real vertex, so the box doesn't stretch to take in the origin.
            Vector3 low = position + rotation * Vector3::Scale(mesh->Vertices().front(), meshScale);
            Vector3 high = low;
            for (const Vector3& vertex : mesh->Vertices()) {
                const Vector3 world = position + rotation * Vector3::Scale(vertex, meshScale);
                low = Vector3::Min(low, world);
                high = Vector3::Max(high, world);
            }
            return Bounds::FromMinMax(low, high);
        }
    }
    return {middle, Vector3::Zero()};
}

}  // namespace ballpoint
