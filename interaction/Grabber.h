#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "input/ControllerHand.h"
#include "interaction/GrabEnums.h"
#include "interaction/GrabbableEvent.h"

namespace ballpoint {

class ConfigurableJoint;
class Grabbable;
class GrabbablesInTrigger;
class InputBridge;
class RigidBody;
class VelocityTracker;

// One hand's grabbing. Every frame it reads the hand's grip and trigger from the input bridge,
// keeps the candidate events of the nearest grabbables up to date, and grabs or lets go (at most
// one of the two). What is within reach comes from the GrabbablesInTrigger on the same object (its
// trigger collider and a RemoteGrabber volume); the hand's velocity for throwing from a
// VelocityTracker. ForceGrab and ForceRelease act like a grab or release input every frame they
// are set (the tracked-hand pinch sets them). The object wants a kinematic rigid body; it gets a
// configurable joint for the physics-joint mode when it has none.
//
// A grabber that is switched off or destroyed lets go of what it holds.
class Grabber : public Component {
public:
    static void Describe(Describer<Grabber>& describer);

    static constexpr const char* INHERIT_WARNING =
        "Inherit found on both Grabber and Grabbable. Consider updating the Grabber's DefaultHoldType";
    static constexpr float REMOTE_GRAB_TIMEOUT = 5;

    // Authored settings.
    ControllerHand HandSide = ControllerHand::Left;
    HoldType DefaultHoldType = HoldType::HoldDown;
    ballpoint::GrabButton DefaultGrabButton = ballpoint::GrabButton::Grip;
    float GripAmount = 0.9f;
    float ReleaseGripAmount = 0.5f;
    float GrabCheckSeconds = 0.5f;
    Ref<Grabbable> EquipGrabbableOnStart;
    Ref<Transform> HandsGraphics;
    bool ForceGrab = false;
    bool ForceRelease = false;
    GrabbableEvent onGrabEvent;
    GrabbableEvent onReleaseEvent;
    Ref<VelocityTracker> velocityTracker;

    // State.
    Ref<Grabbable> HeldGrabbable;
    double LastDropTime = 0;
    bool FreshGrip = true;

    bool HoldingItem() const;
    bool RemoteGrabbingItem() const;
    Grabbable* FlyingGrabbable() const;
    GrabbablesInTrigger* GrabsInTrigger() const;
    Vector3 handsGraphicsGrabberOffset() const { return _handsGraphicsGrabberOffset; }
    Vector3 handsGraphicsGrabberOffsetRotation() const { return _handsGraphicsGrabberOffsetRotation; }
    RigidBody* OwnRigidBody() const;
    ConfigurableJoint* GrabJoint() const;

    virtual bool InputCheckGrab();
    virtual bool GetInputDownForGrabbable(const Grabbable* grabbable);
    virtual ballpoint::GrabButton GetGrabButton(const Grabbable* grabbable) const;
    // Grabs the closest candidate in reach, or starts a remote grab; true when a grab happened.
    virtual bool TryGrab();
    // Takes hold of the item now (letting go of anything else first).
    virtual void GrabGrabbable(Grabbable* item);
    // Called by the grabbable's release when this hand's hold ends.
    virtual void DidDrop();
    virtual void HideHandGraphics();
    virtual void ResetHandGraphics();
    // Lets go of the held object if it may be dropped, and abandons a remote grab.
    virtual void TryRelease();
    virtual Vector3 GetGrabberAveragedVelocity() const;
    virtual Vector3 GetGrabberAveragedAngularVelocity() const;
    // Abandons a remote grab in progress.
    void resetFlyingGrabbable();

protected:
    void OnFirstActive() override;
    void OnEveryFrame() override;
    void OnDisabled() override;

private:
    HoldType getHoldType(const Grabbable* grabbable) const;
    float getGrabInput(ballpoint::GrabButton button) const;
    bool getToggleInput(ballpoint::GrabButton button) const;
    bool inputCheckRelease();
    struct CandidateCalls;
    void checkGrabbableEvents();
    void ChangeCandidate(Ref<Grabbable>& previous, Grabbable* current, const CandidateCalls& calls);
    void UpdateFreshGrip();

    Ref<RigidBody> rb;
    Ref<GrabbablesInTrigger> grabsInTrigger;
    Ref<InputBridge> input;
    Ref<ConfigurableJoint> joint;
    Ref<Grabbable> previousClosest;
    Ref<Grabbable> previousClosestRemote;
    Ref<Grabbable> flyingGrabbable;
    float flyingTime = 0;
    float currentGrabTime = 0;
    bool _started = false;

    // The hand model's pose at start, to put it back after a hold.
    Ref<Transform> handsGraphicsParent;
    Vector3 handsGraphicsPosition;
    Quaternion handsGraphicsRotation;
    Vector3 _handsGraphicsGrabberOffset;
    Vector3 _handsGraphicsGrabberOffsetRotation;
};

}  // namespace ballpoint
