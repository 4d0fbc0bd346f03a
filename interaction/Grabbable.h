#pragma once

#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/JointMotion.h"
#include "engine/physics/RigidBodyInterpolation.h"
#include "input/ControllerHand.h"
#include "interaction/GrabEnums.h"

namespace ballpoint {

class Collider;
class ConfigurableJoint;
class GrabPoint;
class GrabbableEvents;
class Grabber;
class InputBridge;
class RigidBody;

// Makes its scene object something a hand can hold. It carries the grab settings, records which
// grabbers hold it, performs the grab (a grab-target transform goes under the hand and the body or
// a joint is prepared for the physics mode) and the release (the body is restored and, if wanted,
// thrown with the hand's velocity), steers the held object toward the hand every physics step,
// flies a remotely grabbed object to the hand, keeps the colliders it touches while held, lets go
// when pulled too far from the hand, and raises the grab events on the receivers of its object.
//
// A grabbable that is neither held nor flying does not tick (no per-frame or per-step work). The grabber
// (Grabber) decides when to grab and when to let go and calls GrabItem and DropItem.
class Grabbable : public Component {
public:
    static void Describe(Describer<Grabbable>& describer);

    static constexpr const char* BREAK_DISTANCE_MESSAGE = "Break Distance Exceeded. Dropping item.";
    static constexpr const char* GRAB_TRANSFORM_NAME = "Grab Transform";
    static constexpr const char* GRAB_TRANSFORM_SECONDARY_NAME = "Grab Transform Secondary";
    static constexpr const char* LOOK_AT_TRANSFORM_NAME = "LookAtTransformTemp";

    // Authored settings, with the defaults of a new component.
    ballpoint::GrabButton GrabButton = ballpoint::GrabButton::Inherit;
    // Spelled so; holds a HoldType.
    HoldType Grabtype = HoldType::Inherit;
    ballpoint::GrabPhysics GrabPhysics = ballpoint::GrabPhysics::Velocity;
    GrabType GrabMechanic = GrabType::Precise;
    float GrabSpeed = 15;
    bool RemoteGrabbable = false;
    float RemoteGrabDistance = 2;
    float ThrowForceMultiplier = 2;
    // 0 never breaks the hold.
    float BreakDistance = 0;
    bool HideHandGraphics = false;
    bool ParentToHands = false;
    bool ParentHandModel = true;
    bool SnapHandModel = true;
    bool CanBeDropped = true;
    bool ForceDisableKinematicOnDrop = false;
    bool InstantMovement = false;
    HandPoseId CustomHandPose = HandPoseId::Default;
    OtherGrabBehavior SecondaryGrabBehavior = OtherGrabBehavior::None;
    TwoHandedPositionType TwoHandedPosition = TwoHandedPositionType::Lerp;
    // Spelled so.
    float TwoHandedPostionLerpAmount = 0.5f;
    TwoHandedRotationType TwoHandedRotation = TwoHandedRotationType::Slerp;
    float TwoHandedRotationLerpAmount = 0.5f;
    TwoHandedDropMechanic TwoHandedDropBehavior = TwoHandedDropMechanic::Drop;
    TwoHandedLookDirection TwoHandedLookVector = TwoHandedLookDirection::Horizontal;
    float SecondHandLookSpeed = 40;
    Ref<Grabbable> SecondaryGrabbable;
    Ref<Grabbable> OtherGrabbableMustBeGrabbed;
    float CollisionSpring = 3000;
    float CollisionSlerp = 500;
    JointMotion CollisionLinearMotionX = JointMotion::Free;
    JointMotion CollisionLinearMotionY = JointMotion::Free;
    JointMotion CollisionLinearMotionZ = JointMotion::Free;
    JointMotion CollisionAngularMotionX = JointMotion::Free;
    JointMotion CollisionAngularMotionY = JointMotion::Free;
    JointMotion CollisionAngularMotionZ = JointMotion::Free;
    bool ApplyCorrectiveForce = true;
    float MoveVelocityForce = 3000;
    float MoveAngularVelocityForce = 90;
    bool AddControllerVelocityOnDrop = true;
    std::vector<Ref<Transform>> GrabPoints;

    // Public state.
    bool BeingHeld = false;
    double LastGrabTime = 0;
    double LastDropTime = 0;
    // The grab point of the primary hand's grab, if it carries one.
    Ref<GrabPoint> ActiveGrabPoint;
    // The marker the physics joint looks at with two hands; cleared by the release.
    Ref<Transform> SecondaryLookAtTransform;

