#pragma once

#include <string>

#include "engine/xr/RuntimeControllerState.h"
#include "engine/xr/RuntimeControls.h"
#include "engine/xr/TrackedHandState.h"

namespace ballpoint {

// Everything the headset runtime reports in one frame. Plain data for backends and recordings.
struct HeadsetRuntimeState {
    std::string version;
    // None, LTouch, RTouch, Touch or Hands: what the player holds now.
    RuntimeController activeController = RuntimeController::None;
    bool handTrackingEnabled = false;

    RuntimeControllerState leftController;
    RuntimeControllerState rightController;
    bool startButton = false;
    bool backButton = false;

    TrackedHandState leftHand;
    TrackedHandState rightHand;

    // Changes of these three raise the runtime's focus and mount notifications.
    bool inputFocus = true;
    bool vrFocus = true;
    bool headsetMounted = true;

    friend bool operator==(const HeadsetRuntimeState&, const HeadsetRuntimeState&) = default;
};

}  // namespace ballpoint
