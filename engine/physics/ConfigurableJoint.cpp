/*
 * Registers the configurable joint, its two enums and its setting structs with the content system,
 * and stores motion per axis. Values read from content go through the same setters that code uses,
 * so a changed value reaches a running joint through Assign and Joint::SettingsChanged. Before the
 * joint is enabled, that call finds no state and the value is merely stored.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/content/Registration.h"

namespace ballpoint {

void ConfigurableJoint::SetMotion(int axis, JointMotion motion) {
    // `_motion` has six entries, so an axis such as -1 or 6 is ignored instead of writing outside
    // the array.
    if (axis < 0 || axis > 5) return;
    // Assign skips equal values, so setting the same motion every step does not notify the scene.
    Assign(_motion[axis], motion);
}

namespace {
const ComponentRegistration<ConfigurableJoint> REGISTRATION("ConfigurableJoint");
// These strings are the spellings tied to the enum values; renaming one affects content that uses
// it.
const EnumRegistration<JointMotion> MOTION_NAMES("JointMotion", {{"Locked", JointMotion::Locked},
                                                                 {"Limited", JointMotion::Limited},
                                                                 {"Free", JointMotion::Free}});
const EnumRegistration<RotationDriveMode> DRIVE_MODE_NAMES("RotationDriveMode",
                                                           {{"XYAndZ", RotationDriveMode::XYAndZ},
                                                            {"Slerp", RotationDriveMode::Slerp}});
}  // namespace

void SoftJointLimit::Describe(Describer<SoftJointLimit>& describer) { describer.Field("limit", &SoftJointLimit::limit); }

void JointDrive::Describe(Describer<JointDrive>& describer) {
    describer.Field("positionSpring", &JointDrive::positionSpring)
        .Field("positionDamper", &JointDrive::positionDamper)
        .Field("maximumForce", &JointDrive::maximumForce);
}

// The motions are six named properties over one array: "xMotion" ends up in entry 0 and
// "angularZMotion" in entry 5. A new setting needs its own line here as well as its accessors.
void ConfigurableJoint::Describe(Describer<ConfigurableJoint>& describer) {
    using J = ConfigurableJoint;
    describer.Base<Joint>()
        .Property("xMotion", &J::XMotion, &J::SetXMotion)
        .Property("yMotion", &J::YMotion, &J::SetYMotion)
        .Property("zMotion", &J::ZMotion, &J::SetZMotion)
        .Property("angularXMotion", &J::AngularXMotion, &J::SetAngularXMotion)
        .Property("angularYMotion", &J::AngularYMotion, &J::SetAngularYMotion)
        .Property("angularZMotion", &J::AngularZMotion, &J::SetAngularZMotion)
        .Property("linearLimit", &J::LinearLimit, &J::SetLinearLimit)
        .Property("lowAngularXLimit", &J::LowAngularXLimit, &J::SetLowAngularXLimit)
        .Property("highAngularXLimit", &J::HighAngularXLimit, &J::SetHighAngularXLimit)
        .Property("angularYLimit", &J::AngularYLimit, &J::SetAngularYLimit)
        .Property("angularZLimit", &J::AngularZLimit, &J::SetAngularZLimit)
        .Property("xDrive", &J::XDrive, &J::SetXDrive)
        .Property("yDrive", &J::YDrive, &J::SetYDrive)
        .Property("zDrive", &J::ZDrive, &J::SetZDrive)
        .Property("angularXDrive", &J::AngularXDrive, &J::SetAngularXDrive)
        .Property("angularYZDrive", &J::AngularYZDrive, &J::SetAngularYZDrive)
        .Property("slerpDrive", &J::SlerpDrive, &J::SetSlerpDrive)
        .Property("rotationDriveMode", &J::RotationDrive, &J::SetRotationDriveMode);
}

}  // namespace ballpoint
