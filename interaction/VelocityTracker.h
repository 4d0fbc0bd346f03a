#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "input/ControllerHand.h"

namespace ballpoint {

class InputBridge;
class SceneObject;

enum class VelocityTrackingType : std::int32_t { Device = 0, PerFrame = 1 };

// Measures its object's velocity and angular velocity every physics step and keeps the last few
// samples, whose mean is the velocity a thrown object gets. With Device tracking the controller's
// own velocity is taken whenever it reports one (turned from the tracking space into the world);
// the angular velocity is always measured from the object's motion, in radians per second.
class VelocityTracker : public Component {
public:
    static void Describe(Describer<VelocityTracker>& describer);

    static constexpr const char* PLAY_SPACE_NAME = "TrackingSpace";

    VelocityTrackingType trackingType = VelocityTrackingType::Device;
    ControllerHand controllerHand = ControllerHand::None;
    float AverageVelocityCount = 3;

    virtual Vector3 GetVelocity() const;
    virtual Vector3 GetAngularVelocity() const { return _angularVelocity; }
    // Component-wise means of the histories; an empty history gives a vector that is not a number.
    virtual Vector3 GetAveragedVelocity() const { return GetAveragedVector(previousVelocities); }
    virtual Vector3 GetAveragedAngularVelocity() const { return GetAveragedVector(previousAngularVelocities); }
    virtual Vector3 GetAveragedVector(const std::vector<Vector3>& vectors) const;

protected:
    void OnFirstActive() override;
    void OnPhysicsStep() override;

    virtual void UpdateVelocities();
    virtual void UpdateVelocity();
    virtual void UpdateAngularVelocity();

private:
    void Append(std::vector<Vector3>& history, Vector3 sample) const;

    Vector3 _velocity;
    Vector3 _angularVelocity;
    Vector3 _lastPosition;
    Quaternion _lastRotation;
    bool _hasLastPose = false;
    std::vector<Vector3> previousVelocities;
    std::vector<Vector3> previousAngularVelocities;
    Ref<SceneObject> playSpace;
    Ref<InputBridge> input;
};

}  // namespace ballpoint
