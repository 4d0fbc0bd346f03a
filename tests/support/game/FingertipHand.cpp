/*
 * Builds a hand with a trigger sphere at its fingertip and steps it along a button's travel. Press
 * runs PushDown, a hold and Withdraw. Both motions first wait out the button's interval since its
 * last press or release, then move the fingertip one step and run one frame at a time, reading the
 * button's state after each, until it changes or the end point is reached.
 */
#include "tests/support/game/FingertipHand.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "interaction/Grabber.h"
#include "rig/HandCollision.h"
#include "rig/PlayerVR.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/ButtonTravel.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {
// The fingertip sits ahead of the hand, as on the rig's controller hands.
const Vector3 TIP_OFFSET{0, 0, 0.05f};
// Out of everyone's way until a motion brings it in.
const Vector3 PARKED{0, -10, 0};
}  // namespace

FingertipHand::FingertipHand(TestWorld& world, PlayerVR& player, ControllerHand side) : _world(world), _tipOffset(TIP_OFFSET) {
    const bool left = side == ControllerHand::Left;
    SceneObject& hand = _world.Spawn(left ? "TestLeftHand" : "TestRightHand");
    // Less the offset, so that it is the fingertip that lies at PARKED.
    hand.GetTransform().SetPosition(PARKED - TIP_OFFSET);
    hand.AddComponent<RigidBody>().SetKinematic(true);
    SceneObject& grabberObject = _world.Spawn("Grabber", &hand.GetTransform());
    Grabber& grabber = grabberObject.AddComponent<Grabber>();
    grabber.SetEnabled(false);
    grabber.HandSide = side;
    hand.AddComponent<HandCollision>().HandGrabber = &grabber;

    SceneObject& tip = _world.Spawn(left ? "LeftIndexTip" : "RightIndexTip", &hand.GetTransform());
    tip.GetTransform().SetLocalPosition(TIP_OFFSET);
    SphereCollider& sphere = tip.AddComponent<SphereCollider>();
    sphere.SetRadius(TIP_RADIUS);
    sphere.SetTrigger(true);

    _hand = &hand.GetTransform();
    _tip = &tip.GetTransform();
    (left ? player.leftIndexFingerTip : player.rightIndexFingerTip) = &tip.GetTransform();
}

void FingertipHand::MoveTo(Vector3 position) {
    if (Transform* hand = _hand.Get()) hand->SetPosition(position - _tipOffset);
}

FingertipHand::Travel FingertipHand::TravelOf(const HoverButton& button) {
    const ButtonTravel cap = ButtonTravel::Of(button);
    Travel travel;
    travel.rest = cap.rest;
    travel.pressed = cap.pressed;
    const Vector3 down = travel.pressed - travel.rest;
    // One travel plus APPROACH back from rest: for a travel of 0.013 m that is 0.063 m above the
    // cap's centre.
    travel.approach = travel.rest - down.Normalized() * (down.Magnitude() + APPROACH);
    return travel;
}

// Stops at the first frame strictly later than `gameTime`, and runs none when that has already
// passed.
void FingertipHand::WaitUntil(double gameTime) {
    while (_world.GameTime() <= gameTime) _world.Step();
}

bool FingertipHand::PushDown(const HoverButton& button) {
    const Travel travel = TravelOf(button);
    MoveTo(travel.approach);
    _world.Step();
    // Waited out at the approach point, because a push inside the interval engages the button
    // without a click or an event.
    WaitUntil(button.lastInteractionButtonDown + button.timeBetweenInteractions);
    const Transform* tip = _tip.Get();
    while (tip && !button.engaged) {
        const Vector3 now = tip->Position();
        // Arrived without engaging: MoveTowards would now stay put and the loop would never end.
        if (Vector3::Approximately(now, travel.pressed, 1e-6f)) break;
        MoveTo(Vector3::MoveTowards(now, travel.pressed, STEP));
        _world.Step();
        // Fetched again after each frame, since the frame may have ended the hand's scene.
        tip = _tip.Get();
    }
    return button.engaged;
}

bool FingertipHand::Withdraw(const HoverButton& button) {
    const Travel travel = TravelOf(button);
    WaitUntil(button.lastInteractionButtonUp + button.timeBetweenInteractions);
    const Transform* tip = _tip.Get();
    while (tip && button.hovering) {
        const Vector3 now = tip->Position();
        if (Vector3::Approximately(now, travel.approach, 1e-6f)) break;
        MoveTo(Vector3::MoveTowards(now, travel.approach, STEP));
        _world.Step();
        tip = _tip.Get();
    }
    const bool ended = !button.hovering && !button.engaged;
    MoveTo(travel.approach);
    return ended;
}

bool FingertipHand::Press(const HoverButton& button) {
    if (!PushDown(button)) {
        // Backs out after a failed press too, so that the fingertip isn't left in the trigger.
        Withdraw(button);
        return false;
    }
    _world.Step(HOLD_FRAMES);
    return Withdraw(button);
}

}  // namespace ballpoint
