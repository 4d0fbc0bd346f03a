/*
 * Turns one hand's input into grabs and releases. Each frame it updates the grip state, tells
 * candidates whether they have become or stopped being the closest, and then either grabs or
 * releases. A near item is taken at once, while a remote one is first marked as flying and becomes
 * held when GrabGrabbable is called for it. Releasing is a round trip: the hand asks the item to
 * drop, and the item calls DidDrop back, which clears the held reference. HeldGrabbable and
 * flyingGrabbable are the state that nearly all of these steps share.
 */
#include "interaction/Grabber.h"

#include "engine/content/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "input/InputBridge.h"
#include "interaction/Grabbable.h"
#include "interaction/GrabbableEvents.h"
#include "interaction/GrabbablesInTrigger.h"
#include "interaction/VelocityTracker.h"

namespace ballpoint {

namespace {

const ComponentRegistration<Grabber> REGISTRATION("Grabber");
const EnumRegistration<ControllerHand> HAND_NAMES("ControllerHand", {{"Left", ControllerHand::Left},
                                                                    {"Right", ControllerHand::Right},
                                                                    {"None", ControllerHand::None}});

// Every receiver on the object at this moment: candidate events reach late-added ones too.
template <class Call>
void ForEachReceiver(Grabbable& grabbable, Call&& call) {
    for (GrabbableEvents* receiver : grabbable.Owner().GetComponents<GrabbableEvents>()) call(*receiver);
}

}  // namespace

void Grabber::Describe(Describer<Grabber>& d) {
    d.Field("HandSide", &Grabber::HandSide)
        .Field("DefaultHoldType", &Grabber::DefaultHoldType)
        .Field("DefaultGrabButton", &Grabber::DefaultGrabButton)
        .Field("GripAmount", &Grabber::GripAmount)
        .Field("ReleaseGripAmount", &Grabber::ReleaseGripAmount)
        .Field("GrabCheckSeconds", &Grabber::GrabCheckSeconds)
        .Field("EquipGrabbableOnStart", &Grabber::EquipGrabbableOnStart)
        .Field("HandsGraphics", &Grabber::HandsGraphics)
        .Field("ForceGrab", &Grabber::ForceGrab)
        .Field("ForceRelease", &Grabber::ForceRelease)
        .Field("onGrabEvent", &Grabber::onGrabEvent)
        .Field("onReleaseEvent", &Grabber::onReleaseEvent)
        .Field("velocityTracker", &Grabber::velocityTracker);
}

bool Grabber::HoldingItem() const { return static_cast<bool>(HeldGrabbable); }
bool Grabber::RemoteGrabbingItem() const { return static_cast<bool>(flyingGrabbable); }
Grabbable* Grabber::FlyingGrabbable() const { return flyingGrabbable.Get(); }
GrabbablesInTrigger* Grabber::GrabsInTrigger() const { return grabsInTrigger.Get(); }
RigidBody* Grabber::OwnRigidBody() const { return rb.Get(); }
ConfigurableJoint* Grabber::GrabJoint() const { return joint.Get(); }

void Grabber::OnFirstActive() {
    rb = GetComponent<RigidBody>();
    grabsInTrigger = GetComponent<GrabbablesInTrigger>();
    joint = GetComponent<ConfigurableJoint>();
    input = InputBridge::Instance();
    // The physics-joint mode connects held bodies to this joint; a joint needs a body of its own.
    if (!joint && rb) {
        ConfigurableJoint& added = Owner().AddComponent<ConfigurableJoint>();
        added.SetRotationDriveMode(RotationDriveMode::Slerp);
        joint = &added;
    }
    if (Transform* hand = HandsGraphics.Get()) {
        // The rest pose of the hand model, to which ResetHandGraphics returns it after a drop.
        handsGraphicsParent = hand->Parent();
        handsGraphicsPosition = hand->LocalPosition();
        handsGraphicsRotation = hand->LocalRotation();
        _handsGraphicsGrabberOffset = GetTransform().InverseTransformPoint(hand->Position());
        _handsGraphicsGrabberOffsetRotation = GetTransform().LocalEulerAngles();
    }
    if (RigidBody* body = rb.Get(); body && body->IsKinematic()) {
        body->SetCollisionDetection(CollisionDetectionMode::ContinuousSpeculative);
    }
    // Set once the rest pose is stored, because ResetHandGraphics does nothing before that. It
    // also has to precede the equip below, which can already lead to a release.
    _started = true;
    if (Grabbable* equip = EquipGrabbableOnStart.Get()) GrabGrabbable(equip);
    // A tracker on this object replaces whatever the field held before. If there is none, one is
    // added and told which hand it follows.
    velocityTracker = GetComponent<VelocityTracker>();
    if (!velocityTracker) {
        VelocityTracker& tracker = Owner().AddComponent<VelocityTracker>();
        tracker.controllerHand = HandSide;
        velocityTracker = &tracker;
    }
}

void Grabber::OnEveryFrame() {
    // A flight that takes longer than REMOTE_GRAB_TIMEOUT is called off, which frees the hand for
    // another remote grab.
    if (flyingGrabbable) {
        flyingTime += Time::DeltaTime();
        if (flyingTime > REMOTE_GRAB_TIMEOUT) resetFlyingGrabbable();
    }
    // Must run before the grab check, which reads FreshGrip.
    UpdateFreshGrip();
    if (grabsInTrigger) checkGrabbableEvents();

    // Grab and release exclude each other within a frame. With a toggle item, the same button
    // press would otherwise pick it up and drop it again at once.
    if ((!HoldingItem() && InputCheckGrab()) || ForceGrab) {
        TryGrab();
    } else if (((HoldingItem() || RemoteGrabbingItem()) && inputCheckRelease()) || ForceRelease) {
        TryRelease();
    }
}

void Grabber::OnDisabled() {
    // A hand that goes away (tracked hands lost, the rig switched off) must not keep an object.
    if (Grabbable* held = HeldGrabbable.Get()) held->DropItem(this, false, true);
    resetFlyingGrabbable();
}

void Grabber::UpdateFreshGrip() {
    // Always the grip, whatever the grab button: a fist that found nothing must open first.
    const float grip = getGrabInput(ballpoint::GrabButton::Grip);
    // With ReleaseGripAmount 0.5, GripAmount 0.9 and GrabCheckSeconds 0.5: a grip of 1.0 held for
    // more than half a second stops being fresh, one of 0.7 changes nothing, and one of 0.5 or
    // less makes it fresh again and restarts the timer.
    if (grip <= ReleaseGripAmount) {
        FreshGrip = true;
        currentGrabTime = 0;
    }
    if (grip > GripAmount) currentGrabTime += Time::DeltaTime();
    if (currentGrabTime > GrabCheckSeconds) FreshGrip = false;
}

// --- Inputs ---

ballpoint::GrabButton Grabber::GetGrabButton(const Grabbable* grabbable) const {
    // The item's own setting comes first, then the hand's default. If both say Inherit, a warning
    // is logged and the grip is used.
    if (grabbable && grabbable->GrabButton != ballpoint::GrabButton::Inherit) return grabbable->GrabButton;
    if (DefaultGrabButton != ballpoint::GrabButton::Inherit) return DefaultGrabButton;
    Log::Warning(INHERIT_WARNING);
    return ballpoint::GrabButton::Grip;
}

HoldType Grabber::getHoldType(const Grabbable* grabbable) const {
    // Same order as for the button, with HoldDown as the last resort.
    if (grabbable && grabbable->Grabtype != HoldType::Inherit) return grabbable->Grabtype;
    if (DefaultHoldType != HoldType::Inherit) return DefaultHoldType;
    Log::Warning(INHERIT_WARNING);
    return HoldType::HoldDown;
}

float Grabber::getGrabInput(ballpoint::GrabButton button) const {
    const InputBridge* bridge = input.Get();
    // Without input or a hand side the value is 0. For a held HoldDown item that reads as an open
    // hand as long as ReleaseGripAmount is not negative.
    if (!bridge || HandSide == ControllerHand::None) return 0;
    const bool left = HandSide == ControllerHand::Left;
    switch (button) {
        case ballpoint::GrabButton::Trigger: return left ? bridge->LeftTrigger : bridge->RightTrigger;
        case ballpoint::GrabButton::Grip: return left ? bridge->LeftGrip : bridge->RightGrip;
        default: return 0;
    }
}

bool Grabber::getToggleInput(ballpoint::GrabButton button) const {
    const InputBridge* bridge = input.Get();
    if (!bridge || HandSide == ControllerHand::None) return false;
    const bool left = HandSide == ControllerHand::Left;
    switch (button) {
        // Uses the pressed-this-frame flags, not the analogue value, so holding the button down
        // does not toggle again and again.
        case ballpoint::GrabButton::Trigger: return left ? bridge->LeftTriggerDown : bridge->RightTriggerDown;
        case ballpoint::GrabButton::Grip: return left ? bridge->LeftGripDown : bridge->RightGripDown;
        default: return false;
    }
}

bool Grabber::InputCheckGrab() {
    const GrabbablesInTrigger* reach = grabsInTrigger.Get();
    if (!reach) return GetInputDownForGrabbable(nullptr);
    // The candidate also decides which button and hold type are checked. A near item comes before
    // a remote one, in the same order as in TryGrab.
    Grabbable* candidate = reach->ClosestGrabbable ? reach->ClosestGrabbable.Get() : reach->ClosestRemoteGrabbable.Get();
    return GetInputDownForGrabbable(candidate);
}

bool Grabber::GetInputDownForGrabbable(const Grabbable* grabbable) {
    if (!grabbable) return false;
    const ballpoint::GrabButton button = GetGrabButton(grabbable);
    if (getHoldType(grabbable) == HoldType::Toggle) return getToggleInput(button);
    // A value equal to GripAmount already counts as a grab.
    if (getGrabInput(button) < GripAmount) return false;
    // The trigger needs no fresh grip.
    return button != ballpoint::GrabButton::Grip || FreshGrip;
}

bool Grabber::inputCheckRelease() {
    // An item in flight takes precedence, so letting go of the button calls off the flight.
    const Grabbable* concerned = flyingGrabbable ? flyingGrabbable.Get() : HeldGrabbable.Get();
    if (!concerned) return false;
    const ballpoint::GrabButton button = GetGrabButton(concerned);
    if (getHoldType(concerned) == HoldType::Toggle) return getToggleInput(button);
    // With a release level of 0.5 below a grab level of 0.9, a grip of 0.7 neither grabs nor
    // releases, which keeps a wavering finger from dropping the item.
    return getGrabInput(button) <= ReleaseGripAmount;
}

// --- Grab and release ---

bool Grabber::TryGrab() {
    if (HoldingItem()) return false;
    GrabbablesInTrigger* reach = grabsInTrigger.Get();
    if (!reach) return false;
    if (Grabbable* closest = reach->ClosestGrabbable.Get()) {
        GrabGrabbable(closest);
        return true;
    }
    if (Grabbable* remote = reach->ClosestRemoteGrabbable.Get(); remote && !RemoteGrabbingItem()) {
        // Recorded before the item is told, so that GrabGrabbable accepts this item if the call
        // leads straight to it. The method still returns false, since nothing is in the hand yet.
        flyingGrabbable = remote;
        remote->GrabRemoteItem(this);
    }
    return false;
}

void Grabber::GrabGrabbable(Grabbable* item) {
    if (!item) return;
    // While one item is flying towards the hand, a grab of a different one is refused.
    if (flyingGrabbable && flyingGrabbable.Get() != item) return;
    // Ends the flight state on both sides before the hold begins.
    resetFlyingGrabbable();
    if (HoldingItem()) TryRelease();
    // Set before GrabItem, because Grabbable::RemoveHolder treats a hand whose HeldGrabbable is
    // another object as stale. Listeners of onGrabEvent run before the item has set up its side of
    // the hold.
    HeldGrabbable = item;
    FreshGrip = false;
    onGrabEvent.Invoke(item);
    item->GrabItem(this);
}

void Grabber::TryRelease() {
    // An item that cannot be dropped stays in the hand. HeldGrabbable is not cleared here; DidDrop
    // does that when the item calls back.
    if (Grabbable* held = HeldGrabbable.Get(); held && held->CanBeDropped) held->DropItem(this);
    resetFlyingGrabbable();
}

void Grabber::DidDrop() {
    Grabbable* held = HeldGrabbable.Get();
    // Fired before the reset, so listeners can still read HeldGrabbable.
    if (held) onReleaseEvent.Invoke(held);
    HeldGrabbable.Reset();
    // Undoes the grab point's turn of the hand.
    GetTransform().SetLocalEulerAngles(Vector3::Zero());
    LastDropTime = Time::GameTimeAsDouble();
    resetFlyingGrabbable();
    ResetHandGraphics();
}

void Grabber::resetFlyingGrabbable() {
    Grabbable* flying = flyingGrabbable.Get();
    // Cleared before ResetGrabbing is called, so a call that comes back here finds no flight and
    // ends without repeating it.
    flyingGrabbable.Reset();
    flyingTime = 0;
    if (flying) flying->ResetGrabbing();
}

void Grabber::HideHandGraphics() {
    if (Transform* hand = HandsGraphics.Get()) hand->Owner().SetActive(false);
}

void Grabber::ResetHandGraphics() {
    Transform* hand = HandsGraphics.Get();
    if (!hand || !_started) return;
    hand->Owner().SetActive(true);
    // The parent has to be set first, since the stored position and rotation are local to it.
    hand->SetParent(handsGraphicsParent.Get(), true);
    hand->SetLocalPositionAndRotation(handsGraphicsPosition, handsGraphicsRotation);
}

Vector3 Grabber::GetGrabberAveragedVelocity() const {
    const VelocityTracker* tracker = velocityTracker.Get();
    // Without a tracker the hand adds no tracked motion to a throw; the hand body's velocity can
    // still count.
    return tracker ? tracker->GetAveragedVelocity() : Vector3::Zero();
}

Vector3 Grabber::GetGrabberAveragedAngularVelocity() const {
    const VelocityTracker* tracker = velocityTracker.Get();
    return tracker ? tracker->GetAveragedAngularVelocity() : Vector3::Zero();
}

// --- Candidate events ---

// The receiver calls for one kind of candidate (near or remote); the hand form always goes first.
struct Grabber::CandidateCalls {
    // Pointers to member functions let ChangeCandidate serve both kinds of candidate with one
    // piece of code. The parameter type of each member selects the matching overload of the
    // same-named receiver methods.
    void (GrabbableEvents::*lostHand)(ControllerHand);
    void (GrabbableEvents::*lostGrabber)(Grabber*);
    void (GrabbableEvents::*becameHand)(ControllerHand);
    void (GrabbableEvents::*becameGrabber)(Grabber*);
};

void Grabber::checkGrabbableEvents() {
    static constexpr CandidateCalls NEAR{
        &GrabbableEvents::OnNoLongerClosestGrabbable, &GrabbableEvents::OnNoLongerClosestGrabbable,
        &GrabbableEvents::OnBecomesClosestGrabbable, &GrabbableEvents::OnBecomesClosestGrabbable};
    static constexpr CandidateCalls REMOTE{
        &GrabbableEvents::OnNoLongerClosestRemoteGrabbable, &GrabbableEvents::OnNoLongerClosestRemoteGrabbable,
        &GrabbableEvents::OnBecomesClosestRemoteGrabbable, &GrabbableEvents::OnBecomesClosestRemoteGrabbable};
    const GrabbablesInTrigger& reach = *grabsInTrigger;
    Grabbable* closest = reach.ClosestGrabbable.Get();
    ChangeCandidate(previousClosest, closest, NEAR);
    // Repeated every frame because ChangeCandidate registers the hand only when the candidate
    // changes. A hand that was full at that moment would otherwise stay unregistered after
    // emptying, with the same item still closest.
    if (closest && !HoldingItem()) closest->AddValidGrabber(this);
    ChangeCandidate(previousClosestRemote, reach.ClosestRemoteGrabbable.Get(), REMOTE);
}

void Grabber::ChangeCandidate(Ref<Grabbable>& previous, Grabbable* current, const CandidateCalls& calls) {
    // The previous candidate hears of its loss before the new one hears of its gain. If the
    // previous one has been destroyed, its reference yields null and only the gain is reported.
    if (current != previous.Get()) {
        if (Grabbable* left = previous.Get()) {
            ForEachReceiver(*left, [this, &calls](GrabbableEvents& r) {
                (r.*calls.lostHand)(HandSide);
                (r.*calls.lostGrabber)(this);
            });
            left->RemoveValidGrabber(this);
        }
        // A full hand announces no new candidate, though the loss above is still reported.
        if (current && !HoldingItem()) {
            ForEachReceiver(*current, [this, &calls](GrabbableEvents& r) {
                (r.*calls.becameHand)(HandSide);
                (r.*calls.becameGrabber)(this);
            });
            current->AddValidGrabber(this);
        }
    }
    // Stored even when the hand was full and nothing was announced, so emptying the hand does not
    // by itself trigger the announcement later.
    previous = current;
}

}  // namespace ballpoint
