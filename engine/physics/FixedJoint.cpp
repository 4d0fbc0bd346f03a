/*
 * Registers the fixed joint, which adds no settings to those it inherits from Joint.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/content/Registration.h"

namespace ballpoint {

namespace {
const ComponentRegistration<FixedJoint> REGISTRATION("FixedJoint");
}  // namespace

void FixedJoint::Describe(Describer<FixedJoint>& describer) { describer.Base<Joint>(); }

}  // namespace ballpoint