    const std::vector<Ref<Grabber>>& HeldByGrabbers() const { return heldByGrabbers; }
    bool BeingHeldWithTwoHands() const;
    bool RecentlyCollided() const;
    bool CanBeMoved() const { return canBeMoved; }
    bool DidParentHands() const { return didParentHands; }
    float OriginalScale() const { return _originalScale; }
    Vector3 grabPosition() const;
    Vector3 GrabPositionOffset() const;
    Vector3 GrabRotationOffset() const;
    Transform* grabTransform();
    Transform* grabTransformSecondary();
    double lastCollisionSeconds() const { return _lastCollisionSeconds; }
    double lastNoCollisionSeconds() const { return _lastNoCollisionSeconds; }
    double requestSpringTime() const { return _requestSpringTime; }
    const std::vector<Ref<Collider>>& Collisions() const { return collisions; }
    bool RemoteGrabbing() const { return remoteGrabbing; }
    bool IsLocked() const { return grabbableIsLocked; }

    // The hand takes hold: called by the grabber's GrabGrabbable once its HeldGrabbable is this object.
    virtual void GrabItem(Grabber* grabbedBy);
    // Starts a remote-grab flight toward the grabber.
    virtual void GrabRemoteItem(Grabber* grabbedBy);
    virtual void DropItem(Grabber* droppedBy, bool resetVelocity, bool resetParent);
    virtual void DropItem(Grabber* droppedBy) { DropItem(droppedBy, true, true); }
    virtual void DropItem(bool resetVelocity, bool resetParent) { DropItem(GetPrimaryGrabber(), resetVelocity, resetParent); }
    // Sets the throw: the velocity times ThrowForceMultiplier (ignored when not finite) and the
    // angular velocity as it is.
    virtual void Release(Vector3 velocity, Vector3 angularVelocity);
    // May a grabber pick it up now.
    virtual bool IsGrabbable() const;
    virtual Grabber* GetPrimaryGrabber() const;
    virtual Grabber* GetClosestGrabber() const;
    virtual Transform* GetClosestGrabPoint(const Grabber* grabber) const;
    Transform* GetGrabPoint() const { return primaryGrabOffset.Get(); }
    static ControllerHand GetControllerHand(const Grabber* grabber);
    virtual void AddValidGrabber(Grabber* grabber);
    virtual void RemoveValidGrabber(Grabber* grabber);
    // Abandons a remote flight: the body's kinematic flag as at creation, no flight, no contacts.
    void ResetGrabbing();
    void ResetParent();
    void UpdateOriginalParent();
    void UpdateOriginalParent(Transform* parent) { originalParent = parent; }
    void ResetScale();

    // Collision filter of the held contacts: projectiles, clips, joints and the player's body do
    // not count.
    virtual bool IsValidCollision(const Collider* collider) const;
    virtual void parentHandGraphics(Grabber* grabber);

    // Movement while held.
    virtual Vector3 GetGrabberWithGrabPointOffset(const Grabber* grabber, const Transform* grabPoint) const;
    virtual Quaternion GetGrabberWithOffsetWorldRotation(const Grabber* grabber) const;
    virtual Vector3 GetGrabberVector3(const Grabber* grabber, bool isSecondary);
    virtual Quaternion GetGrabberQuaternion(const Grabber* grabber, bool isSecondary);
    Vector3 GetGrabbersAveragedPosition();
    Quaternion GetGrabbersAveragedRotation();
    // Keeps the physics joint soft until now + seconds (or a later time already asked for).
    virtual void RequestSpringTime(float seconds);
    virtual void UpdateFixedJoints();
    virtual void UpdatePhysicsJoints();
    virtual void UpdateKinematicPhysics();
    virtual void UpdateVelocityPhysics();

    // The player rig's moves: a held object is put in the hand's frame before and back after.
    virtual void SubscribeToMoveEvents();
    virtual void UnsubscribeFromMoveEvents();
    void LockGrabbable() { LockGrabbable(true, false, false); }
    void LockGrabbableWithRotation() { LockGrabbable(true, true, true); }
    virtual void LockGrabbable(bool lockPosition, bool lockRotation, bool overridePriorLock);
    virtual void UnlockGrabbable();

protected:
    void OnCreated() override;
    void OnEveryFrame() override;
    void OnPhysicsStep() override;
    void OnCollisionStart(const Collision& collision) override;
    void OnCollisionContinue(const Collision& collision) override;
    void OnCollisionEnd(const Collision& collision) override;
    void OnDisabled() override;
    void OnApplicationQuit() override { quitting = true; }

