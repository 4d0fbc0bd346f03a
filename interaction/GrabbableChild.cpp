/*
 * Registers the component by name and describes its single authored field, the reference to the
 * grabbable its colliders count for.
 */
#include "interaction/GrabbableChild.h"

#include "engine/content/Registration.h"
#include "interaction/Grabbable.h"

namespace ballpoint {

namespace {
const ComponentRegistration<GrabbableChild> REGISTRATION("GrabbableChild");
}  // namespace

void GrabbableChild::Describe(Describer<GrabbableChild>& describer) {
    describer.Field("ParentGrabbable", &GrabbableChild::ParentGrabbable);
}

}  // namespace ballpoint
