/*
 * Describes the fields of a landing spot and resolves which transform a teleport lands on.
 */
#include "rig/TeleportDestination.h"

#include "engine/content/Registration.h"
#include "engine/core/Transform.h"

namespace ballpoint {

namespace {
const ComponentRegistration<TeleportDestination> REGISTRATION("TeleportDestination");
}  // namespace

void TeleportDestination::Describe(Describer<TeleportDestination>& describer) {
    describer.Field("DestinationTransform", &TeleportDestination::DestinationTransform)
        .Field("ForcePlayerRotation", &TeleportDestination::ForcePlayerRotation)
        .Field("OnPlayerTeleported", &TeleportDestination::OnPlayerTeleported);
}

Transform& TeleportDestination::Destination() const {
    // Looked up on each call, with the object's own transform as fallback, so callers get a
    // reference and need no null test.
    if (Transform* destination = DestinationTransform.Get()) return *destination;
    return GetTransform();
}

}  // namespace ballpoint
