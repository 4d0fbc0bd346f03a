/*
 * Registers the marker component under its name; it has no behaviour here.
 */
#include "rig/InvalidTeleportArea.h"

#include "engine/content/Registration.h"

namespace ballpoint {

namespace {
const ComponentRegistration<InvalidTeleportArea> REGISTRATION("InvalidTeleportArea");
}  // namespace

}  // namespace ballpoint
