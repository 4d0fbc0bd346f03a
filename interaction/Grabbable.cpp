/*
 * Takes hold of an object on behalf of a hand. GrabItem decides between first hand, second hand
 * and swap; PrimaryGrab or SecondHandGrab then picks a grab point and places a marker transform
 * under the hand, which stands for the pose the object is to take. For the first hand, the setup
 * method of the physics mode prepares the joint or body. The chosen point lives in
 * primaryGrabOffset and feeds the offset getters, so it has to be set before they are read. A
 * remote grab starts in GrabRemoteItem, and ResetGrabbing ends the flight.
 */
#include "interaction/Grabbable.h"

#include "engine/content/Registration.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "input/InputBridge.h"
#include "interaction/GrabPoint.h"
#include "interaction/GrabbableEvents.h"
#include "interaction/Grabber.h"

namespace ballpoint {

namespace {

const ComponentRegistration<Grabbable> REGISTRATION("Grabbable");

// Serves as the starting best distance in the nearest searches, so nothing farther than this is
// picked, and as the distance reported when there is no grab marker.
constexpr float FAR_AWAY = 9999;

}  // namespace

// Only authored settings are bound here; run-time state such as BeingHeld or LastGrabTime is left
// out. The key strings repeat the field names, odd spellings included, and content depends on the
// keys.
void Grabbable::Describe(Describer<Grabbable>& d) {
    d.Field("GrabButton", &Grabbable::GrabButton)
        .Field("Grabtype", &Grabbable::Grabtype)
        .Field("GrabPhysics", &Grabbable::GrabPhysics)
        .Field("GrabMechanic", &Grabbable::GrabMechanic)
        .Field("GrabSpeed", &Grabbable::GrabSpeed)
        .Field("RemoteGrabbable", &Grabbable::RemoteGrabbable)
        .Field("RemoteGrabDistance", &Grabbable::RemoteGrabDistance)
        .Field("ThrowForceMultiplier", &Grabbable::ThrowForceMultiplier)
        .Field("BreakDistance", &Grabbable::BreakDistance)
        .Field("HideHandGraphics", &Grabbable::HideHandGraphics)
        .Field("ParentToHands", &Grabbable::ParentToHands)
        .Field("ParentHandModel", &Grabbable::ParentHandModel)
        .Field("SnapHandModel", &Grabbable::SnapHandModel)
        .Field("CanBeDropped", &Grabbable::CanBeDropped)
        .Field("ForceDisableKinematicOnDrop", &Grabbable::ForceDisableKinematicOnDrop)
        .Field("InstantMovement", &Grabbable::InstantMovement)
        .Field("CustomHandPose", &Grabbable::CustomHandPose)
        .Field("SecondaryGrabBehavior", &Grabbable::SecondaryGrabBehavior)
        .Field("TwoHandedPosition", &Grabbable::TwoHandedPosition)
        .Field("TwoHandedPostionLerpAmount", &Grabbable::TwoHandedPostionLerpAmount)
        .Field("TwoHandedRotation", &Grabbable::TwoHandedRotation)
        .Field("TwoHandedRotationLerpAmount", &Grabbable::TwoHandedRotationLerpAmount)
        .Field("TwoHandedDropBehavior", &Grabbable::TwoHandedDropBehavior)
        .Field("TwoHandedLookVector", &Grabbable::TwoHandedLookVector)
        .Field("SecondHandLookSpeed", &Grabbable::SecondHandLookSpeed)
        .Field("SecondaryGrabbable", &Grabbable::SecondaryGrabbable)
        .Field("OtherGrabbableMustBeGrabbed", &Grabbable::OtherGrabbableMustBeGrabbed)
        .Field("CollisionSpring", &Grabbable::CollisionSpring)
        .Field("CollisionSlerp", &Grabbable::CollisionSlerp)
        .Field("CollisionLinearMotionX", &Grabbable::CollisionLinearMotionX)
        .Field("CollisionLinearMotionY", &Grabbable::CollisionLinearMotionY)
        .Field("CollisionLinearMotionZ", &Grabbable::CollisionLinearMotionZ)
        .Field("CollisionAngularMotionX", &Grabbable::CollisionAngularMotionX)
        .Field("CollisionAngularMotionY", &Grabbable::CollisionAngularMotionY)
        .Field("CollisionAngularMotionZ", &Grabbable::CollisionAngularMotionZ)
        .Field("ApplyCorrectiveForce", &Grabbable::ApplyCorrectiveForce)
        .Field("MoveVelocityForce", &Grabbable::MoveVelocityForce)
        .Field("MoveAngularVelocityForce", &Grabbable::MoveAngularVelocityForce)
        .Field("AddControllerVelocityOnDrop", &Grabbable::AddControllerVelocityOnDrop)
        .Field("GrabPoints", &Grabbable::GrabPoints);
}

void Grabbable::OnCreated() {
    col = GetComponent<Collider>();
    rigid = GetComponent<RigidBody>();
    // An object without a body of its own borrows its parent's, so grabbing a part acts on the
    // whole body. Such a part still gets canBeMoved false below, because that test looks at its
    // own components only.
    if (!rigid && Owner().Parent()) rigid = Owner().Parent()->GetComponent<RigidBody>();
    input = InputBridge::Instance();
    for (GrabbableEvents* receiver : Owner().GetComponents<GrabbableEvents>()) events.emplace_back(receiver);
    collisions.clear();
    validGrabbers.clear();
    if (RigidBody* body = rigid.Get()) {
        // Taken before the first grab changes anything: the setup methods alter the collision
        // mode, the kinematic flag and gravity, and these copies keep the values from creation.
        // ResetGrabbing reads wasKinematic.
        initialCollisionMode = body->CollisionDetection();
        initialInterpolationMode = body->Interpolation();
        wasKinematic = body->IsKinematic();
        usedGravity = body->UseGravity();
    }
    originalParent = OwnParent();
    const Vector3 scale = GetTransform().LocalScale();
    _originalScale = OwnParent() ? OwnParent()->TransformVector(scale).x : scale.x;
    // PrimaryGrab overwrites CustomHandPose with the pose of the grab point; this copy brings the
    // authored pose back for a grab without a GrabPoint.
    initialHandPoseId = CustomHandPose;
    canBeMoved = GetComponent<RigidBody>() != nullptr && GetComponent<Joint>() == nullptr;
    previousPosition = GetTransform().Position();
    RefreshTicking();
}

// Has to run after a change of BeingHeld or remoteGrabbing, since it derives the ticking state
// from both; calling it again without a change is harmless to that result.
void Grabbable::RefreshTicking() {
    // Levels hold thousands of drawn pieces: only the held and the flying ones may cost a frame.
    SetTicking(BeingHeld || remoteGrabbing);
}

// True in two separate cases: two hands on this object under DualGrab, or one hand here while
// another hand holds the object named as SecondaryGrabbable.
bool Grabbable::BeingHeldWithTwoHands() const {
    if (heldByGrabbers.size() > 1 && SecondaryGrabBehavior == OtherGrabBehavior::DualGrab) return true;
    const Grabbable* secondary = SecondaryGrabbable.Get();
    return BeingHeld && secondary && secondary->BeingHeld;
}

// Stays true for 0.1 seconds after the last recorded contact: with a contact at 12.00 it holds at
// 12.08 and has ended at 12.15, unless a collider is still in the list.
bool Grabbable::RecentlyCollided() const {
    return Time::GameTimeAsDouble() - _lastCollisionSeconds <= 0.1 || !collisions.empty();
}

Vector3 Grabbable::GrabPositionOffset() const {
    const Transform* offset = primaryGrabOffset.Get();
    return offset ? offset->LocalPosition() : Vector3::Zero();
}

Vector3 Grabbable::GrabRotationOffset() const {
    const Transform* offset = primaryGrabOffset.Get();
    return offset ? offset->LocalEulerAngles() : Vector3::Zero();
}

// World position of the primary hand's grab point, or the object's own origin when no point was
// chosen.
Vector3 Grabbable::grabPosition() const {
    const Transform* offset = primaryGrabOffset.Get();
    return offset ? offset->Position() : GetTransform().Position();
}

// Creates the marker on first use and returns the same one while the slot still resolves. A reused
// marker keeps the parent and pose of its last use, so PrimaryGrab, SecondHandGrab and
// GrabRemoteItem set both themselves.
Transform& Grabbable::EnsureGrabTransform(Ref<Transform>& slot, const char* name) {
    if (Transform* existing = slot.Get()) return *existing;
    SceneObject& marker = SceneObject::Create(name, &GetTransform());
    marker.GetTransform().SetLocalPosition(Vector3::Zero());
    slot = &marker.GetTransform();
    return marker.GetTransform();
}

Transform* Grabbable::grabTransform() { return &EnsureGrabTransform(_grabTransform, GRAB_TRANSFORM_NAME); }

Transform* Grabbable::grabTransformSecondary() {
    return &EnsureGrabTransform(_grabTransformSecondary, GRAB_TRANSFORM_SECONDARY_NAME);
}

// --- Grab ---

void Grabbable::GrabItem(Grabber* grabbedBy) {
    // IsGrabbable is not consulted here, so the caller has to ask first. A held object whose
    // behaviour is None would otherwise go through the swap branch.
    if (!grabbedBy) return;
    bool primary = false;
    bool second = false;
    if (!BeingHeld) {
        primary = true;
    } else if (SecondaryGrabBehavior == OtherGrabBehavior::DualGrab) {
        second = true;
    } else {
        // Swap: the first hand lets go without a throw, then the new hand takes the object.
        DropItem(false, true);
        // The new hand is not in heldByGrabbers until AddHolder runs, so the drop above finds the
        // old hand through GetPrimaryGrabber. If the object is still held after the drop, primary
        // and second both stay false and the new hand is not recorded as a holder.
        primary = !BeingHeld;
    }
    // Set before PrimaryGrab, whose ResetGrabbing recomputes ticking: when a remote flight ends in
    // a grab, the object stays awake because it already counts as held.
    BeingHeld = true;
    LastGrabTime = Time::GameTimeAsDouble();
    if (primary) {
        PrimaryGrab(*grabbedBy);
    } else if (second) {
        SecondHandGrab(*grabbedBy);
    }
    if (HideHandGraphics) grabbedBy->HideHandGraphics();
    // Measured after the grab methods because grabPosition depends on the point PrimaryGrab has
    // just chosen.
    journeyLength = Vector3::Distance(grabPosition(), grabbedBy->GetTransform().Position());
    RefreshTicking();
}

// Records each hand once, which lets BeingHeldWithTwoHands treat a list longer than one as two
// different hands.
void Grabbable::AddHolder(Grabber& grabber) {
    heldListExists = true;
    for (const Ref<Grabber>& holder : heldByGrabbers) {
        if (holder.Get() == &grabber) return;
    }
    heldByGrabbers.emplace_back(&grabber);
}

void Grabbable::PrimaryGrab(Grabber& g) {
    // Comes first because it puts the kinematic flag back to its creation value; run after the
    // setup below, it would undo the flag that a kinematic grab sets.
    ResetGrabbing();
    primaryGrabOffset = GetClosestGrabPoint(&g);
    secondaryGrabOffset.Reset();
    ActiveGrabPoint = primaryGrabOffset ? primaryGrabOffset->Owner().GetComponent<GrabPoint>() : nullptr;
    CustomHandPose = ActiveGrabPoint ? ActiveGrabPoint->HandPose : initialHandPoseId;
    AddHolder(g);

    Transform& target = *grabTransform();
    target.SetParent(&g.GetTransform(), true);
    // The hand turns to match the grab point's orientation.
    g.GetTransform().SetLocalRotation(Quaternion::Inverse(Quaternion::Euler(GrabRotationOffset())));
    // Done after the hand has been turned: the marker is a child of the hand, so a pose given
    // earlier would have swung along with it. Set now, it matches the object's present world pose,
    // and the object is held where it is.
    if (GrabMechanic == GrabType::Precise) {
        target.SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
    } else {
        // The marker takes the hand's axes and is moved back by the point's offset. For an
        // unscaled object with a point at (0, 0.1, 0), the marker sits at (0, -0.1, 0) in the
        // hand's frame, so an object lying on the marker has that point exactly at the hand's
        // origin.
        target.SetLocalEulerAngles(Vector3::Zero());
        target.SetLocalPosition(-GrabPositionOffset());
    }

    switch (GrabPhysics) {
        case ballpoint::GrabPhysics::PhysicsJoint: setupConfigJointGrab(&g, GrabMechanic); break;
        case ballpoint::GrabPhysics::Kinematic: setupKinematicGrab(&g, GrabMechanic); break;
        case ballpoint::GrabPhysics::FixedJoint: setupFixedJointGrab(&g, GrabMechanic); break;
        case ballpoint::GrabPhysics::Velocity: setupVelocityGrab(&g, GrabMechanic); break;
        case ballpoint::GrabPhysics::None: break;
    }

    // Copied: a receiver may change the object's components.
    const std::vector<Ref<GrabbableEvents>> receivers = events;
    // Raised once the joint or body is prepared, so receivers see the object in its held state.
    // The null test covers a receiver that has gone away since the list was built.
    for (const Ref<GrabbableEvents>& receiver : receivers) {
        if (GrabbableEvents* r = receiver.Get()) r->OnGrab(&g);
    }

    checkParentHands(&g);
    Transform* hand = g.HandsGraphics.Get();
    // Applies even when ParentHandModel is off, and otherwise replaces the pose left by
    // checkParentHands: the hand model sits on the grab point, using the grabber's own position
    // and rotation offsets.
    if (GrabMechanic == GrabType::Precise && SnapHandModel && primaryGrabOffset && hand) {
        hand->SetParent(primaryGrabOffset.Get(), true);
        hand->SetLocalPosition(g.handsGraphicsGrabberOffset());
        hand->SetLocalEulerAngles(g.handsGraphicsGrabberOffsetRotation());
    }
    SubscribeToMoveEvents();
}

void Grabbable::SecondHandGrab(Grabber& g) {
    // The first hand has already prepared the body or joint, so only a second marker and the hand
    // model are handled here. ActiveGrabPoint and CustomHandPose keep describing the first hand's
    // grab.
    secondaryGrabOffset = GetClosestGrabPoint(&g);
    AddHolder(g);
    Transform& target = *grabTransformSecondary();
    target.SetParent(&g.GetTransform(), true);
    if (GrabMechanic == GrabType::Precise) {
        target.SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
    } else {
        // Not negated, unlike the primary hand's target.
        target.SetLocalEulerAngles(Vector3::Zero());
        target.SetLocalPosition(GrabPositionOffset());
    }
    checkParentHands(&g);
    Transform* hand = g.HandsGraphics.Get();
    // parentHandGraphics prefers the primary hand's point, so this step moves the second hand's
    // model over to the point chosen for its own grab.
    if (GrabMechanic == GrabType::Precise && SnapHandModel && secondaryGrabOffset && hand) {
        hand->SetParent(secondaryGrabOffset.Get(), true);
        hand->SetLocalPosition(g.handsGraphicsGrabberOffset());
        hand->SetLocalEulerAngles(g.handsGraphicsGrabberOffsetRotation());
    }
}

void Grabbable::setupConfigJointGrab(Grabber* grabber, GrabType grabType) {
    // The joint belongs to the grabber, not to this object. A grabber without one leaves
    // connectedJoint null and the grab without a joint.
    ConfigurableJoint* joint = grabber ? grabber->GrabJoint() : nullptr;
    connectedJoint = joint;
    if (!joint) return;
    if (grabType == GrabType::Snap) {
        // Snap turns the object to the marker before the body is connected, then ties the joint's
        // zero anchor to the grab point's offset. Automatic anchors are off so that this offset is
        // the one used; the Precise branch leaves them on instead.
        const Quaternion targetRotation = grabTransform()->Rotation();
        GetTransform().SetRotation(targetRotation);
        joint->SetAutoConfigureConnectedAnchor(false);
        joint->SetConnectedBody(rigid.Get());
        joint->SetAnchor(Vector3::Zero());
        joint->SetConnectedAnchor(GrabPositionOffset());
        if (RigidBody* body = rigid.Get()) body->MoveRotation(targetRotation);
    } else {
        joint->SetConnectedBody(rigid.Get());
        joint->SetAutoConfigureConnectedAnchor(true);
    }
}

void Grabbable::setupFixedJointGrab(Grabber* grabber, GrabType grabType) {
    if (!grabber) return;
    // A new joint is added to the grabber's object on each such grab. It is not stored in
    // connectedJoint, which refers to the grabber's configurable joint.
    FixedJoint& joint = grabber->Owner().AddComponent<FixedJoint>();
    joint.SetConnectedBody(rigid.Get());
    if (grabType == GrabType::Snap) {
        joint.SetAutoConfigureConnectedAnchor(false);
        joint.SetAnchor(Vector3::Zero());
        joint.SetConnectedAnchor(GrabPositionOffset());
    } else {
        joint.SetAutoConfigureConnectedAnchor(true);
    }
}

void Grabbable::setupKinematicGrab(Grabber* grabber, GrabType) {
    if (ParentToHands && grabber) GetTransform().SetParent(&grabber->GetTransform(), true);
    RigidBody* body = rigid.Get();
    if (!body) return;
    const CollisionDetectionMode mode = body->CollisionDetection();
    // Both continuous modes are exchanged for the speculative one before the body becomes
    // kinematic; Discrete is left alone. The creation value stays in initialCollisionMode.
    if (mode == CollisionDetectionMode::Continuous || mode == CollisionDetectionMode::ContinuousDynamic) {
        body->SetCollisionDetection(CollisionDetectionMode::ContinuousSpeculative);
    }
    body->SetKinematic(true);
}

void Grabbable::setupVelocityGrab(Grabber*, GrabType) {
    // Gravity would otherwise keep pulling the body down against the velocities that steer it to
    // the hand; usedGravity remembers the setting.
    if (RigidBody* body = rigid.Get()) body->SetUseGravity(false);
}

void Grabbable::GrabRemoteItem(Grabber* grabbedBy) {
    if (!grabbedBy) return;
    // Starts only the flight: BeingHeld stays false and the grabber is not added as a holder. The
    // kinematic flag set below keeps forces from moving the body on the way.
    flyingTo = grabbedBy;
    Transform& target = *grabTransform();
    target.SetParent(&grabbedBy->GetTransform(), true);
    target.SetLocalEulerAngles(Vector3::Zero());
    target.SetLocalPosition(-GrabPositionOffset());
    target.SetLocalEulerAngles(GrabRotationOffset());
    if (RigidBody* body = rigid.Get()) {
        body->SetCollisionDetection(CollisionDetectionMode::Discrete);
        body->SetKinematic(true);
    }
    remoteGrabbing = true;
    RefreshTicking();
}

// Leaves BeingHeld alone, so ticking stops only for an object that is not held. PrimaryGrab also
// relies on it to drop contacts collected before the hold.
void Grabbable::ResetGrabbing() {
    if (RigidBody* body = rigid.Get()) body->SetKinematic(wasKinematic);
    flyingTo.Reset();
    remoteGrabbing = false;
    collisions.clear();
    RefreshTicking();
}

void Grabbable::ResetParent() { GetTransform().SetParent(originalParent.Get(), true); }

void Grabbable::UpdateOriginalParent() { originalParent = OwnParent(); }

void Grabbable::ResetScale() { GetTransform().SetLocalScale(Vector3::One() * _originalScale); }

// --- Candidates and grab points ---

Transform* Grabbable::GetClosestGrabPoint(const Grabber* grabber) const {
    // Null means that the object is held by its own origin; the offset getters then return zero.
    if (GrabPoints.empty() || !grabber) return nullptr;
    const Vector3 from = grabber->GetTransform().Position();
    const Quaternion handRotation = grabber->GetTransform().Rotation();
    float bestDistance = FAR_AWAY;
    float bestAngle = 360;
    Transform* best = nullptr;
    for (const Ref<Transform>& candidate : GrabPoints) {
        Transform* point = candidate.Get();
        if (!point) continue;
        const float distance = Vector3::Distance(point->Position(), from);
        // Ties pass, so of two equally near points the later one can replace the earlier.
        if (distance > bestDistance) continue;
        const GrabPoint* settings = point->Owner().GetComponent<GrabPoint>();
        // A point without settings fits either hand at any angle. It leaves bestAngle unchanged,
        // so it does not tighten the angle test for the points after it.
        if (!settings) {
            best = point;
            bestDistance = distance;
            continue;
        }
        const ControllerHand hand = grabber->HandSide;
        const bool handValid = hand == ControllerHand::Left    ? settings->LeftHandIsValid
                               : hand == ControllerHand::Right ? settings->RightHandIsValid
                                                               : true;
        if (!handValid) continue;
        const float degrees = Quaternion::Angle(handRotation, point->Rotation());
        if (degrees > settings->MaxDegreeDifferenceAllowed) continue;
        // A nearer point must also turn the hand no more than the current best, unless it accepts
        // 360 degrees. Say A is 0.05 away at 20 degrees and B 0.03 away at 40, both with a limit
        // of 90. Listed A then B, B fails as 40 exceeds 20 and A stays; listed B then A, A is
        // farther and B stays. With a limit of 360, B wins in either order.
        if (degrees <= bestAngle || settings->MaxDegreeDifferenceAllowed == 360) {
            best = point;
            bestDistance = distance;
            bestAngle = degrees;
        }
    }
    return best;
}

Grabber* Grabbable::GetPrimaryGrabber() const {
    for (const Ref<Grabber>& holder : heldByGrabbers) {
        Grabber* grabber = holder.Get();
        // Being in the holder list is not enough: the grabber must itself name this object as
        // held. The first match in the order of grabbing is returned, or null.
        if (grabber && grabber->HeldGrabbable.Get() == this) return grabber;
    }
    return nullptr;
}

Grabber* Grabbable::GetClosestGrabber() const {
    Grabber* closest = nullptr;
    float best = FAR_AWAY;
    const Vector3 from = grabPosition();
    for (const Ref<Grabber>& candidate : validGrabbers) {
        Grabber* grabber = candidate.Get();
        if (!grabber) continue;
        const float distance = Vector3::Distance(grabber->GetTransform().Position(), from);
        // Strictly nearer, so on equal distances the grabber listed first wins.
        if (distance < best) {
            best = distance;
            closest = grabber;
        }
    }
    return closest;
}

ControllerHand Grabbable::GetControllerHand(const Grabber* grabber) {
    return grabber ? grabber->HandSide : ControllerHand::None;
}

void Grabbable::AddValidGrabber(Grabber* grabber) {
    for (const Ref<Grabber>& known : validGrabbers) {
        if (known.Get() == grabber) return;
    }
    validGrabbers.emplace_back(grabber);
}

void Grabbable::RemoveValidGrabber(Grabber* grabber) {
    std::erase_if(validGrabbers, [grabber](const Ref<Grabber>& known) { return known.Get() == grabber; });
}

bool Grabbable::IsGrabbable() const {
    if (!IsActiveAndEnabled()) return false;
    if (BeingHeld && SecondaryGrabBehavior == OtherGrabBehavior::None) return false;
    // With a SecondaryGrabbable set, the second hand is meant for that other object, so this one
    // refuses it. A held object set to SwapHands passes and can be taken over by the other hand.
    if (BeingHeld && SecondaryGrabBehavior == OtherGrabBehavior::DualGrab && SecondaryGrabbable) return false;
    const Grabbable* other = OtherGrabbableMustBeGrabbed.Get();
    if (other && !other->BeingHeld) return false;
    return true;
}

// --- Hand model ---

void Grabbable::parentHandGraphics(Grabber* grabber) {
    Transform* hand = grabber ? grabber->HandsGraphics.Get() : nullptr;
    if (hand) {
        // Uses the primary point whichever hand is passed in. The flag below is set even when the
        // grabber has no hand model.
        Transform* onto = primaryGrabOffset ? primaryGrabOffset.Get() : &GetTransform();
        hand->SetParent(onto, true);
    }
    didParentHands = true;
}

void Grabbable::checkParentHands(Grabber* grabber) {
    if (!ParentHandModel || !grabber) return;
    if (GrabMechanic == GrabType::Precise) {
        parentHandGraphics(grabber);
        return;
    }
    // Reads the slot directly, so merely checking creates no marker. A Snap object has to be near
    // its marker before the hand model is attached: within 0.001 if it can be moved, within 0.1 if
    // it cannot. At a distance of 0.05 the model is attached to a fixed object but not to a
    // movable one.
    Transform* target = _grabTransform.Get();
    const float distance = target ? Vector3::Distance(GetTransform().Position(), target->Position()) : FAR_AWAY;
    bool parented = false;
    if (canBeMoved) {
        if (distance < 0.001f) {
            parentHandGraphics(grabber);
            parented = true;
        }
    } else if (distance < 0.1f && target) {
        parentHandGraphics(grabber);
        positionHandGraphics(grabber);
        parented = true;
    }
    if (parented) {
        if (Transform* hand = grabber->HandsGraphics.Get()) {
            hand->SetLocalEulerAngles(Vector3::Zero());
            hand->SetLocalPosition(grabber->handsGraphicsGrabberOffset());
        }
    }
}

void Grabbable::positionHandGraphics(Grabber* grabber) {
    // Without didParentHands the model may still be under the hand, where these local values would
    // be relative to the wrong parent.
    if (!ParentHandModel || !didParentHands || GrabMechanic != GrabType::Snap || !grabber) return;
    if (Transform* hand = grabber->HandsGraphics.Get()) {
        hand->SetLocalPosition(grabber->handsGraphicsGrabberOffset());
        hand->SetLocalEulerAngles(Vector3::Zero());
    }
}

}  // namespace ballpoint
