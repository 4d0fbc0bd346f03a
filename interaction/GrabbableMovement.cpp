// How a held grabbable follows the hand every physics step, the remote-grab flight, and the
// locking that keeps held objects in the hand while the player rig moves.

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"

namespace ballpoint {

void Grabbable::OnPhysicsStep() {
    if (!BeingHeld) return;
    // The coming step's collision callbacks refill it.
    if (!collisions.empty()) collisions.clear();
    // Each mode runs once per physics step. With None the held object is not moved from here at
    // all.
    switch (GrabPhysics) {
        case ballpoint::GrabPhysics::PhysicsJoint: UpdatePhysicsJoints(); break;
        case ballpoint::GrabPhysics::Kinematic: UpdateKinematicPhysics(); break;
        case ballpoint::GrabPhysics::FixedJoint: UpdateFixedJoints(); break;
        case ballpoint::GrabPhysics::Velocity: UpdateVelocityPhysics(); break;
        case ballpoint::GrabPhysics::None: break;
    }
}

// --- Targets ---

Vector3 Grabbable::GetGrabberWithGrabPointOffset(const Grabber* grabber, const Transform* grabPoint) const {
    // Without a grabber the target is the object's own position, so a caller moving towards it
    // stays put.
    if (!grabber) return GetTransform().Position();
    const Vector3 hand = grabber->GetTransform().Position();
    if (!grabPoint) return hand;
    // Places the object so that its grab point, not its origin, lands on the hand. With the hand
    // at x = 1, the object at 5 and the point at 5.2, the target is 1 + (5 - 5.2) = 0.8. The
    // offset is in world space, so it must be worked out again whenever the object turns.
    return hand + (GetTransform().Position() - grabPoint->Position());
}

Quaternion Grabbable::GetGrabberWithOffsetWorldRotation(const Grabber* grabber) const {
    return grabber ? grabber->GetTransform().Rotation() : Quaternion::Identity();
}

Vector3 Grabbable::GetGrabberVector3(const Grabber* grabber, bool isSecondary) {
    // Snap derives the target from the hand and the chosen grab offset. Other mechanics ignore the
    // grabber and read the grab transform, which must exist because it is dereferenced directly.
    if (GrabMechanic == GrabType::Snap) {
        return GetGrabberWithGrabPointOffset(grabber, isSecondary ? secondaryGrabOffset.Get() : primaryGrabOffset.Get());
    }
    return (isSecondary ? grabTransformSecondary() : grabTransform())->Position();
}

Quaternion Grabbable::GetGrabberQuaternion(const Grabber* grabber, bool isSecondary) {
    if (GrabMechanic == GrabType::Snap) return GetGrabberWithOffsetWorldRotation(grabber);
    return (isSecondary ? grabTransformSecondary() : grabTransform())->Rotation();
}

Vector3 Grabbable::GetGrabbersAveragedPosition() {
    const Vector3 primary = GetGrabberVector3(GetPrimaryGrabber(), false);
    // Blending needs both DualGrab and the Lerp position mode; otherwise the second hand has no
    // say in the position.
    if (SecondaryGrabBehavior != OtherGrabBehavior::DualGrab || TwoHandedPosition != TwoHandedPositionType::Lerp) {
        return primary;
    }
    // A separate secondary grabbable that is held takes precedence over a second grabber on this
    // object. With the primary at x = 0, the other at x = 1 and an amount of 0.5, the target is x
    // = 0.5.
    Grabbable* secondary = SecondaryGrabbable.Get();
    if (secondary && secondary->BeingHeld) {
        return Vector3::Lerp(primary, secondary->GetGrabberVector3(secondary->GetPrimaryGrabber(), false),
                             TwoHandedPostionLerpAmount);
    }
    if (heldByGrabbers.size() >= 2) {
        return Vector3::Lerp(primary, GetGrabberVector3(heldByGrabbers[1].Get(), true), TwoHandedPostionLerpAmount);
    }
    return primary;
}

Quaternion Grabbable::GetGrabbersAveragedRotation() {
    Grabber* primaryGrabber = GetPrimaryGrabber();
    const Quaternion primary = GetGrabberQuaternion(primaryGrabber, false);
    const bool dual = SecondaryGrabBehavior == OtherGrabBehavior::DualGrab;
    Grabbable* secondary = SecondaryGrabbable.Get();
    const bool secondaryHeld = secondary && secondary->BeingHeld;

    // Lerp needs DualGrab, while Slerp blends under any secondary behaviour. Both look for the
    // second hand in the same order as the position does, and fall back to the primary rotation
    // when there is none.
    if ((dual && TwoHandedRotation == TwoHandedRotationType::Lerp) || TwoHandedRotation == TwoHandedRotationType::Slerp) {
        Quaternion other;
        if (secondaryHeld) {
            other = secondary->GetGrabberQuaternion(secondary->GetPrimaryGrabber(), false);
        } else if (heldByGrabbers.size() >= 2) {
            other = GetGrabberQuaternion(heldByGrabbers[1].Get(), true);
        } else {
            return primary;
        }
        return TwoHandedRotation == TwoHandedRotationType::Slerp
                   ? Quaternion::Slerp(primary, other, TwoHandedRotationLerpAmount)
                   : Quaternion::Lerp(primary, other, TwoHandedRotationLerpAmount);
    }

    if (dual && TwoHandedRotation == TwoHandedRotationType::LookAtSecondary && secondaryHeld && primaryGrabber) {
        const Vector3 forward = GetGrabberVector3(secondary->GetPrimaryGrabber(), false) - GetGrabberVector3(primaryGrabber, false);
        const Transform& hand = primaryGrabber->GetTransform();
        if (TwoHandedLookVector == TwoHandedLookDirection::Horizontal) {
            return Quaternion::LookRotation(forward, -hand.Up()) * Quaternion::AngleAxis(180, Vector3::Up()) *
                   Quaternion::AngleAxis(180, Vector3::Forward());
        }
        return Quaternion::LookRotation(forward, -hand.Right()) * Quaternion::AngleAxis(90, Vector3::Right()) *
               Quaternion::AngleAxis(180, Vector3::Forward()) * Quaternion::AngleAxis(-90, Vector3::Up());
    }
    return primary;
}

// --- Small moves ---

void Grabbable::movePosition(Vector3 position) {
    // With a body the move goes through physics; the transform is written directly only when there
    // is no body.
    if (RigidBody* body = rigid.Get()) {
        body->MovePosition(position);
    } else {
        GetTransform().SetPosition(position);
    }
}

void Grabbable::moveRotation(Quaternion rotation) {
    if (RigidBody* body = rigid.Get()) {
        body->MoveRotation(rotation);
    } else {
        GetTransform().SetRotation(rotation);
    }
}

void Grabbable::setPositionSpring(float spring, float damper) {
    ConfigurableJoint* joint = connectedJoint.Get();
    if (!joint) return;
    // Works on a copy of the axis's current drive and replaces two values, so whatever else the
    // drive holds survives.
    auto drive = [spring, damper](JointDrive d) {
        d.positionSpring = spring;
        d.positionDamper = damper;
        return d;
    };
    joint->SetXDrive(drive(joint->XDrive()));
    joint->SetYDrive(drive(joint->YDrive()));
    joint->SetZDrive(drive(joint->ZDrive()));
}

void Grabbable::setSlerpDrive(float slerp, float damper) {
    ConfigurableJoint* joint = connectedJoint.Get();
    if (!joint) return;
    JointDrive drive = joint->SlerpDrive();
    drive.positionSpring = slerp;
    drive.positionDamper = damper;
    joint->SetSlerpDrive(drive);
}

void Grabbable::SetJointMotions(JointMotion x, JointMotion y, JointMotion z, JointMotion ax, JointMotion ay,
                                JointMotion az) {
    ConfigurableJoint* joint = connectedJoint.Get();
    if (!joint) return;
    // The index order is the contract with the joint: 0 to 2 are linear x, y, z and 3 to 5 are
    // angular x, y, z.
    const JointMotion motions[6] = {x, y, z, ax, ay, az};
    for (int i = 0; i < 6; ++i) {
        // Runs every step in some modes, so an axis is written only when its motion really
        // changes.
        if (joint->Motion(i) != motions[i]) joint->SetMotion(i, motions[i]);
    }
}

void Grabbable::SetContinuousWhileDynamic() {
    RigidBody* body = rigid.Get();
    if (!body) return;
    // Chosen from the body's present kinematic state, so the hold modes that call this each step
    // follow a body that switches between kinematic and dynamic.
    const CollisionDetectionMode mode =
        body->IsKinematic() ? CollisionDetectionMode::Discrete : CollisionDetectionMode::ContinuousDynamic;
    if (body->CollisionDetection() != mode) body->SetCollisionDetection(mode);
}

void Grabbable::RequestSpringTime(float seconds) {
    const double until = Time::GameTimeAsDouble() + seconds;
    // A request can only extend the soft period. At time 10 a request for 2 seconds sets 12; one
    // for 0.5 seconds at time 11 would end at 11.5 and is ignored.
    if (until > _requestSpringTime) _requestSpringTime = until;
}

// --- The modes ---

void Grabbable::UpdateFixedJoints() {
    SetContinuousWhileDynamic();
    // The optional correction steers the body by velocity towards the averaged hand position, in
    // addition to the joint.
    if (ApplyCorrectiveForce) moveWithVelocity();
}

void Grabbable::UpdatePhysicsJoints() {
    ConfigurableJoint* joint = connectedJoint.Get();
    if (!joint || !rigid) return;
    SetContinuousWhileDynamic();
    // Anchors are rewritten each step, so a changed grab offset takes effect during the hold. For
    // other mechanics the anchors are left as they were.
    if (GrabMechanic == GrabType::Snap) {
        joint->SetAnchor(Vector3::Zero());
        joint->SetConnectedAnchor(GrabPositionOffset());
    }
    joint->SetRotationDriveMode(RotationDriveMode::Slerp);

    const bool twoHanded = BeingHeldWithTwoHands();
    const bool springRequested = Time::GameTimeAsDouble() < _requestSpringTime;
    // A requested soft period applies even with two hands. Contact alone softens only a one-handed
    // hold, and the 0.1 threshold keeps the joint from stiffening the moment contact ends.
    if (springRequested || (!twoHanded && (HasContacts() || _lastNoCollisionSeconds < 0.1))) {
        // Soft while touching something, so the object gives way instead of pushing through.
        SetJointMotions(CollisionLinearMotionX, CollisionLinearMotionY, CollisionLinearMotionZ, CollisionAngularMotionX,
                        CollisionAngularMotionY, CollisionAngularMotionZ);
        setPositionSpring(CollisionSpring, 5);
        setSlerpDrive(CollisionSlerp, 5);
    } else {
        const JointMotion limited = JointMotion::Limited;
        SetJointMotions(limited, limited, limited, limited, limited, limited);
        setPositionSpring(CollisionSpring, 10);
        setSlerpDrive(CollisionSlerp, 10);
        // Corrective velocity belongs to this branch only; in the soft one it would drive the
        // object into whatever it touches.
        if (ApplyCorrectiveForce) moveWithVelocity();
    }

    // Must come after the branches above, since it overrides the angular motions and slerp drive
    // they have just set.
    if (twoHanded && SecondaryLookAtTransform) {
        joint->SetAngularXMotion(JointMotion::Free);
        setSlerpDrive(1000, 2);
        joint->SetAngularYMotion(JointMotion::Limited);
        joint->SetAngularZMotion(JointMotion::Limited);
        if (TwoHandedRotation == TwoHandedRotationType::LookAtSecondary) checkSecondaryLook();
    }
}

void Grabbable::UpdateKinematicPhysics() {
    Grabber* primary = GetPrimaryGrabber();
    const Vector3 targetPosition = getRemotePosition(primary);
    const Quaternion targetRotation = getRemoteRotation(primary);
    const float step = Time::FixedDeltaTime();
    Transform& own = GetTransform();
    // Precise grabs copy the grab transform exactly, with no easing, so the object keeps the pose
    // it was taken in.
    if (GrabMechanic == GrabType::Precise) {
        Transform& target = *grabTransform();
        movePosition(target.Position());
        moveRotation(target.Rotation());
        return;
    }
    if (!primary) {
        movePosition(targetPosition);
        own.SetLocalRotation(grabTransform()->LocalRotation());
        return;
    }
    // Covers the fraction t of the way, so it arrives journeyLength / GrabSpeed after the grab.
    const double elapsed = Time::GameTimeAsDouble() - LastGrabTime;
    // With a journey of 0.5 and a GrabSpeed of 10, t is 0.4 after 0.02 seconds and 1 after 0.05. A
    // journey of zero length gives 1 directly, which avoids the division.
    const float t = journeyLength > 0 ? Mathf::Clamp01(static_cast<float>(elapsed) * GrabSpeed / journeyLength) : 1.0f;
    // Under the hand the easing runs in local space, so the hand's own motion does not count as
    // distance to cover. With a step of 0.02 the rotation closes 0.2 of the remaining turn here
    // and 0.4 in the unparented case.
    if (ParentToHands) {
        own.SetLocalPosition(Vector3::Lerp(own.LocalPosition(), -GrabPositionOffset(), t));
        own.SetLocalRotation(Quaternion::Slerp(own.LocalRotation(), grabTransform()->LocalRotation(), step * 10));
    } else {
        movePosition(Vector3::Lerp(own.Position(), targetPosition, t));
        moveRotation(Quaternion::Slerp(own.Rotation(), targetRotation, step * 20));
    }
}

void Grabbable::UpdateVelocityPhysics() {
    // A joint that is present gets all axes freed and its springs nearly slack, so that it does
    // not fight the velocities set below.
    if (connectedJoint) {
        const JointMotion free = JointMotion::Free;
        SetJointMotions(free, free, free, free, free, free);
        setPositionSpring(0, 0.5f);
        setSlerpDrive(5, 0.5f);
    }
    SetContinuousWhileDynamic();
    moveWithVelocity();
    rotateWithVelocity();
    if (ParentToHands) {
        // Contact detaches the object from the hand, so that the hand's transform cannot drag it
        // through an obstacle. It is attached again only once contact has ended and the 0.2
        // threshold is reached, which avoids flipping parents on brief touches.
        if (HasContacts() || _lastNoCollisionSeconds < 0.2) {
            if (OwnParent()) GetTransform().SetParent(nullptr, true);
        } else if (Grabber* primary = GetPrimaryGrabber(); primary && OwnParent() != &primary->GetTransform()) {
            GetTransform().SetParent(&primary->GetTransform(), true);
        }
    }
}

void Grabbable::moveWithVelocity() {
    RigidBody* body = rigid.Get();
    if (!body) return;
    const Vector3 target = GetGrabbersAveragedPosition();
    const Vector3 position = GetTransform().Position();
    if (Vector3::Distance(position, target) > 0.002f) {
        // The desired velocity grows with the gap, but the body's velocity changes by at most 1
        // per call. A gap of 0.1 with a force of 3000 and a step of 0.02 asks for 6; a body at
        // rest gets 1 on the first call.
        const Vector3 desired = (target - position) * MoveVelocityForce * Time::FixedDeltaTime();
        body->SetVelocity(Vector3::MoveTowards(body->Velocity(), desired, 1.0f));
    } else {
        // Within 0.002 the body is put on the target and stopped, so it does not jitter around it.
        body->MovePosition(target);
        body->SetVelocity(Vector3::Zero());
    }
}

void Grabbable::rotateWithVelocity() {
    RigidBody* body = rigid.Get();
    if (!body) return;
    const Quaternion target = GetGrabbersAveragedRotation();
    const Quaternion current = GetTransform().Rotation();
    if (InstantMovement && collisions.empty() && _lastNoCollisionSeconds >= 0.5) {
        body->MoveRotation(Quaternion::Slerp(current, target, Time::FixedDeltaTime() * SecondHandLookSpeed));
        return;
    }
    // The turn that takes the current rotation to the target when applied on its left; swapping
    // the factors would give an axis in the wrong frame.
    const Quaternion delta = target * Quaternion::Inverse(current);
    delta.ToAngleAxis(angle, axis);
    // Takes the shorter way round: 270 degrees becomes -90.
    if (angle > 180) angle -= 360;
    if (angle == 0) return;
    angularTarget = axis * angle * MoveAngularVelocityForce * Time::FixedDeltaTime();
    angularMovement = Vector3::MoveTowards(body->AngularVelocity(), angularTarget, MoveAngularVelocityForce);
    // Very small results are not written, so the body keeps the angular velocity it already has.
    if (angularMovement.Magnitude() > 0.05f) body->SetAngularVelocity(angularMovement);
}

// --- Remote flight ---

Vector3 Grabbable::getRemotePosition(const Grabber* grabber) {
    if (grabber) {
        if (const Transform* point = GetClosestGrabPoint(grabber)) {
            return grabber->GetTransform().Position() + (GetTransform().Position() - point->Position());
        }
    }
    return grabTransform()->Position();
}

Quaternion Grabbable::getRemoteRotation(const Grabber* grabber) {
    const Quaternion target = grabTransform()->Rotation();
    if (grabber) {
        if (const Transform* point = GetClosestGrabPoint(grabber)) {
            // Removes the grab point's own rotation from the target. For a point parented directly
            // to the object, the point then ends up at the target rotation, rather than the
            // object's origin.
            return target * Quaternion::Inverse(point->LocalRotation());
        }
    }
    return target;
}

void Grabbable::RemoteFlight() {
    Grabber* to = flyingTo.Get();
    // The receiving grabber may vanish during the flight; the grab state is then reset instead of
    // flying on.
    if (!to) {
        ResetGrabbing();
        return;
    }
    Transform& own = GetTransform();
    const Transform* point = GetClosestGrabPoint(to);
    const Vector3 targetPosition = GetGrabberWithGrabPointOffset(to, point);
    const Quaternion targetRotation = getRemoteRotation(to);
    const float distance = Vector3::Distance(own.Position(), targetPosition);
    const float frame = Time::DeltaTime();
    // Arrival: the pose is made exact and the body stopped before the grabber takes over, so no
    // leftover speed enters the hold.
    if (distance <= 0.002f) {
        own.SetPositionAndRotation(targetPosition, grabTransform()->Rotation());
        if (RigidBody* body = rigid.Get()) body->SetVelocity(Vector3::Zero());
        to->GrabGrabbable(this);
    } else if (distance < 0.03f) {
        // A proportional step would only creep up on the hand, so the last stretch uses a bounded
        // straight move. With a GrabSpeed of 10 and a frame of 0.02 it may cover 0.4, more than
        // the 0.03 left, and the next call finds the object arrived.
        own.SetPosition(Vector3::MoveTowards(own.Position(), targetPosition, frame * GrabSpeed * 2));
        own.SetRotation(Quaternion::Slerp(own.Rotation(), targetRotation, frame * GrabSpeed * 2));
    } else {
        // Closes a share of the remaining gap: with the same numbers 0.2 of it per frame, so the
        // flight slows as it nears the hand.
        own.SetPosition(Vector3::Lerp(own.Position(), targetPosition, frame * GrabSpeed));
        own.SetRotation(Quaternion::Slerp(own.Rotation(), targetRotation, frame * GrabSpeed));
    }
}

// --- Two-handed look-at ---

void Grabbable::checkSecondaryLook() {
    Grabbable* secondary = SecondaryGrabbable.Get();
    if (BeingHeldWithTwoHands() && !SecondaryLookAtTransform && secondary) {
        Grabber* p = GetPrimaryGrabber();
        Grabber* s = secondary->GetPrimaryGrabber();
        // The name is what ClearLookAtMarker checks before destroying a marker, so both places
        // must use the same constant.
        SceneObject& marker = SceneObject::Create(LOOK_AT_TRANSFORM_NAME);
        Transform& look = marker.GetTransform();
        SecondaryLookAtTransform = &look;
        if (secondary->GrabMechanic == GrabType::Precise && s) {
            look.SetPosition(s->GetTransform().Position());
        } else {
            look.SetPosition(secondary->GetTransform().Position());
        }
        if (p) {
            // Parented to the primary hand for a moment so its position can be read in that hand's
            // frame. Dropping x and y puts it on the hand's forward axis: (0.1, 0.05, 0.4) becomes
            // (0, 0, 0.4). Only then does it go under the second hand, whose movement it follows
            // from there.
            look.SetParent(&p->GetTransform(), true);
            look.SetLocalEulerAngles(Vector3::Zero());
            look.SetLocalPosition({0, 0, look.LocalPosition().z});
            if (s) look.SetParent(&s->GetTransform(), true);
        }
    }
    // Once the second hand lets go, the marker is cleared first, so the lookup below finds none
    // and the primary hand eases back to its normal rotation in this same call.
    if (secondary && !secondary->BeingHeld && SecondaryLookAtTransform) ClearLookAtMarker();

    Grabber* p = GetPrimaryGrabber();
    if (!p) return;
    Transform* look = SecondaryLookAtTransform.Get();
    if (!look) {
        rotateGrabber(true);
        return;
    }
    Transform& hand = p->GetTransform();
    // Looking along a direction with world up would level the hand, so its local roll is saved
    // here and put back after the turn.
    const float keptZ = hand.LocalEulerAngles().z;
    const Quaternion towards = Quaternion::LookRotation(look->Position() - hand.Position(), Vector3::Up());
    hand.SetRotation(Quaternion::Slerp(hand.Rotation(), towards, Time::DeltaTime() * SecondHandLookSpeed));
    Vector3 angles = hand.LocalEulerAngles();
    angles.z = keptZ;
    hand.SetLocalEulerAngles(angles);
}

void Grabbable::ClearLookAtMarker() {
    // An authored marker is never destroyed.
    if (Transform* look = SecondaryLookAtTransform.Get(); look && look->Owner().Name() == LOOK_AT_TRANSFORM_NAME) {
        Destroy(look->Owner());
    }
    // The reference is dropped for an authored marker too, even though its object stays.
    SecondaryLookAtTransform.Reset();
}

void Grabbable::rotateGrabber(bool lerp) {
    Grabber* p = GetPrimaryGrabber();
    if (!p) return;
    // The hand takes the inverse of the grab's rotation offset. Eased, it closes DeltaTime * 20 of
    // the remaining turn, 0.2 for a frame of 0.01; otherwise it is set at once.
    const Quaternion target = Quaternion::Inverse(Quaternion::Euler(GrabRotationOffset()));
    Transform& hand = p->GetTransform();
    hand.SetLocalRotation(lerp ? Quaternion::Slerp(hand.LocalRotation(), target, Time::DeltaTime() * 20) : target);
}

// --- Locking during the player's moves ---

void Grabbable::LockGrabbable(bool lockPosition, bool lockRotation, bool overridePriorLock) {
    // A second lock without override is ignored, so the offset and parent saved by the first one
    // survive until the unlock.
    if (!BeingHeld || (grabbableIsLocked && !overridePriorLock)) return;
    Grabber* grabber = priorPrimaryGrabber.Get();
    if (!grabber) return;
    lockPos = lockPosition;
    lockRot = lockRotation;
    Transform& own = GetTransform();
    Transform& hand = grabber->GetTransform();
    if (lockPosition && lockRotation) {
        // Stored in the hand's frame, so the same numbers give the right world point after the rig
        // has moved or turned.
        priorLocalOffsetPosition = hand.InverseTransformPoint(own.Position());
        priorParent = own.Parent();
        own.SetParent(&hand, true);
    } else if (lockPosition) {
        // No reparenting here: the object stays where it is during the move, and UnlockGrabbable
        // puts it back at the saved offset.
        priorLocalOffsetPosition = hand.InverseTransformPoint(own.Position());
    } else if (lockRotation) {
        priorLocalOffsetRotation = Quaternion::FromToRotation(own.Forward(), hand.Forward());
    }
    grabbableIsLocked = true;
}

void Grabbable::UnlockGrabbable() {
    if (!BeingHeld || !grabbableIsLocked) return;
    Transform& own = GetTransform();
    Grabber* grabber = priorPrimaryGrabber.Get();
    // If the grabber is gone there is no frame to restore from, but the lock is still cleared
    // below so that later locks can work.
    if (grabber) {
        Transform& hand = grabber->GetTransform();
        const Vector3 kept = hand.TransformPoint(priorLocalOffsetPosition);
        if (lockPos && lockRot) {
            // Corrects drift picked up during the move, then hands the object back to its earlier
            // parent. Differences within the tolerance are left alone to avoid needless transform
            // writes.
            if (Vector3::Distance(own.Position(), kept) > 0.001f) own.SetPosition(kept);
            if (own.Parent() != priorParent.Get()) own.SetParent(priorParent.Get(), true);
        } else if (lockPos) {
            if (Vector3::Distance(own.Position(), kept) > 0.0005f) own.SetPosition(kept);
        } else if (lockRot) {
            own.SetRotation(hand.Rotation() * priorLocalOffsetRotation);
        }
    }
    grabbableIsLocked = false;
}

}  // namespace ballpoint
