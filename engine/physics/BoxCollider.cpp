/*
 * Keeps a box's size and centre, reports each change to the collider base, and hands both out as a
 * shape description. The same getters and setters are bound to content field names, so authored
 * values take the same path as calls from code.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/content/Registration.h"

namespace ballpoint {

void BoxCollider::SetSize(Vector3 size) {
    // Stored before the notification, so a Shape() call made from it would see the new size.
    // Negative sizes aren't rejected here, only by the check in Describe.
    _size = size;
    ShapeChanged();
}

void BoxCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    // Built afresh from unscaled local values; fields a box has no use for keep their defaults.
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = _center;
    shape.size = _size;
    return shape;
}

namespace {
const ComponentRegistration<BoxCollider> REGISTRATION("BoxCollider");
}  // namespace

void BoxCollider::Describe(Describer<BoxCollider>& describer) {
    describer.Base<Collider>()
        .Property("center", &BoxCollider::Center, &BoxCollider::SetCenter)
        .Property("size", &BoxCollider::Size, &BoxCollider::SetSize, [](const Vector3& size) {
            // An empty string means accepted. Zero passes, while NaN fails because its comparison
            // is false.
            return size.x >= 0 && size.y >= 0 && size.z >= 0 ? std::string() : std::string("must not be negative");
        });
}

}  // namespace ballpoint
