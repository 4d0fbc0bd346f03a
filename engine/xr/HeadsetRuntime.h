#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/xr/Handedness.h"
#include "engine/xr/RuntimeControls.h"
#include "engine/xr/TrackedHandState.h"

namespace ballpoint {

// The headset runtime: its own view of the touch controllers (with went-down and went-up edges
// between the previous and this frame's poll), controller vibration, the active controller, tracked
// hands, its version, and its focus and mount notifications. RuntimeControls.h tells which
// controller answers which control. Safe without an XRModule: nothing held, nothing tracked.
class XRModule;

class HeadsetRuntime {
public:
    // An index or hand trigger counts as a pressed button from this value on.
    static constexpr float TRIGGER_PRESS_POINT = 0.5f;

    static bool IsHeld(RuntimeButton button, RuntimeController controller = RuntimeController::Active);
    static bool WentDown(RuntimeButton button, RuntimeController controller = RuntimeController::Active);
    static bool WentUp(RuntimeButton button, RuntimeController controller = RuntimeController::Active);

    static bool IsTouched(RuntimeTouch touch, RuntimeController controller = RuntimeController::Active);
    static bool TouchWentDown(RuntimeTouch touch, RuntimeController controller = RuntimeController::Active);
    static bool TouchWentUp(RuntimeTouch touch, RuntimeController controller = RuntimeController::Active);

    static bool IsNearTouched(RuntimeNearTouch nearTouch, RuntimeController controller = RuntimeController::Active);

    static float Axis(RuntimeAxis1D axis, RuntimeController controller = RuntimeController::Active);
    static Vector2 Axis(RuntimeAxis2D axis, RuntimeController controller = RuntimeController::Active);

    // Keeps vibrating at (frequency, amplitude) until set again; (0, 0) stops.
    static void SetControllerVibration(float frequency, float amplitude, RuntimeController controller);
    // Vibrates and stops by itself after `seconds` of game time, outliving whoever asked.
    static void VibrateControllerFor(float frequency, float amplitude, float seconds, RuntimeController controller);

    // None, LTouch, RTouch, Touch or Hands.
    static RuntimeController GetActiveController();
    // The touch controllers that are connected and the hands that are tracked.
    static RuntimeController GetConnectedControllers();
    static bool IsHandTrackingEnabled();
    // This frame's state of that hand; a hand that is not tracked reads as untracked defaults.
    static const TrackedHandState& GetHand(Handedness hand);

    static std::string Version();

    // Raised in the input phase when the matching flag of the runtime changes.
    static inline Event<XRModule> inputFocusAcquired;
    static inline Event<XRModule> inputFocusLost;
    static inline Event<XRModule> vrFocusAcquired;
    static inline Event<XRModule> vrFocusLost;
    static inline Event<XRModule> headsetMounted;
    static inline Event<XRModule> headsetUnmounted;
};

// "None", "LTouch", "RTouch", "Touch", "LHand", "RHand", "Hands", "Active"; other combinations
// read "Unknown".
const char* RuntimeControllerName(RuntimeController controller);

}  // namespace ballpoint
