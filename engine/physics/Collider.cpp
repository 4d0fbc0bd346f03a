/*
 * Connects a collider component to the physics scene: enabling adds it, and disabling or
 * destroying removes it. Between those, `_state` is the link through which changes reach the
 * scene. The setters store their value first and notify the scene only if that link exists, so a
 * collider can be configured before it takes part. World bounds are worked out from the transform,
 * while raycasts use the physics state.
 */
#include "engine/physics/Collider.h"

#include "engine/content/Registration.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/MissingModule.h"
#include "engine/physics/internal/PhysicsQueries.h"
#include "engine/physics/internal/PhysicsScene.h"
#include "engine/physics/internal/ScaledShape.h"

namespace ballpoint {

namespace {

// Increments before returning, so the first collider gets 1 and 0 is never handed out.
std::uint64_t NextSerial() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace

SceneObject* Collision::OtherObject() const {
    Collider* other = collider.Get();
    return other ? &other->Owner() : nullptr;
}

Collider::Collider() : _serial(NextSerial()) {}

Collider::~Collider() = default;

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    if (_state) _state->Scene().TriggerChanged(*this);
}

void Collider::ShapeChanged() {
    if (_state) _state->Scene().ShapeChanged(*this);
}

void Collider::OnEnabled() {
    if (PhysicsModule* module = MissingModule::FindFor(*this, "collider", _missingModuleLogged)) module->Scene().Add(*this);
}

void Collider::OnDisabled() {
    if (_state) _state->Scene().Remove(*this);
}

// Forget comes after Remove and does not depend on `_state`, so a collider that is already
// disabled is forgotten too. The module is looked up through Engine because `_state` may be null
// here.
void Collider::OnDestroyed() {
    if (_state) _state->Scene().Remove(*this);
    if (PhysicsModule* module = Engine::FindModule<PhysicsModule>()) module->Scene().Forget(*this);
}

Bounds Collider::WorldBounds() const {
    if (!IsActiveAndEnabled()) return {};
    const Transform& transform = GetTransform();
    return ScaledShape::From(Shape(), transform.LossyScale()).WorldBounds(transform.Position(), transform.Rotation());
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!IsActiveAndEnabled() || !_state) return false;
    _state->Scene().Flush();
    // Flush applies pending changes, which may clear `_state`, so it is tested again before being
    // dereferenced.
    if (!_state) return false;
    return PhysicsQueries::RaycastCollider(*_state, ray, maxDistance, hit);
}

RigidBody* Collider::AttachedRigidBody() const {
    // While a state exists its answer is final: a null body there means static, and the hierarchy
    // is not searched.
    if (_state) return _state->body ? _state->body->body : nullptr;
    if (IsCharacter()) return nullptr;
    // Starts at the collider's own object and climbs, so the nearest enabled body wins and
    // disabled ones are passed over.
    for (const SceneObject* object = &Owner(); object; object = object->Parent()) {
        for (RigidBody* body : object->GetComponents<RigidBody>()) {
            if (body->IsActiveAndEnabled()) return body;
        }
    }
    return nullptr;
}

namespace {
// Abstract: described only as the base of the colliders.
const ComponentRegistration<Collider> REGISTRATION("Collider");
}  // namespace

void Collider::Describe(Describer<Collider>& describer) {
    describer.Property("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger);
}

}  // namespace ballpoint
