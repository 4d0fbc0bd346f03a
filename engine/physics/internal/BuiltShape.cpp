/*
 * Turns a scaled shape description into the matching Bullet shape and keeps the arrays that a
 * triangle mesh reads from. Build chooses by kind, raises sizes that are too small and scales mesh
 * points as it copies them. When a mesh offers nothing to build, the result still carries its
 * description but its Shape() is null, so callers have to check.
 */
#include "engine/physics/internal/BuiltShape.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "engine/physics/CollisionMesh.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/internal/BulletMath.h"

namespace ballpoint {

namespace {

// Degenerate (flat or zero) sizes still give a shape the solver can work with.
constexpr float MIN_DIMENSION = 1e-4f;

// Bullet's capsule length leaves out the round ends: radius 0.5 with halfLength 0.5 gives length 1
// and a full height of 2. Without a straight part the capsule is simply a sphere.
std::unique_ptr<btCollisionShape> MakeCapsule(const ScaledShape& scaled) {
    const float radius = std::max(scaled.radius, MIN_DIMENSION);
    if (scaled.halfLength <= 0) return std::make_unique<btSphereShape>(radius);
    const float length = scaled.halfLength * 2.0f;
    switch (scaled.axis) {
        case CapsuleAxis::X: return std::make_unique<btCapsuleShapeX>(radius, length);
        case CapsuleAxis::Z: return std::make_unique<btCapsuleShapeZ>(radius, length);
        default: return std::make_unique<btCapsuleShape>(radius, length);
    }
}

std::unique_ptr<btCollisionShape> MakeBox(const ScaledShape& scaled, const PhysicsSettings& settings) {
    const Vector3 half = Vector3::Max(scaled.halfExtents, Vector3{MIN_DIMENSION, MIN_DIMENSION, MIN_DIMENSION});
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    const float smallest = std::min({half.x, half.y, half.z});
    // The margin follows the thinnest side, so a thin box is not mostly margin. With a fraction of
    // 0.1, a half thickness of 0.005 gets at most 0.0005. Bullet takes a box's margin from inside
    // it, so the outer size stays the same.
    box->setMargin(std::min(settings.maximumMargin, smallest * settings.marginFraction));
    return box;
}

}  // namespace

// These are defaulted here, where the Bullet types are complete, because the owning pointers need
// that to delete them.
BuiltShape::BuiltShape() = default;
BuiltShape::~BuiltShape() = default;
// Moving a vector hands over its buffer, so the raw pointers held by the mesh interface stay valid
// in the new object.
BuiltShape::BuiltShape(BuiltShape&&) noexcept = default;
BuiltShape& BuiltShape::operator=(BuiltShape&&) noexcept = default;

BuiltShape BuiltShape::Build(const ScaledShape& scaled, const PhysicsSettings& settings, bool forceConvex) {
    BuiltShape built;
    built._scaled = scaled;
    switch (scaled.kind) {
        case ColliderShape::Kind::Box: built._shape = MakeBox(scaled, settings); break;
        case ColliderShape::Kind::Sphere:
            built._shape = std::make_unique<btSphereShape>(std::max(scaled.radius, MIN_DIMENSION));
            break;
        case ColliderShape::Kind::Capsule: built._shape = MakeCapsule(scaled); break;
        case ColliderShape::Kind::Mesh: {
            if (!scaled.mesh || !scaled.mesh->IsValid()) break;
            const CollisionMesh& mesh = *scaled.mesh;
            if (scaled.convex || forceConvex) {
                if (mesh.Vertices().empty()) break;
                auto hull = std::make_unique<btConvexHullShape>();
                for (const Vector3& vertex : mesh.Vertices()) {
                    // The false puts off recomputing the bounds for each point; they are computed
                    // once after the loop.
                    hull->addPoint(ToBullet(Vector3::Scale(vertex, scaled.meshScale)), false);
                }
                hull->recalcLocalAabb();
                hull->setMargin(settings.convexMargin);
                built._shape = std::move(hull);
                // True just when the hull was imposed on a collider that had not asked to be
                // convex.
                built._forcedConvex = !scaled.convex;
                break;
            }
            if (mesh.TriangleCount() == 0) break;
            // Both arrays must be complete before the interface is made, since it keeps raw
            // pointers into them. Adding to them later could move the buffers and leave the shape
            // reading freed memory.
            built._vertices.reserve(mesh.Vertices().size() * 3);
            for (const Vector3& vertex : mesh.Vertices()) {
                const Vector3 placed = Vector3::Scale(vertex, scaled.meshScale);
                built._vertices.insert(built._vertices.end(), {placed.x, placed.y, placed.z});
            }
            built._indices.assign(mesh.Triangles().begin(), mesh.Triangles().end());
            built._meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                mesh.TriangleCount(), built._indices.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(mesh.Vertices().size()), built._vertices.data(), static_cast<int>(3 * sizeof(float)));
            // The shape refers to the interface without owning it, so the two are kept together
            // here. The true asks for a compressed bounding tree.
            built._shape = std::make_unique<btBvhTriangleMeshShape>(built._meshInterface.get(), true);
            break;
        }
    }
    return built;
}

}  // namespace ballpoint
