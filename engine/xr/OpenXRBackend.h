#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <openxr/openxr.h>

#include "engine/core/Result.h"
#include "engine/xr/OpenXRActions.h"
#include "engine/xr/OpenXRGraphics.h"
#include "engine/xr/OpenXRSwapchains.h"
#include "engine/xr/XRBackend.h"
#include "engine/xr/XRView.h"

namespace ballpoint {

// A real headset through the OpenXR loader. Opening makes the instance, finds the headset and
// starts a session on the application's GL context (or a headless one where the runtime offers
// it and there is no context); the session then follows the runtime's states: begun when ready,
// ended when stopping, and finished (SessionEnded) on exiting or loss. Frames are paced by the
// runtime: WaitFrame waits, Poll begins the frame, reads the headset, controllers and tracked
// hands into the frame state and acquires one image per eye, EndFrame submits them. A headless
// session makes no frame calls.
//
// Devices: the headset (name from the system, maker from its vendor id or the controllers'
// profile) and one controller per hand while the runtime reports a profile for it, named after
// that profile; a controller that comes back gets a new id. Hands come through the
// hand-tracking extension when offered; pinch strength through the hand-tracking aim extension
// when offered, else from the fingertips.
class OpenXRBackend final : public XRBackend {
public:
    // One eye to draw this frame: its view and the image it goes into.
    struct ViewImage {
        XRView view;  // tracking space
        std::uint32_t texture = 0;
        int width = 0;
        int height = 0;
    };

    // Fails, with a one-line reason, when no runtime answers or it has no headset.
    static Result<std::unique_ptr<OpenXRBackend>> Open(const OpenXRGraphics& graphics, const std::string& applicationName);
    ~OpenXRBackend() override;
    OpenXRBackend(const OpenXRBackend&) = delete;
    OpenXRBackend& operator=(const OpenXRBackend&) = delete;

    std::optional<float> WaitFrame() override;
    void Poll(XRFrameState& state, float deltaTime) override;
    void EndFrame() override;
    XRSessionState SessionState() const override { return _sessionState; }
    bool SessionEnded() const override { return _ended; }

    void SendHapticImpulse(std::uint32_t deviceId, std::uint32_t channel, float amplitude, float duration) override;
    void SetControllerVibration(RuntimeController controller, float frequency, float amplitude) override;
    bool SetTrackingOriginMode(const XRInputSubsystemState& subsystem, TrackingOriginMode mode) override;

    // Empty unless this frame is to be rendered; valid until EndFrame.
    const std::vector<ViewImage>& ViewImages() const { return _viewImages; }
    bool IsHeadless() const { return _headless; }
    const std::string& RuntimeName() const { return _runtimeName; }
    const std::string& SystemName() const { return _systemName; }

    // The input subsystem's name in the frame state.
    static constexpr const char* SUBSYSTEM_NAME = "OpenXR";

private:
    OpenXRBackend() = default;
    Result<void> Start(const OpenXRGraphics& graphics, const std::string& applicationName);
    void PollEvents();
    void OnStateChanged(XrSessionState state);
    bool Running() const;
    void FillHeadset(XRFrameState& state);
    void FillControllers(XRFrameState& state);
    void FillHands(XRFrameState& state);
    void LocateViews(XRFrameState& state);
    std::string HeadsetMaker() const;
    XrSpace SpaceFor(TrackingOriginMode mode) const;

    XrInstance _instance = XR_NULL_HANDLE;
    XrSystemId _system = XR_NULL_SYSTEM_ID;
    XrSession _session = XR_NULL_HANDLE;
    XrSpace _viewSpace = XR_NULL_HANDLE;
    XrSpace _localSpace = XR_NULL_HANDLE;
    XrSpace _stageSpace = XR_NULL_HANDLE;
    XrSpace _baseSpace = XR_NULL_HANDLE;
    XrHandTrackerEXT _handTrackers[2] = {XR_NULL_HANDLE, XR_NULL_HANDLE};
    PFN_xrCreateHandTrackerEXT _createHandTracker = nullptr;
    PFN_xrDestroyHandTrackerEXT _destroyHandTracker = nullptr;
    PFN_xrLocateHandJointsEXT _locateHandJoints = nullptr;
    OpenXRActions _actions;
    OpenXRSwapchains _swapchains;

    std::string _runtimeName;
    std::string _runtimeVersion;
    std::string _systemName;
    std::uint32_t _vendorId = 0;
    bool _headless = false;
    bool _handAim = false;
    XRSessionState _sessionState = XRSessionState::None;
    bool _running = false;
    bool _ended = false;

    XrFrameState _frame{};
    bool _frameWaited = false;
    bool _frameBegun = false;
    std::vector<XrView> _views;
    std::vector<ViewImage> _viewImages;
    float _refreshRate = 0;

    std::uint32_t _nextDeviceId = 1;
    std::uint32_t _headsetId = 0;
    std::uint32_t _controllerIds[2] = {0, 0};
    std::string _controllerProfiles[2];
};

}  // namespace ballpoint
