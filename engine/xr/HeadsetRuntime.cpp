/*
 * Answers controller and hand queries from the frame states held by XRModule and keeps no input of
 * its own. A controller query narrows the asked controllers to the connected ones, picks one of
 * them by Primary, Secondary or face-button number, and reads its field. Edge queries do this for
 * the current and the previous frame and compare the answers. Without an XRModule, queries return
 * false, zero, None or an empty value, and vibration calls do nothing.
 */
#include "engine/xr/HeadsetRuntime.h"

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/xr/XRModule.h"

namespace ballpoint {

namespace {

using Controller = RuntimeControllerState;

// The touch controllers a query reaches in one frame's state.
struct Reach {
    // Null where the side was not asked for or its controller is not connected. The pointers lead
    // into the state given to ReachOf and must not outlive it.
    const Controller* left = nullptr;
    const Controller* right = nullptr;

    bool Both() const { return left && right; }
    // The one controller reached when only one is.
    const Controller* Single() const { return Both() ? nullptr : (left ? left : right); }
    // Primary is the left of two, or the only one; Secondary only the right of two.
    const Controller* Side(bool secondary) const {
        // Asking for RTouch alone makes Primary the right controller and Secondary nothing, so
        // code for one hand can use Primary on either side.
        if (Both()) return secondary ? right : left;
        return secondary ? nullptr : Single();
    }
};

// Treats the controller value as a bit mask, so a combined value can reach both sides. Bits for
// hands reach nothing here.
Reach ReachOf(RuntimeController asked, const HeadsetRuntimeState& state) {
    auto mask = static_cast<std::uint32_t>(asked);
    const auto active = static_cast<std::uint32_t>(RuntimeController::Active);
    // Active stands for whatever the given state names as active, so its bits are replaced before
    // the sides are tested, and other asked bits stay. Because each state resolves it separately,
    // Active can mean different controllers in two frames.
    if (mask & active) mask = (mask & ~active) | static_cast<std::uint32_t>(state.activeController);
    Reach reach;
    if ((mask & static_cast<std::uint32_t>(RuntimeController::LTouch)) && state.leftController.connected) {
        reach.left = &state.leftController;
    }
    if ((mask & static_cast<std::uint32_t>(RuntimeController::RTouch)) && state.rightController.connected) {
        reach.right = &state.rightController;
    }
    return reach;
}

// The face-button slot: One and Two on the right of two (or the only one), Three and Four on the
// left of two.
const Controller* FaceOwner(int slot, const Reach& reach) {
    // Slots run from 0 for One to 3 for Four. A lone left controller therefore answers to One and
    // Two, and Three and Four have no owner until both are reached.
    if (reach.Both()) return slot < 2 ? reach.right : reach.left;
    return slot < 2 ? reach.Single() : nullptr;
}

// A value exactly at the press point counts as pressed. Index and hand triggers share this one
// threshold.
bool Pressed(float value) { return value >= HeadsetRuntime::TRIGGER_PRESS_POINT; }

bool ButtonIn(const HeadsetRuntimeState& state, RuntimeButton button, RuntimeController asked) {
    const Reach reach = ReachOf(asked, state);
    switch (button) {
        // Start and Back are read from the runtime state itself, so the asked controller makes no
        // difference to them.
        case RuntimeButton::Start: return state.startButton;
        case RuntimeButton::Back: return state.backButton;
        case RuntimeButton::One:
        case RuntimeButton::Two:
        case RuntimeButton::Three:
        case RuntimeButton::Four: {
            // This needs One to Four to have consecutive values. Three gives slot 2, which is
            // even, so with both controllers reached it reads buttonOne on the left; Four gives
            // slot 3 and reads buttonTwo there.
            const int slot = static_cast<int>(button) - static_cast<int>(RuntimeButton::One);
            const Controller* owner = FaceOwner(slot, reach);
            return owner && (slot % 2 == 0 ? owner->buttonOne : owner->buttonTwo);
        }
        case RuntimeButton::PrimaryThumbstick:
        case RuntimeButton::SecondaryThumbstick: {
            const Controller* c = reach.Side(button == RuntimeButton::SecondaryThumbstick);
            return c && c->thumbstickClick;
        }
        case RuntimeButton::PrimaryIndexTrigger:
        case RuntimeButton::SecondaryIndexTrigger: {
            const Controller* c = reach.Side(button == RuntimeButton::SecondaryIndexTrigger);
            return c && Pressed(c->indexTrigger);
        }
        case RuntimeButton::PrimaryHandTrigger:
        case RuntimeButton::SecondaryHandTrigger: {
            const Controller* c = reach.Side(button == RuntimeButton::SecondaryHandTrigger);
            return c && Pressed(c->handTrigger);
        }
    }
    return false;
}

// Routes controllers as ButtonIn does, so a button and its touch sensor belong to the same
// controller.
bool TouchIn(const HeadsetRuntimeState& state, RuntimeTouch touch, RuntimeController asked) {
    const Reach reach = ReachOf(asked, state);
    switch (touch) {
        case RuntimeTouch::One:
        case RuntimeTouch::Two:
        case RuntimeTouch::Three:
        case RuntimeTouch::Four: {
            // The values of RuntimeTouch from One to Four must be consecutive too.
            const int slot = static_cast<int>(touch) - static_cast<int>(RuntimeTouch::One);
            const Controller* owner = FaceOwner(slot, reach);
            return owner && (slot % 2 == 0 ? owner->touchOne : owner->touchTwo);
        }
        case RuntimeTouch::PrimaryThumbstick:
        case RuntimeTouch::SecondaryThumbstick: {
            const Controller* c = reach.Side(touch == RuntimeTouch::SecondaryThumbstick);
            return c && c->touchThumbstick;
        }
        case RuntimeTouch::PrimaryIndexTrigger:
        case RuntimeTouch::SecondaryIndexTrigger: {
            const Controller* c = reach.Side(touch == RuntimeTouch::SecondaryIndexTrigger);
            return c && c->touchIndexTrigger;
        }
        case RuntimeTouch::PrimaryThumbRest:
        case RuntimeTouch::SecondaryThumbRest: {
            const Controller* c = reach.Side(touch == RuntimeTouch::SecondaryThumbRest);
            return c && c->touchThumbRest;
        }
    }
    return false;
}

// Null when the engine has no XRModule. The module is looked up again on each query, so no pointer
// is kept from one to the next.
const HeadsetRuntimeState* Now() {
    const XRModule* module = Engine::FindModule<XRModule>();
    return module ? &module->State().runtime : nullptr;
}

// Null in the same case as Now, which is why the edge queries test only Now and then dereference
// this.
const HeadsetRuntimeState* Before() {
    const XRModule* module = Engine::FindModule<XRModule>();
    return module ? &module->PreviousState().runtime : nullptr;
}

}  // namespace

bool HeadsetRuntime::IsHeld(RuntimeButton button, RuntimeController controller) {
    const auto* now = Now();
    return now && ButtonIn(*now, button, controller);
}

bool HeadsetRuntime::WentDown(RuntimeButton button, RuntimeController controller) {
    const auto* now = Now();
    // Each frame works out its own reach. A button already held when its controller connects thus
    // counts as going down in that frame.
    return now && ButtonIn(*now, button, controller) && !ButtonIn(*Before(), button, controller);
}

bool HeadsetRuntime::WentUp(RuntimeButton button, RuntimeController controller) {
    const auto* now = Now();
    // If the only reached controller disconnects with its trigger held, the current frame finds no
    // controller and the trigger counts as released.
    return now && !ButtonIn(*now, button, controller) && ButtonIn(*Before(), button, controller);
}

bool HeadsetRuntime::IsTouched(RuntimeTouch touch, RuntimeController controller) {
    const auto* now = Now();
    return now && TouchIn(*now, touch, controller);
}

bool HeadsetRuntime::TouchWentDown(RuntimeTouch touch, RuntimeController controller) {
    const auto* now = Now();
    // Compares two frames as WentDown does, so a finger already resting on a controller that
    // connects counts as a new touch.
    return now && TouchIn(*now, touch, controller) && !TouchIn(*Before(), touch, controller);
}

bool HeadsetRuntime::TouchWentUp(RuntimeTouch touch, RuntimeController controller) {
    const auto* now = Now();
    return now && !TouchIn(*now, touch, controller) && TouchIn(*Before(), touch, controller);
}

bool HeadsetRuntime::IsNearTouched(RuntimeNearTouch nearTouch, RuntimeController controller) {
    const auto* now = Now();
    if (!now) return false;
    // Near touch has flags of its own, so it is not worked out from touch or from the trigger's
    // value.
    const Reach reach = ReachOf(controller, *now);
    switch (nearTouch) {
        case RuntimeNearTouch::PrimaryIndexTrigger:
        case RuntimeNearTouch::SecondaryIndexTrigger: {
            const Controller* c = reach.Side(nearTouch == RuntimeNearTouch::SecondaryIndexTrigger);
            return c && c->nearIndexTrigger;
        }
        case RuntimeNearTouch::PrimaryThumbButtons:
        case RuntimeNearTouch::SecondaryThumbButtons: {
            const Controller* c = reach.Side(nearTouch == RuntimeNearTouch::SecondaryThumbButtons);
            return c && c->nearThumbButtons;
        }
    }
    return false;
}

float HeadsetRuntime::Axis(RuntimeAxis1D axis, RuntimeController controller) {
    const auto* now = Now();
    if (!now) return 0;
    const Reach reach = ReachOf(controller, *now);
    // Side and trigger are chosen separately. SecondaryHandTrigger sets secondary but not index,
    // so with both controllers reached it reads the right handTrigger.
    const bool secondary = axis == RuntimeAxis1D::SecondaryIndexTrigger || axis == RuntimeAxis1D::SecondaryHandTrigger;
    const Controller* c = reach.Side(secondary);
    if (!c) return 0;
    const bool index = axis == RuntimeAxis1D::PrimaryIndexTrigger || axis == RuntimeAxis1D::SecondaryIndexTrigger;
    // The value is passed on as reported; the press point applies only to button queries.
    return index ? c->indexTrigger : c->handTrigger;
}

Vector2 HeadsetRuntime::Axis(RuntimeAxis2D axis, RuntimeController controller) {
    const auto* now = Now();
    if (!now) return {};
    // With one controller reached, the secondary stick has no owner and reads as zero.
    const Controller* c = ReachOf(controller, *now).Side(axis == RuntimeAxis2D::SecondaryThumbstick);
    return c ? c->thumbstick : Vector2{};
}

void HeadsetRuntime::SetControllerVibration(float frequency, float amplitude, RuntimeController controller) {
    // The controller value goes to the module as asked, Active included, without passing through
    // ReachOf.
    if (XRModule* module = Engine::FindModule<XRModule>()) module->SetControllerVibration(controller, frequency, amplitude);
}

void HeadsetRuntime::VibrateControllerFor(float frequency, float amplitude, float seconds, RuntimeController controller) {
    if (XRModule* module = Engine::FindModule<XRModule>()) module->VibrateControllerFor(controller, frequency, amplitude, seconds);
}

RuntimeController HeadsetRuntime::GetActiveController() {
    const auto* now = Now();
    return now ? now->activeController : RuntimeController::None;
}

RuntimeController HeadsetRuntime::GetConnectedControllers() {
    const auto* now = Now();
    if (!now) return RuntimeController::None;
    // Flags are collected, so kinds can mix: a left controller and a tracked right hand give
    // LTouch | RHand. Test for single bits rather than for equality.
    RuntimeController connected = RuntimeController::None;
    if (now->leftController.connected) connected = connected | RuntimeController::LTouch;
    if (now->rightController.connected) connected = connected | RuntimeController::RTouch;
    if (now->leftHand.tracked) connected = connected | RuntimeController::LHand;
    if (now->rightHand.tracked) connected = connected | RuntimeController::RHand;
    return connected;
}

bool HeadsetRuntime::IsHandTrackingEnabled() {
    const auto* now = Now();
    return now && now->handTrackingEnabled;
}

const TrackedHandState& HeadsetRuntime::GetHand(Handedness hand) {
    // Static, so the returned reference stays valid after the call. With a module, the reference
    // leads into its current state instead, so copy the hand to keep one frame's values.
    static const TrackedHandState untracked;
    const auto* now = Now();
    if (!now) return untracked;
    return hand == Handedness::Left ? now->leftHand : now->rightHand;
}

std::string HeadsetRuntime::Version() {
    const auto* now = Now();
    return now ? now->version : std::string();
}

// Only the listed values have names; a mix such as LTouch | RHand gives Unknown. The results are
// string literals, so callers may keep the pointer and must not free it.
const char* RuntimeControllerName(RuntimeController controller) {
    switch (controller) {
        case RuntimeController::None: return "None";
        case RuntimeController::LTouch: return "LTouch";
        case RuntimeController::RTouch: return "RTouch";
        case RuntimeController::Touch: return "Touch";
        case RuntimeController::LHand: return "LHand";
        case RuntimeController::RHand: return "RHand";
        case RuntimeController::Hands: return "Hands";
        case RuntimeController::Active: return "Active";
    }
    return "Unknown";
}

}  // namespace ballpoint
