/*
 * Describes a sphere to the collider base class by its centre and radius; both setters store the
 * value and then call ShapeChanged to announce it.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/content/Registration.h"

namespace ballpoint {

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void SphereCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

// Built afresh from the fields on each call, so a shape obtained earlier does not follow later
// changes.
ColliderShape SphereCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.center = _center;
    shape.radius = _radius;
    return shape;
}

namespace {
const ComponentRegistration<SphereCollider> REGISTRATION("SphereCollider");
}  // namespace

void SphereCollider::Describe(Describer<SphereCollider>& describer) {
    describer.Base<Collider>()
        .Property("center", &SphereCollider::Center, &SphereCollider::SetCenter)
        .Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius,
                  [](const float& radius) { return radius >= 0 ? std::string() : std::string("must not be negative"); });
}

}  // namespace ballpoint
