#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "input/ControllerHand.h"

namespace ballpoint {

class Grabbable;
class Grabber;
class InputBridge;

// A receiver of what happens to the grabbable on the same scene object: grab and release, becoming
// or ceasing to be a hand's closest candidate (near or remote), and, every frame while held, the
// holding hand's buttons. Derive and override what you need; the base does nothing but record the
// grabber of the last grab. A grabbable collects its receivers when it is created, so one added
// later hears only the candidate events (those are looked up every time).
class GrabbableEvents : public Component {
public:
    static void Describe(Describer<GrabbableEvents>& describer);

    // The grabbable on the same object and the input bridge, taken at creation.
    Ref<Grabbable> grab;
    Ref<Grabber> thisGrabber;
    Ref<InputBridge> input;

    // Overrides of OnGrab keep the base effect by storing the grabber themselves; overrides of
    // OnRelease call the base.
    virtual void OnGrab(Grabber* grabber);
    virtual void OnRelease() {}
    virtual void OnBecomesClosestGrabbable(ControllerHand touchingHand) { (void)touchingHand; }
    virtual void OnBecomesClosestGrabbable(Grabber* touchingGrabber) { (void)touchingGrabber; }
    virtual void OnNoLongerClosestGrabbable(ControllerHand touchingHand) { (void)touchingHand; }
    virtual void OnNoLongerClosestGrabbable(Grabber* touchingGrabber) { (void)touchingGrabber; }
    virtual void OnBecomesClosestRemoteGrabbable(ControllerHand touchingHand) { (void)touchingHand; }
    virtual void OnBecomesClosestRemoteGrabbable(Grabber* theGrabber) { (void)theGrabber; }
    virtual void OnNoLongerClosestRemoteGrabbable(ControllerHand touchingHand) { (void)touchingHand; }
    virtual void OnNoLongerClosestRemoteGrabbable(Grabber* theGrabber) { (void)theGrabber; }
    virtual void OnGrip(float gripValue) { (void)gripValue; }
    virtual void OnTrigger(float triggerValue) { (void)triggerValue; }
    virtual void OnTriggerDown() {}
    virtual void OnTriggerUp() {}
    virtual void OnButton1() {}
    virtual void OnButton1Down() {}
    virtual void OnButton1Up() {}
    virtual void OnButton2() {}
    virtual void OnButton2Down() {}
    virtual void OnButton2Up() {}
    // Nothing in the game raises these.
    virtual void OnSnapZoneEnter() {}
    virtual void OnSnapZoneExit() {}

protected:
    // Derived receivers that need their own creation work call this first.
    void OnCreated() override;
};

}  // namespace ballpoint
