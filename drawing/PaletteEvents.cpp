/*
 * Switches a rigid body to kinematic on grab and back to dynamic on release, after the base class
 * has handled the event.
 */
#include "drawing/PaletteEvents.h"

#include "engine/content/Registration.h"
#include "engine/physics/RigidBody.h"

namespace ballpoint {

namespace {
const ComponentRegistration<PaletteEvents> REGISTRATION("PaletteEvents");
}  // namespace

void PaletteEvents::Describe(Describer<PaletteEvents>& d) {
    d.Field("sliderRigidbody", &PaletteEvents::sliderRigidbody);
}

void PaletteEvents::OnGrab(Grabber* grabber) {
    GrabbableEvents::OnGrab(grabber);
    if (RigidBody* body = sliderRigidbody.Get()) body->SetKinematic(true);
}

void PaletteEvents::OnRelease() {
    GrabbableEvents::OnRelease();
    // The state before the grab is not remembered: a body that was kinematic beforehand is dynamic
    // after release.
    if (RigidBody* body = sliderRigidbody.Get()) body->SetKinematic(false);
}

}  // namespace ballpoint
