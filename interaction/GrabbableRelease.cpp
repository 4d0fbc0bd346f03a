// The release of a grabbable, its throw, and the upkeep while it is held.

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "input/InputBridge.h"
#include "interaction/Grabbable.h"
#include "interaction/GrabbableEvents.h"
#include "interaction/Grabber.h"

namespace ballpoint {

void Grabbable::DropItem(Grabber* droppedBy, bool resetVelocity, bool resetParent) {
    if (!heldListExists) {
        BeingHeld = false;
        RefreshTicking();
        return;
    }
    // The primary hand's drop undoes the whole hold. Another hand's drop only ends that hand's
    // part and clears the secondary offset, so the joint, the body settings and the release events
    // stay untouched.
    if (droppedBy == GetPrimaryGrabber()) {
        ReleasePrimary(droppedBy, resetVelocity, resetParent);
    } else if (heldByGrabbers.size() > 1) {
        if (droppedBy) droppedBy->DidDrop();
        RemoveHolder(droppedBy);
        secondaryGrabOffset.Reset();
    }
    // Worked out from the list, not simply set to false: the other hand may still hold the object,
    // or a transfer may just have put a hand back on the list.
    BeingHeld = !heldByGrabbers.empty();
    RefreshTicking();
}

void Grabbable::RemoveHolder(Grabber* grabber) {
    std::erase_if(heldByGrabbers, [grabber](const Ref<Grabber>& holder) { return holder.Get() == grabber; });
    // A hand that no longer holds this object (or is gone) does not stay in the list either.
    for (auto it = heldByGrabbers.rbegin(); it != heldByGrabbers.rend(); ++it) {
        const Grabber* holder = it->Get();
        if (!holder || holder->HeldGrabbable.Get() != this) {
            // With holders [A, B] and the reverse iterator at B, std::next(it).base() is the
            // forward iterator to B, which erase needs. The erase invalidates the loop's
            // iterators, hence the break: one call clears at most one stale holder, the last in
            // the list.
            heldByGrabbers.erase(std::next(it).base());
            break;
        }
    }
}

void Grabbable::ReleasePrimary(Grabber* d, bool resetVelocity, bool resetParent) {
    // Read before DidDrop and RemoveHolder change the hold; the switch below depends on how the
    // object was held when the drop began.
    const bool twoHanded = BeingHeldWithTwoHands();
    if (resetParent) ResetParent();
    if (ConfigurableJoint* joint = connectedJoint.Get()) {
        joint->SetAnchor(Vector3::Zero());
        joint->SetConnectedBody(nullptr);
    }
    if (GrabPhysics == ballpoint::GrabPhysics::FixedJoint && d) {
        if (FixedJoint* joint = d->Owner().GetComponent<FixedJoint>()) DestroyImmediate(*joint);
    }
    // Ends the hold on the hand's side: its HeldGrabbable is cleared, its release event fires and
    // its model goes back to the stored pose.
    if (d) d->DidDrop();
    UnsubscribeFromMoveEvents();
    primaryGrabOffset.Reset();
    ClearLookAtMarker();
    RemoveHolder(d);
    didParentHands = false;

    if (twoHanded) {
        switch (TwoHandedDropBehavior) {
            case TwoHandedDropMechanic::Transfer:
                TransferToOtherHand();
                // The object is now meant to be in the other hand, so this pass must not go on to
                // restore the body, report a release or throw it.
                return;
            case TwoHandedDropMechanic::Drop: {
                Grabbable* secondary = SecondaryGrabbable.Get();
                // A held secondary grabbable is the one let go. Without it, the hand still on the
                // list drops this object through a nested DropItem.
                if (secondary && secondary->BeingHeld) {
                    secondary->DropItem(false, false);
                } else if (!heldByGrabbers.empty()) {
                    DropItem(heldByGrabbers.front().Get());
                }
                break;
            }
            case TwoHandedDropMechanic::None: break;
        }
    }

    LastDropTime = Time::GameTimeAsDouble();
    // Must come before the throw at the end, so that the velocity goes to a body that already has
    // its kinematic flag and gravity setting back.
    RestoreBody();
    // Copied, and each entry checked again, because a receiver may change the list or destroy
    // another receiver while OnRelease runs.
    const std::vector<Ref<GrabbableEvents>> receivers = events;
    for (const Ref<GrabbableEvents>& receiver : receivers) {
        if (GrabbableEvents* r = receiver.Get()) r->OnRelease();
    }
    CustomHandPose = initialHandPoseId;

    RigidBody* body = rigid.Get();
    // Despite its name, resetVelocity is what permits the throw: with false, as when a hand is
    // disabled, the body gets no velocity from here. A drop without a grabber has no hand motion
    // to pass on either.
    if (body && resetVelocity && d && AddControllerVelocityOnDrop && GrabPhysics != ballpoint::GrabPhysics::None) {
        Vector3 velocity = d->GetGrabberAveragedVelocity();
        Vector3 angularVelocity = d->GetGrabberAveragedAngularVelocity();
        if (const RigidBody* handBody = d->OwnRigidBody()) {
            // The hand body's own motion is added to the tracked average: an average of 2 along x
            // and a body moving at 1 give 3, before the multiplier in Release.
            velocity += handBody->Velocity();
            angularVelocity += handBody->AngularVelocity();
        }
        if (Owner().ActiveSelf()) Release(velocity, angularVelocity);
    }
}

void Grabbable::TransferToOtherHand() {
    if (heldByGrabbers.empty()) return;
    Grabber* other = heldByGrabbers.front().Get();
    if (!other) return;
    Transform* hand = other->HandsGraphics.Get();
    Vector3 handPosition;
    Vector3 handAngles;
    // The hand model's pose relative to this object, so that the new primary hand keeps it.
    auto relativeToObject = [this](Transform& model, auto&& work) {
        // While the model is a child of this object its local values are relative to the object.
        // The previous parent is put back afterwards, so the detour leaves the hierarchy as it
        // was.
        Transform* previous = model.Parent();
        model.SetParent(&GetTransform(), true);
        work(model);
        model.SetParent(previous, true);
    };
    if (hand) {
        relativeToObject(*hand, [&](Transform& model) {
            handPosition = model.LocalPosition();
            handAngles = model.LocalEulerAngles();
        });
    }
    // A full drop followed by a normal grab, so the hand takes over through the same path as a
    // fresh grab. The drop reaches ResetHandGraphics, which moves the model; that is why its pose
    // was read beforehand and is written back below.
    DropItem(other);
    other->GrabGrabbable(this);
    if (hand && ParentHandModel && GrabMechanic == GrabType::Precise) {
        relativeToObject(*hand, [&](Transform& model) {
            model.SetLocalPosition(handPosition);
            model.SetLocalEulerAngles(handAngles);
        });
    }
}

void Grabbable::RestoreBody() {
    RigidBody* body = rigid.Get();
    if (!body || GrabPhysics == ballpoint::GrabPhysics::None) return;
    body->SetKinematic(wasKinematic);
    body->SetUseGravity(usedGravity);
    body->SetInterpolation(initialInterpolationMode);
    if (body->CollisionDetection() != initialCollisionMode) body->SetCollisionDetection(initialCollisionMode);
    // Applied last so that it overrides the restored flag: a body that was kinematic before the
    // grab still ends up non-kinematic. Only a complete freeze is lifted; partial constraints
    // stay.
    if (ForceDisableKinematicOnDrop) {
        body->SetKinematic(false);
        if (body->Constraints() == RigidBodyConstraints::FreezeAll) body->SetConstraints(RigidBodyConstraints::None);
    }
}

void Grabbable::Release(Vector3 velocity, Vector3 angularVelocity) {
    // The multiplier scales the linear part only: 3 along x with a multiplier of 1.5 is thrown at
    // 4.5, while the spin is passed on unscaled.
    const Vector3 thrown = velocity * ThrowForceMultiplier;
    // An empty velocity history gives no number: the body keeps its own velocity.
    if (!std::isfinite(thrown.x)) return;
    RigidBody* body = rigid.Get();
    if (!body) return;
    body->SetVelocity(thrown);
    body->SetAngularVelocity(angularVelocity);
}

// --- Every frame ---

void Grabbable::OnEveryFrame() {
    if (remoteGrabbing) RemoteFlight();
    // A separate check after the flight, so an object whose flight ends in a grab gets its upkeep
    // in the same frame.
    if (BeingHeld) HeldUpkeep();
}

void Grabbable::HeldUpkeep() {
    if (!heldListExists) {
        // Without a holder list DropItem takes its early exit, which clears BeingHeld and
        // refreshes the ticking; the arguments play no part.
        DropItem(nullptr, true, true);
        return;
    }
    // Drops contacts whose collider was destroyed or switched off, without waiting for an end
    // report. The erase forces the break, so two dead contacts take two frames to go.
    for (auto it = collisions.begin(); it != collisions.end(); ++it) {
        const Collider* contact = it->Get();
        if (!contact || !contact->IsEnabled() || !contact->Owner().ActiveSelf()) {
            collisions.erase(it);
            break;
        }
    }
    priorPrimaryGrabber = GetPrimaryGrabber();

    const double now = Time::GameTimeAsDouble();
    if (collisions.empty()) {
        // A running duration, whereas _lastCollisionSeconds is a point in game time. Ten
        // contact-free frames of 0.02 s bring it to 0.2; one frame with a contact sets it back to
        // 0.
        _lastNoCollisionSeconds += Time::DeltaTime();
    } else {
        _lastCollisionSeconds = now;
        _lastNoCollisionSeconds = 0;
    }

    const Vector3 position = GetTransform().Position();
    if (Vector3::Distance(position, previousPosition) > 0.1f) lastItemTeleportTime = now;
    // A jump of more than 0.1 between frames counts as a teleport and suspends the break distance
    // for 0.2 s, giving the hand and object time to meet again. After a jump at 10.0 the flag is
    // still set at 10.1 and clear at 10.25. A negative time means no jump so far.
    recentlyTeleported = lastItemTeleportTime >= 0 && now - lastItemTeleportTime < 0.2;

    // Copied: a release below changes the list.
    const std::vector<Ref<Grabber>> holders = heldByGrabbers;
    for (const Ref<Grabber>& holder : holders) {
        Grabber* grabber = holder.Get();
        if (!grabber) continue;
        // Zero or less switches the break distance off. The break after a drop means at most one
        // hand is torn off per frame.
        if (!recentlyTeleported && BreakDistance > 0 &&
            Vector3::Distance(grabPosition(), grabber->GetTransform().Position()) > BreakDistance) {
            Log::Info(BREAK_DISTANCE_MESSAGE);
            DropItem(grabber, true, true);
            break;
        }
        const Grabbable* other = OtherGrabbableMustBeGrabbed.Get();
        // The dependency on the other grabbable counts only while this object has a
        // ConfigurableJoint.
        if (other && !other->BeingHeld && GetComponent<ConfigurableJoint>()) {
            DropItem(grabber, true, true);
            break;
        }
        RaiseInputEvents(*grabber);
    }
    // A drop above, or one made by an event receiver, may have ended the hold. The hand model must
    // then not be attached to the object again.
    if (!BeingHeld) return;

    // Fetched anew, since a drop in the loop can have changed which hand is primary.
    Grabber* primary = GetPrimaryGrabber();
    if (ParentHandModel && !didParentHands) checkParentHands(primary);
    positionHandGraphics(primary);
    if (TwoHandedRotation == TwoHandedRotationType::LookAtSecondary &&
        GrabPhysics == ballpoint::GrabPhysics::PhysicsJoint) {
        checkSecondaryLook();
    }
    previousPosition = GetTransform().Position();
}

void Grabbable::RaiseInputEvents(Grabber& grabber) {
    const InputBridge* bridge = input.Get();
    if (events.empty() || !bridge || grabber.HandSide == ControllerHand::None) return;
    const bool left = grabber.HandSide == ControllerHand::Left;
    const std::vector<Ref<GrabbableEvents>> receivers = events;
    for (const Ref<GrabbableEvents>& receiver : receivers) {
        GrabbableEvents* r = receiver.Get();
        if (!r) continue;
        // Grip and trigger values go out every frame, even at 0; the calls below go out only while
        // their button state is true. Button 1 is X on the left and A on the right, button 2 is Y
        // or B.
        r->OnGrip(left ? bridge->LeftGrip : bridge->RightGrip);
        r->OnTrigger(left ? bridge->LeftTrigger : bridge->RightTrigger);
        if (left ? bridge->LeftTriggerUp : bridge->RightTriggerUp) r->OnTriggerUp();
        if (left ? bridge->LeftTriggerDown : bridge->RightTriggerDown) r->OnTriggerDown();
        if (left ? bridge->XButton : bridge->AButton) r->OnButton1();
        if (left ? bridge->XButtonDown : bridge->AButtonDown) r->OnButton1Down();
        if (left ? bridge->XButtonUp : bridge->AButtonUp) r->OnButton1Up();
        if (left ? bridge->YButton : bridge->BButton) r->OnButton2();
        if (left ? bridge->YButtonDown : bridge->BButtonDown) r->OnButton2Down();
        if (left ? bridge->YButtonUp : bridge->BButtonUp) r->OnButton2Up();
    }
}

// --- Contacts while held ---

bool Grabbable::IsValidCollision(const Collider* collider) const {
    if (!collider) return false;
    const std::string& name = collider->Owner().Name();
    for (const char* excluded : {"Projectile", "Bullet", "Clip", "Joint"}) {
        // Matches any part of the name and respects case: "ClipHolder" is excluded, "clip" is not.
        if (name.find(excluded) != std::string::npos) return false;
    }
    // The player's own body.
    return collider->Owner().GetComponent<CharacterCapsule>() == nullptr;
}

namespace {

// Keeps the contact list free of duplicates, so erasing one entry really removes that collider.
bool Listed(const std::vector<Ref<Collider>>& list, const Collider* collider) {
    for (const Ref<Collider>& entry : list) {
        if (entry.Get() == collider) return true;
    }
    return false;
}

}  // namespace

void Grabbable::OnCollisionStart(const Collision& collision) {
    Collider* other = collision.collider.Get();
    if (BeingHeld && IsValidCollision(other) && !Listed(collisions, other)) collisions.emplace_back(other);
}

void Grabbable::OnCollisionContinue(const Collision& collision) {
    // Also picks up colliders that were already touching when the object was grabbed: their start
    // report came while BeingHeld was false and was ignored.
    for (const ContactPoint& contact : collision.contacts) {
        if (!BeingHeld) return;
        Collider* other = contact.otherCollider.Get();
        if (IsValidCollision(other) && !Listed(collisions, other)) collisions.emplace_back(other);
    }
}

void Grabbable::OnCollisionEnd(const Collision& collision) {
    if (!BeingHeld) return;
    std::erase_if(collisions, [&collision](const Ref<Collider>& entry) { return entry == collision.collider; });
}

// --- Destroyed or switched off while held ---

void Grabbable::OnDisabled() {
    // A switched-off grabbable gets no more frames: it must not stay in a hand. One being destroyed
    // keeps its parent.
    if (BeingHeld && !quitting) DropItem(false, !Owner().IsBeingDestroyed());
    if (remoteGrabbing) {
        Grabber* grabber = flyingTo.Get();
        // If the hand still has this object in flight, the reset goes through the hand, which
        // clears its own reference and timer and then calls ResetGrabbing here. Otherwise only
        // this side needs clearing.
        if (grabber && grabber->FlyingGrabbable() == this) {
            grabber->resetFlyingGrabbable();
        } else {
            ResetGrabbing();
        }
    }
}

}  // namespace ballpoint
