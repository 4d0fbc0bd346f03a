/*
 * Provides an upright capsule that is moved on request. Its dimensions form a shape like any other
 * collider's, and changing them notifies the base. A move first brings the physics scene up to
 * date, then lets CharacterMover do the work, and keeps the resulting flags on the component.
 */
#include "engine/physics/CharacterCapsule.h"

#include "engine/content/Registration.h"
#include "engine/physics/internal/CharacterMover.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/PhysicsScene.h"

namespace ballpoint {

void CharacterCapsule::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CharacterCapsule::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CharacterCapsule::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

CollisionFlags CharacterCapsule::Move(Vector3 motion) {
    // Without a live state there is no scene to move in. This exit and the one below leave _flags
    // as the last completed move set it.
    if (!IsActiveAndEnabled() || !State()) return CollisionFlags::None;
    PhysicsScene& scene = State()->Scene();
    // Pending changes must be applied before the move, or the mover would work against an outdated
    // scene.
    scene.Flush();
    // Fetched again because the flush may have changed the state; a pointer taken before it must
    // not be reused.
    ColliderState* state = State();
    if (!state || !state->object) return CollisionFlags::None;
    // IsGrounded() is evaluated before _flags is replaced, so the mover learns whether the
    // character stood on the ground before this motion.
    _flags = CharacterMover::Move(scene, *state, *this, motion, IsGrounded());
    return _flags;
}

ColliderShape CharacterCapsule::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.center = _center;
    shape.radius = _radius;
    shape.height = _height;
    // Fixed to the local y axis, with no direction field to author. Skin width, step offset and
    // slope limit aren't part of the shape; the mover receives the component itself.
    shape.axis = CapsuleAxis::Y;
    return shape;
}

namespace {
const ComponentRegistration<CharacterCapsule> REGISTRATION("CharacterCapsule");

std::string NotNegative(const float& value) { return value >= 0 ? std::string() : std::string("must not be negative"); }
}  // namespace

void CharacterCapsule::Describe(Describer<CharacterCapsule>& describer) {
    // Every number but slopeLimit is checked against negative values; center may lie anywhere.
    describer.Base<Collider>()
        .Property("center", &CharacterCapsule::Center, &CharacterCapsule::SetCenter)
        .Property("radius", &CharacterCapsule::Radius, &CharacterCapsule::SetRadius, &NotNegative)
        .Property("height", &CharacterCapsule::Height, &CharacterCapsule::SetHeight, &NotNegative)
        .Property("skinWidth", &CharacterCapsule::SkinWidth, &CharacterCapsule::SetSkinWidth, &NotNegative)
        .Property("stepOffset", &CharacterCapsule::StepOffset, &CharacterCapsule::SetStepOffset, &NotNegative)
        .Property("slopeLimit", &CharacterCapsule::SlopeLimit, &CharacterCapsule::SetSlopeLimit);
}

}  // namespace ballpoint
