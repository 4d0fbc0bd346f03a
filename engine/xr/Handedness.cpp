/*
 * Registers the names Left and Right as the text forms of Handedness.
 */
#include "engine/xr/Handedness.h"

#include "engine/content/Registration.h"

namespace ballpoint {

namespace {
const EnumRegistration<Handedness> NAMES("Handedness", {{"Left", Handedness::Left}, {"Right", Handedness::Right}});
}  // namespace

}  // namespace ballpoint
