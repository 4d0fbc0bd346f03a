/*
 * Holds a shared mesh and a convex flag and describes them as a shape; either setter reports the
 * change through the base class.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/content/Registration.h"

namespace ballpoint {

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    _mesh = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    _convex = convex;
    ShapeChanged();
}

// Centre and size keep their defaults, as the vertices already carry position and extent.
ColliderShape MeshCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Mesh;
    shape.mesh = _mesh;
    shape.convex = _convex;
    return shape;
}

namespace {
const ComponentRegistration<MeshCollider> REGISTRATION("MeshCollider");
}  // namespace

void MeshCollider::Describe(Describer<MeshCollider>& describer) {
    // Only the flag is described for content; the mesh itself is supplied through SetMesh.
    describer.Base<Collider>().Property("convex", &MeshCollider::Convex, &MeshCollider::SetConvex);
}

}  // namespace ballpoint
