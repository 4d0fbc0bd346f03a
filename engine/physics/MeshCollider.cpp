#include "engine/physics/MeshCollider.h"

namespace ballpoint {

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    _mesh = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    _convex = convex;
    ShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Mesh;
    shape.mesh = _mesh;
    shape.convex = _convex;
    return shape;
}

}  // namespace ballpoint
