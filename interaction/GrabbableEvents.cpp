/*
 * Registers the base receiver, which has no authored fields, and gives it its only effects: it
 * looks up its grabbable and the input bridge at creation, and stores the grabber at each grab.
 */
#include "interaction/GrabbableEvents.h"

#include "engine/content/Registration.h"
#include "input/InputBridge.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"

namespace ballpoint {

namespace {
const ComponentRegistration<GrabbableEvents> REGISTRATION("GrabbableEvents");
}  // namespace

void GrabbableEvents::Describe(Describer<GrabbableEvents>&) {}

void GrabbableEvents::OnCreated() {
    grab = GetComponent<Grabbable>();
    input = InputBridge::Instance();
}

void GrabbableEvents::OnGrab(Grabber* grabber) { thisGrabber = grabber; }

}  // namespace ballpoint
