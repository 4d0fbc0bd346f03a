#include "engine/physics/ConfigurableJoint.h"

namespace ballpoint {

void ConfigurableJoint::SetMotion(int axis, JointMotion motion) {
    if (axis < 0 || axis > 5) return;
    Assign(_motion[axis], motion);
}

}  // namespace ballpoint
