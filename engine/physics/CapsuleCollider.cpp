/*
 * Keeps the measurements of a capsule, reports each change to the collider base, and hands them
 * out as a shape description. Static objects register the component and the names of its axis
 * values, and the description binds the fields to the same setters that code uses.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/content/Registration.h"

namespace ballpoint {

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

// Changes only which local axis the height runs along; radius, height and centre keep their
// values.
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
    // Passed on as set, even when below the diameter: radius 0.5 with height 0.2 arrives here
    // unchanged.
    shape.height = _height;
    shape.axis = _direction;
    return shape;
}

namespace {
const ComponentRegistration<CapsuleCollider> REGISTRATION("CapsuleCollider");
// These strings are the spellings tied to the enum values, so renaming one affects content that
// uses it.
const EnumRegistration<CapsuleAxis> AXIS_NAMES("CapsuleAxis",
                                               {{"X", CapsuleAxis::X}, {"Y", CapsuleAxis::Y}, {"Z", CapsuleAxis::Z}});

// Gives an empty string for an acceptable value and the complaint otherwise; written as >= so that
// NaN is refused too.
std::string NotNegative(const float& value) { return value >= 0 ? std::string() : std::string("must not be negative"); }
}  // namespace

void CapsuleCollider::Describe(Describer<CapsuleCollider>& describer) {
    // Radius and height are checked one at a time, so no rule here relates them to each other.
    describer.Base<Collider>()
        .Property("center", &CapsuleCollider::Center, &CapsuleCollider::SetCenter)
        .Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius, &NotNegative)
        .Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight, &NotNegative)
        .Property("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection);
}

}  // namespace ballpoint
