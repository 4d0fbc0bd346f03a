#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/xr/HandPose.h"
#include "engine/xr/Handedness.h"
#include "engine/xr/XRBackend.h"
#include "engine/xr/XRFrameState.h"

namespace ballpoint {

// A backend whose every value is set by hand: tests edit State() (or use the helpers) between
// frames, and each poll reports it as it is. The outputs it receives (impulses, vibrations,
// tracking-origin and space requests) are kept for tests to read.
class SimulatedBackend : public XRBackend {
public:
    struct HapticImpulse {
        std::uint32_t deviceId;
        std::uint32_t channel;
        float amplitude;
        float duration;
    };
    struct Vibration {
        RuntimeController controller;
        float frequency;
        float amplitude;
    };

    void Poll(XRFrameState& state, float deltaTime) override;
    void SendHapticImpulse(std::uint32_t deviceId, std::uint32_t channel, float amplitude, float duration) override;
    void SetControllerVibration(RuntimeController controller, float frequency, float amplitude) override;
    bool SetTrackingOriginMode(const XRInputSubsystemState& subsystem, TrackingOriginMode mode) override;
    void SetTrackingSpaceType(TrackingSpaceType type) override;

    // What the next polls report.
    XRFrameState& State() { return _state; }

    // Devices get fresh ids (never reused), appended after those already connected.
    std::uint32_t AddDevice(std::string name, std::string manufacturer, XRDeviceCharacteristics characteristics,
                            HapticCapabilities haptics = {});
    // A head-mounted device reporting position, rotation, velocities and user presence (true).
    std::uint32_t AddHeadset(std::string name = "Simulated Headset", std::string manufacturer = "Ballpoint");
    // A held controller of that hand reporting every button, axis, touch and pose usage at rest,
    // with one impulse channel.
    std::uint32_t AddController(Handedness hand, std::string name = "Simulated Controller",
                                std::string manufacturer = "Ballpoint");
    void RemoveDevice(std::uint32_t id);
    // The connected device with that id (asserted to exist).
    XRDeviceState& Device(std::uint32_t id);
    // An input subsystem that takes the given modes (TrackingOriginModeBit of each).
    void AddInputSubsystem(std::string name, std::uint32_t supportedModes);

    // Tracked hands of the runtime. Tracking a hand poses it open, with high confidence.
    void SetHandTracked(Handedness hand, bool tracked);
    void PoseHand(Handedness hand, const HandPose& pose);
    TrackedHandState& Hand(Handedness hand);

    const std::vector<HapticImpulse>& HapticImpulses() const { return _impulses; }
    const std::vector<Vibration>& Vibrations() const { return _vibrations; }
    const std::vector<std::pair<std::string, TrackingOriginMode>>& OriginModeRequests() const { return _originRequests; }
    TrackingSpaceType LastTrackingSpaceType() const { return _trackingSpace; }
    void ClearOutputs();

    // When false every subsystem refuses the mode, even one it lists.
    bool acceptOriginModes = true;

private:
    XRFrameState _state;
    std::uint32_t _nextId = 1;
    std::vector<HapticImpulse> _impulses;
    std::vector<Vibration> _vibrations;
    std::vector<std::pair<std::string, TrackingOriginMode>> _originRequests;
    TrackingSpaceType _trackingSpace = TrackingSpaceType::Stationary;
};

}  // namespace ballpoint
