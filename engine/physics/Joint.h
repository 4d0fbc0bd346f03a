#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

class JointState;
class RigidBody;

// Ties the rigid body on its own object to a connected body, or to the world when there is none.
// `anchor` is a point in the own object's local space, `connectedAnchor` one in the connected
// object's (or in world space); the joint holds the two together, its axes being the own object's.
// With autoConfigureConnectedAnchor the connected anchor is taken, when the joint is made, as
// wherever the anchor is then. The rotation the two bodies have towards each other at that moment
// is the joint's rest rotation. A connected body that is destroyed leaves the joint idle.
// A joint without a rigid body on its own object logs an error once and does nothing.
class Joint : public Component {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<Joint>& describer);

    ~Joint() override;

    // None means the world.
    RigidBody* ConnectedBody() const;
    void SetConnectedBody(RigidBody* body);
    Vector3 Anchor() const { return _anchor; }
    void SetAnchor(Vector3 anchor);
    Vector3 ConnectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(Vector3 anchor);
    bool AutoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    // Whether the two connected bodies still collide with each other.
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);

protected:
    Joint();
    // Subclasses call this when a setting that the running joint can take in place changed.
    void SettingsChanged();

    void OnEnabled() final;
    void OnDisabled() final;
    void OnDestroyed() final;

private:
    // "connectedBody" in content files: a reference to a rigid body.
    Ref<RigidBody> ConnectedBodyRef() const;
    void SetConnectedBodyRef(Ref<RigidBody> body);

    friend class JointState;
    friend class PhysicsScene;

    // Anchors and bodies changed: the joint is made anew.
    void StructureChanged();

    Ref<RigidBody> _connectedBody;
    bool _connectedToBody = false;
    Vector3 _anchor;
    Vector3 _connectedAnchor;
    bool _autoConfigureConnectedAnchor = true;
    bool _enableCollision = false;

    JointState* _state = nullptr;
    bool _missingModuleLogged = false;
};

}  // namespace ballpoint
