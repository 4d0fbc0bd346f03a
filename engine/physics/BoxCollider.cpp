#include "engine/physics/BoxCollider.h"

namespace ballpoint {

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    ShapeChanged();
}

void BoxCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = _center;
    shape.size = _size;
    return shape;
}

}  // namespace ballpoint
