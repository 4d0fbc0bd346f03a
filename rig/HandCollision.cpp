#include "rig/HandCollision.h"

#include "engine/content/Registration.h"

namespace ballpoint {

namespace {
// No authored fields yet; registered so that scenes can carry it.
const ComponentRegistration<HandCollision> REGISTRATION("HandCollision");
}  // namespace

}  // namespace ballpoint
