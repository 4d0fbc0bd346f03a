#pragma once

#include "engine/content/Describer.h"
#include "engine/physics/Joint.h"
#include "engine/physics/JointDrive.h"
#include "engine/physics/JointMotion.h"
#include "engine/physics/RotationDriveMode.h"
#include "engine/physics/SoftJointLimit.h"

namespace ballpoint {

// A joint whose six axes (three of position, three of rotation, along the own object's axes) are
// each locked, limited or free, with drives that pull the connected anchor onto the anchor and
// the rotation towards the rest rotation. Limited position axes may move `linearLimit` metres
// either way; limited rotation axes the limits below, in degrees. Drives and motions may be
// changed every step; the running joint takes them in place.
class ConfigurableJoint final : public Joint {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<ConfigurableJoint>& describer);

    JointMotion XMotion() const { return _motion[0]; }
    JointMotion YMotion() const { return _motion[1]; }
    JointMotion ZMotion() const { return _motion[2]; }
    JointMotion AngularXMotion() const { return _motion[3]; }
    JointMotion AngularYMotion() const { return _motion[4]; }
    JointMotion AngularZMotion() const { return _motion[5]; }
    void SetXMotion(JointMotion motion) { SetMotion(0, motion); }
    void SetYMotion(JointMotion motion) { SetMotion(1, motion); }
    void SetZMotion(JointMotion motion) { SetMotion(2, motion); }
    void SetAngularXMotion(JointMotion motion) { SetMotion(3, motion); }
    void SetAngularYMotion(JointMotion motion) { SetMotion(4, motion); }
    void SetAngularZMotion(JointMotion motion) { SetMotion(5, motion); }
    // Axis 0..2 position x, y, z; 3..5 rotation about x, y, z.
    JointMotion Motion(int axis) const { return _motion[axis]; }
    void SetMotion(int axis, JointMotion motion);

    SoftJointLimit LinearLimit() const { return _linearLimit; }
    void SetLinearLimit(SoftJointLimit limit) { Assign(_linearLimit, limit); }
    SoftJointLimit LowAngularXLimit() const { return _lowAngularXLimit; }
    void SetLowAngularXLimit(SoftJointLimit limit) { Assign(_lowAngularXLimit, limit); }
    SoftJointLimit HighAngularXLimit() const { return _highAngularXLimit; }
    void SetHighAngularXLimit(SoftJointLimit limit) { Assign(_highAngularXLimit, limit); }
    SoftJointLimit AngularYLimit() const { return _angularYLimit; }
    void SetAngularYLimit(SoftJointLimit limit) { Assign(_angularYLimit, limit); }
    SoftJointLimit AngularZLimit() const { return _angularZLimit; }
    void SetAngularZLimit(SoftJointLimit limit) { Assign(_angularZLimit, limit); }

    JointDrive XDrive() const { return _xDrive; }
    void SetXDrive(JointDrive drive) { Assign(_xDrive, drive); }
    JointDrive YDrive() const { return _yDrive; }
    void SetYDrive(JointDrive drive) { Assign(_yDrive, drive); }
    JointDrive ZDrive() const { return _zDrive; }
    void SetZDrive(JointDrive drive) { Assign(_zDrive, drive); }
    JointDrive AngularXDrive() const { return _angularXDrive; }
    void SetAngularXDrive(JointDrive drive) { Assign(_angularXDrive, drive); }
    JointDrive AngularYZDrive() const { return _angularYZDrive; }
    void SetAngularYZDrive(JointDrive drive) { Assign(_angularYZDrive, drive); }
    JointDrive SlerpDrive() const { return _slerpDrive; }
    void SetSlerpDrive(JointDrive drive) { Assign(_slerpDrive, drive); }
    RotationDriveMode RotationDrive() const { return _rotationDriveMode; }
    void SetRotationDriveMode(RotationDriveMode mode) { Assign(_rotationDriveMode, mode); }

private:
    template <class T>
    void Assign(T& field, T value) {
        if (field == value) return;
        field = value;
        SettingsChanged();
    }

    JointMotion _motion[6] = {JointMotion::Free, JointMotion::Free, JointMotion::Free,
                              JointMotion::Free, JointMotion::Free, JointMotion::Free};
    SoftJointLimit _linearLimit;
    SoftJointLimit _lowAngularXLimit;
    SoftJointLimit _highAngularXLimit;
    SoftJointLimit _angularYLimit;
    SoftJointLimit _angularZLimit;
    JointDrive _xDrive;
    JointDrive _yDrive;
    JointDrive _zDrive;
    JointDrive _angularXDrive;
    JointDrive _angularYZDrive;
    JointDrive _slerpDrive;
    RotationDriveMode _rotationDriveMode = RotationDriveMode::XYAndZ;
};

}  // namespace ballpoint
