/*
 * Passes grabbables entering and leaving its trigger volume on to the parent's list of remote
 * candidates, and does nothing while no parent is set.
 */
#include "interaction/RemoteGrabber.h"

#include "engine/content/Registration.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "interaction/Grabbable.h"
#include "interaction/GrabbablesInTrigger.h"

namespace ballpoint {

namespace {
const ComponentRegistration<RemoteGrabber> REGISTRATION("RemoteGrabber");
}  // namespace

void RemoteGrabber::Describe(Describer<RemoteGrabber>& describer) {
    describer.Field("ParentGrabber", &RemoteGrabber::ParentGrabber);
}

void RemoteGrabber::OnTriggerEnter(Collider& other) {
    GrabbablesInTrigger* parent = ParentGrabber.Get();
    if (!parent || other.Owner().Layer() == Layers::IGNORE_RAYCAST) return;
    if (Grabbable* grab = GrabbablesInTrigger::GrabbableOf(other)) parent->AddValidRemoteGrabbable(&other, grab);
}

void RemoteGrabber::OnTriggerExit(Collider& other) {
    // The layer is not checked on the way out, so an object moved to the ignored layer while
    // inside is still taken off the list.
    if (GrabbablesInTrigger* parent = ParentGrabber.Get()) {
        parent->RemoveValidRemoteGrabbable(&other, GrabbablesInTrigger::GrabbableOf(other));
    }
}

}  // namespace ballpoint
