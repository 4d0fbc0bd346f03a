#include "engine/physics/CapsuleCollider.h"

namespace ballpoint {

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleAxis direction) {
    _direction = direction;
    ShapeChanged();
}

void CapsuleCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.center = _center;
    shape.radius = _radius;
    shape.height = _height;
    shape.axis = _direction;
    return shape;
}

}  // namespace ballpoint