    virtual void setupConfigJointGrab(Grabber* grabber, GrabType grabType);
    virtual void setupFixedJointGrab(Grabber* grabber, GrabType grabType);
    virtual void setupKinematicGrab(Grabber* grabber, GrabType grabType);
    virtual void setupVelocityGrab(Grabber* grabber, GrabType grabType);

private:
    // Grab.
    void PrimaryGrab(Grabber& grabber);
    void SecondHandGrab(Grabber& grabber);
    void checkParentHands(Grabber* grabber);
    void positionHandGraphics(Grabber* grabber);
    void AddHolder(Grabber& grabber);
    void RemoveHolder(Grabber* grabber);
    Transform& EnsureGrabTransform(Ref<Transform>& slot, const char* name);

    // Release (GrabbableRelease.cpp).
    void ReleasePrimary(Grabber* droppedBy, bool resetVelocity, bool resetParent);
    void TransferToOtherHand();
    void RestoreBody();
    void HeldUpkeep();
    void RaiseInputEvents(Grabber& grabber);

    // Movement (GrabbableMovement.cpp).
    void RemoteFlight();
    void movePosition(Vector3 position);
    void moveRotation(Quaternion rotation);
    void setPositionSpring(float spring, float damper);
    void setSlerpDrive(float slerp, float damper);
    void SetJointMotions(JointMotion x, JointMotion y, JointMotion z, JointMotion ax, JointMotion ay, JointMotion az);
    void moveWithVelocity();
    void rotateWithVelocity();
    Vector3 getRemotePosition(const Grabber* grabber);
    Quaternion getRemoteRotation(const Grabber* grabber);
    void checkSecondaryLook();
    void rotateGrabber(bool lerp);
    void ClearLookAtMarker();
    void SetContinuousWhileDynamic();
    bool HasContacts() const { return !collisions.empty(); }
    Transform* OwnParent() const { return GetTransform().Parent(); }

    // The one switch of the per-frame and per-step work.
    void RefreshTicking();

    // Creation snapshot.
    Ref<RigidBody> rigid;
    Ref<Collider> col;
    Ref<InputBridge> input;
    std::vector<Ref<GrabbableEvents>> events;
    bool wasKinematic = false;
    bool usedGravity = true;
    CollisionDetectionMode initialCollisionMode = CollisionDetectionMode::Discrete;
    RigidBodyInterpolation initialInterpolationMode = RigidBodyInterpolation::None;
    HandPoseId initialHandPoseId = HandPoseId::Default;
    Ref<Transform> originalParent;
    float _originalScale = 1;
    bool canBeMoved = false;

    std::vector<Ref<Grabber>> validGrabbers;
    std::vector<Ref<Grabber>> heldByGrabbers;
    bool heldListExists = false;
    Ref<Transform> primaryGrabOffset;
    Ref<Transform> secondaryGrabOffset;
    Ref<Transform> _grabTransform;
    Ref<Transform> _grabTransformSecondary;
    Ref<ConfigurableJoint> connectedJoint;

    std::vector<Ref<Collider>> collisions;
    double _lastCollisionSeconds = 0;
    double _lastNoCollisionSeconds = 0;
    double _requestSpringTime = 0;

    bool remoteGrabbing = false;
    Ref<Grabber> flyingTo;
    float journeyLength = 0;
    bool didParentHands = false;
    Vector3 previousPosition;
    double lastItemTeleportTime = -1;
    bool recentlyTeleported = false;
    bool quitting = false;

    // Locking during the player's moves.
    bool subscribedToEvents = false;
    std::vector<Subscription> _moveSubscriptions;
    bool grabbableIsLocked = false;
    bool lockPos = false;
    bool lockRot = false;
    Ref<Transform> priorParent;
    Vector3 priorLocalOffsetPosition;
    Quaternion priorLocalOffsetRotation;
    Ref<Grabber> priorPrimaryGrabber;

    // Scratch values of the angular steering.
    float angle = 0;
    Vector3 axis;
    Vector3 angularTarget;
    Vector3 angularMovement;

};

}  // namespace ballpoint
