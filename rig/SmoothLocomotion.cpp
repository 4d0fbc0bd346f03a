#include "rig/SmoothLocomotion.h"

#include "engine/content/Registration.h"

namespace ballpoint {

namespace {
// No authored fields yet; registered so that scenes can carry it.
const ComponentRegistration<SmoothLocomotion> REGISTRATION("SmoothLocomotion");
}  // namespace

}  // namespace ballpoint
