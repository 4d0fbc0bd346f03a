#pragma once

#include <cstdint>
#include <optional>

#include "engine/xr/RuntimeControls.h"
#include "engine/xr/TrackingOriginMode.h"
#include "engine/xr/XRSessionState.h"

namespace ballpoint {

struct XRFrameState;
struct XRInputSubsystemState;

// Where the XR layer's input comes from (simulated, desktop emulator, replay, a real runtime), and
// where its outputs go. Owned by the XRModule, which calls it on the main thread only.
class XRBackend {
public:
    virtual ~XRBackend() = default;

    // Once per frame, in the input phase. `state` holds the previous frame's state on entry; the
    // backend leaves in it the complete state of this frame. deltaTime is the frame's unscaled
    // length in seconds.
    virtual void Poll(XRFrameState& state, float deltaTime) = 0;

    // Outputs. The XR layer has already checked that the device and the subsystem exist.
    virtual void SendHapticImpulse(std::uint32_t deviceId, std::uint32_t channel, float amplitude, float duration) {
        (void)deviceId, (void)channel, (void)amplitude, (void)duration;
    }
    // `controller` is LTouch or RTouch.
    virtual void SetControllerVibration(RuntimeController controller, float frequency, float amplitude) {
        (void)controller, (void)frequency, (void)amplitude;
    }
    // Called only for modes the subsystem lists as supported; false refuses anyway.
    virtual bool SetTrackingOriginMode(const XRInputSubsystemState& subsystem, TrackingOriginMode mode) {
        (void)subsystem, (void)mode;
        return true;
    }
    virtual void SetTrackingSpaceType(TrackingSpaceType type) { (void)type; }

    // The frame lifecycle of a backend whose runtime paces the frames. WaitFrame comes first in
    // the frame, as the engine's clock advances: it blocks until the runtime wants the next frame
    // and gives that frame's length in seconds, or nothing when this frame is not paced. Poll then
    // begins the frame; EndFrame, after rendering, hands the frame's images to the runtime.
    virtual std::optional<float> WaitFrame() { return std::nullopt; }
    virtual void EndFrame() {}
    virtual XRSessionState SessionState() const { return XRSessionState::None; }
    // The runtime has ended the session for good: the application should quit.
    virtual bool SessionEnded() const { return false; }
};

}  // namespace ballpoint
