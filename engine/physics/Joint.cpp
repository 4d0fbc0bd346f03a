/*
 * Keeps a joint's settings and passes its life cycle and changes on to the physics scene. Enabling
 * adds the joint, disabling or destroying removes it, and `_state` links the two in between.
 * Setters store first and then report either a structural change or one the running joint can
 * absorb; without a state nothing is reported.
 */
#include "engine/physics/Joint.h"

#include "engine/content/Registration.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/JointState.h"
#include "engine/physics/internal/MissingModule.h"
#include "engine/physics/internal/PhysicsScene.h"

namespace ballpoint {

Joint::Joint() = default;
Joint::~Joint() = default;

RigidBody* Joint::ConnectedBody() const { return _connectedBody.Get(); }

void Joint::SetConnectedBody(RigidBody* body) {
    _connectedBody = body;
    // Remembers that a body was given. Once that body is destroyed the reference reads as empty,
    // exactly as it does for a joint tied to the world, and this flag tells the two cases apart.
    _connectedToBody = body != nullptr;
    StructureChanged();
}

void Joint::SetAnchor(Vector3 anchor) {
    _anchor = anchor;
    StructureChanged();
}

void Joint::SetConnectedAnchor(Vector3 anchor) {
    _connectedAnchor = anchor;
    StructureChanged();
}

void Joint::SetAutoConfigureConnectedAnchor(bool automatic) {
    _autoConfigureConnectedAnchor = automatic;
    StructureChanged();
}

void Joint::SetEnableCollision(bool enable) {
    _enableCollision = enable;
    StructureChanged();
}

void Joint::SettingsChanged() {
    // The second argument says whether the joint must be made anew: false here, true in
    // StructureChanged.
    if (_state) _state->Scene().Changed(*this, false);
}

void Joint::StructureChanged() {
    if (_state) _state->Scene().Changed(*this, true);
}

void Joint::OnEnabled() {
    if (PhysicsModule* module = MissingModule::FindFor(*this, "joint", _missingModuleLogged)) module->Scene().Add(*this);
}

void Joint::OnDisabled() {
    if (_state) _state->Scene().Remove(*this);
}

void Joint::OnDestroyed() {
    // A joint already disabled may have no state left, in which case there is nothing to remove.
    if (_state) _state->Scene().Remove(*this);
}

namespace {
// Abstract: described only as the base of the joints.
const ComponentRegistration<Joint> REGISTRATION("Joint");
}  // namespace

void Joint::Describe(Describer<Joint>& describer) {
    describer.Property("connectedBody", &Joint::ConnectedBodyRef, &Joint::SetConnectedBodyRef)
        .Property("anchor", &Joint::Anchor, &Joint::SetAnchor)
        .Property("autoConfigureConnectedAnchor", &Joint::AutoConfigureConnectedAnchor,
                  &Joint::SetAutoConfigureConnectedAnchor)
        .Property("connectedAnchor", &Joint::ConnectedAnchor, &Joint::SetConnectedAnchor)
        .Property("enableCollision", &Joint::EnableCollision, &Joint::SetEnableCollision);
}

Ref<RigidBody> Joint::ConnectedBodyRef() const { return Ref<RigidBody>(ConnectedBody()); }

// An empty reference arrives as null and so ties the joint to the world.
void Joint::SetConnectedBodyRef(Ref<RigidBody> body) { SetConnectedBody(body.Get()); }

}  // namespace ballpoint
