/*
 * Samples the object's motion once per physics step and keeps short histories that can be
 * averaged. Each step compares the current pose with the one stored at the end of the previous
 * step, appends one linear and one angular sample, then stores the pose for the next. The linear
 * sample goes through GetVelocity, so it may come from the controller instead of the measured
 * motion.
 */
#include "interaction/VelocityTracker.h"

#include <limits>

#include "engine/content/Registration.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "input/InputBridge.h"

namespace ballpoint {

namespace {

const ComponentRegistration<VelocityTracker> REGISTRATION("VelocityTracker");
const EnumRegistration<VelocityTrackingType> TRACKING_NAMES("VelocityTrackingType",
                                                            {{"Device", VelocityTrackingType::Device},
                                                             {"PerFrame", VelocityTrackingType::PerFrame}});

constexpr float DEG_TO_RAD = 0.017453292f;

}  // namespace

void VelocityTracker::Describe(Describer<VelocityTracker>& d) {
    d.Field("trackingType", &VelocityTracker::trackingType)
        .Field("controllerHand", &VelocityTracker::controllerHand)
        .Field("AverageVelocityCount", &VelocityTracker::AverageVelocityCount);
}

void VelocityTracker::OnFirstActive() {
    playSpace = SceneObject::Find(PLAY_SPACE_NAME);
    input = InputBridge::Instance();
}

void VelocityTracker::OnPhysicsStep() {
    if (!_hasLastPose) {
        // The first step has no motion to measure yet.
        _lastPosition = GetTransform().Position();
        _lastRotation = GetTransform().Rotation();
        _hasLastPose = true;
    }
    // Must come before the pose is stored below, otherwise old and new would be equal and the
    // measured motion zero.
    UpdateVelocities();
    _lastPosition = GetTransform().Position();
    _lastRotation = GetTransform().Rotation();
}

void VelocityTracker::UpdateVelocities() {
    UpdateVelocity();
    UpdateAngularVelocity();
}

void VelocityTracker::Append(std::vector<Vector3>& history, Vector3 sample) const {
    history.push_back(sample);
    // With a count of 3, the fourth sample pushes out the oldest. With a count of 0 the new sample
    // is dropped at once and the history stays empty.
    if (static_cast<float>(history.size()) > AverageVelocityCount) history.erase(history.begin());
}

void VelocityTracker::UpdateVelocity() {
    _velocity = (GetTransform().Position() - _lastPosition) / Time::FixedDeltaTime();
    Append(previousVelocities, GetVelocity());
}

void VelocityTracker::UpdateAngularVelocity() {
    // The rotation that leads from the last pose to the current one, expressed in world axes.
    const Quaternion turn = GetTransform().Rotation() * Quaternion::Inverse(_lastRotation);
    float degrees = 0;
    Vector3 turnAxis;
    turn.ToAngleAxis(degrees, turnAxis);
    // The short way round: a quaternion's angle of 350 degrees is a turn of -10.
    if (degrees > 180) degrees -= 360;
    // A turn of −10 degrees in a 0.02 s step is about −0.175 radians, or −8.73 radians per second
    // about the axis.
    _angularVelocity = turnAxis * (degrees * DEG_TO_RAD) * (1.0f / Time::FixedDeltaTime());
    Append(previousAngularVelocities, GetAngularVelocity());
}

Vector3 VelocityTracker::GetVelocity() const {
    if (trackingType == VelocityTrackingType::Device) {
        if (InputBridge* bridge = input.Get()) {
            const Vector3 device = bridge->GetControllerVelocity(controllerHand);
            // An exact zero counts as no report, and the measured velocity is used instead.
            if (device != Vector3::Zero()) {
                const SceneObject* space = playSpace.Get();
                return space ? space->GetTransform().Rotation() * device : device;
            }
        }
    }
    return _velocity;
}

Vector3 VelocityTracker::GetAveragedVector(const std::vector<Vector3>& vectors) const {
    // Callers must allow for this before the first physics step; a comparison with NaN does not
    // reveal it, since NaN is unequal even to itself.
    if (vectors.empty()) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan, nan};
    }
    Vector3 sum;
    for (const Vector3& v : vectors) sum += v;
    return sum / static_cast<float>(vectors.size());
}

}  // namespace ballpoint
