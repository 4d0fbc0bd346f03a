#pragma once

#include <cstddef>
#include <memory>

class btTypedConstraint;

namespace ballpoint {

class BodyState;
class Joint;
class PhysicsScene;

// The Bullet constraint behind one enabled joint. It waits (with no constraint) until the rigid
// body on its own object and its connected body both take part; either leaving takes the
// constraint down and the joint waits again.
class JointState {
public:
    JointState(PhysicsScene& scene, Joint& joint);
    ~JointState();
    JointState(const JointState&) = delete;
    JointState& operator=(const JointState&) = delete;

    PhysicsScene& Scene() const { return _scene; }

    Joint* joint;  // none once the joint has left
    BodyState* own = nullptr;
    BodyState* connected = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    bool queued = false;
    bool needsBuild = true;
    bool needsSettings = true;
    bool waiting = false;
    bool missingBodyLogged = false;
    std::size_t slot = 0;

    // Makes the constraint if both ends are there; false while waiting.
    bool Build();
    void ApplySettings();
    // Before a step: drives with a finite maximum force are softened so as not to exceed it.
    void LimitDriveForces();
    void TearDown();

private:
    PhysicsScene& _scene;
};

}  // namespace ballpoint
