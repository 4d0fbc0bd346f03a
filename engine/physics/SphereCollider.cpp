#include "engine/physics/SphereCollider.h"

namespace ballpoint {

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void SphereCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.center = _center;
    shape.radius = _radius;
    return shape;
}

}  // namespace ballpoint
