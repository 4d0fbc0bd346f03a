/*
 * Turns one binding path into a value and press state that are stored and updated by polling. The
 * constructor parses the path, Enable puts the action on a shared list, and RefreshEnabledActions
 * walks that list in two passes: it polls the devices, then raises performed. The read methods
 * return the stored state and do not touch the device.
 */
#include "engine/xr/InputAction.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/xr/XRDevices.h"

namespace ballpoint {

namespace {

// Raw pointers that own nothing, which is why the destructor calls Disable: an entry left behind
// would dangle at the next refresh.
std::vector<InputAction*>& EnabledActions() {
    static std::vector<InputAction*> actions;
    return actions;
}

}  // namespace

InputAction::InputAction(std::string name, InputActionType type, std::string bindingPath)
    : _name(std::move(name)), _type(type), _bindingPath(std::move(bindingPath)) {
    auto parsed = InputBinding::Parse(_bindingPath);
    if (parsed) {
        _binding = parsed.Value();
    } else {
        Log::Warning("Input action \"" + _name + "\": " + parsed.ErrorMessage());
    }
}

InputAction::~InputAction() { Disable(); }

void InputAction::Enable() {
    if (_enabled) return;
    _enabled = true;
    EnabledActions().push_back(this);
    // Enabling mid-frame shows the present value without inventing an edge.
    _value = ReadBinding();
    // Both flags start equal, so a trigger already held at 0.8 reads as pressed but not as pressed
    // this frame, and the next refresh sees no edge either.
    _pressed = _pressedBefore = PressedFor(_value);
    _performedThisFrame = false;
}

void InputAction::Disable() {
    if (!_enabled) return;
    _enabled = false;
    auto& actions = EnabledActions();
    actions.erase(std::remove(actions.begin(), actions.end(), this), actions.end());
    _value = {};
    _pressed = _pressedBefore = _performedThisFrame = false;
}

float InputAction::ReadFloat() const {
    if (_binding && KindOf(_binding->usage) == XRUsageKind::Axis2D) return _value.Magnitude();
    return _value.x;
}

// Each local starts at zero or false and a failed read leaves it so; a controller that disconnects
// while pressed therefore reads as released on the next refresh.
Vector2 InputAction::ReadBinding() const {
    if (!_binding) return {};
    const InputDevice device = XRDevices::FirstDeviceWith(CharacteristicsOf(_binding->node));
    switch (KindOf(_binding->usage)) {
        case XRUsageKind::Flag: {
            bool flag = false;
            device.TryGetFeatureValue(_binding->usage, flag);
            return {flag ? 1.0f : 0.0f, 0};
        }
        case XRUsageKind::Float: {
            float value = 0;
            device.TryGetFeatureValue(_binding->usage, value);
            return {value, 0};
        }
        case XRUsageKind::Axis2D: {
            Vector2 value;
            device.TryGetFeatureValue(_binding->usage, value);
            return value;
        }
        case XRUsageKind::Vector3: {
            Vector3 value;
            device.TryGetFeatureValue(_binding->usage, value);
            return {value.x, 0};
        }
        case XRUsageKind::Rotation: break;
    }
    return {};
}

// Takes the length or absolute value, so direction does not matter: a stick at (-0.6, 0) presses a
// button action just as 0.6 does. A value action counts anything above zero.
bool InputAction::PressedFor(Vector2 value) const {
    const float magnitude =
        _binding && KindOf(_binding->usage) == XRUsageKind::Axis2D ? value.Magnitude() : Mathf::Abs(value.x);
    return _type == InputActionType::Button ? magnitude >= BUTTON_PRESS_POINT : magnitude > 0.0f;
}

void InputAction::Refresh() {
    const Vector2 value = ReadBinding();
    // Must be compared before _value is overwritten below.
    const bool changed = value != _value;
    _value = value;
    _pressedBefore = _pressed;
    _pressed = PressedFor(value);
    // A value action that falls back to zero has changed but is not pressed, so it does not
    // perform; one held at a steady value performs only once.
    _performedThisFrame =
        _type == InputActionType::Button ? (_pressed && !_pressedBefore) : (changed && _pressed);
}

void InputAction::RefreshEnabledActions() {
    // A performed handler may enable, disable or destroy actions: work on a copy, and raise only
    // for actions still enabled.
    const std::vector<InputAction*> actions = EnabledActions();
    // Refreshing everything first lets a handler read the new values of the other actions too.
    for (InputAction* action : actions) action->Refresh();
    for (InputAction* action : actions) {
        const auto& live = EnabledActions();
        // Only the pointer is compared until it is found, because the action may already be
        // destroyed. One disabled and enabled again by an earlier handler is found, but Disable
        // cleared its performed flag.
        if (std::find(live.begin(), live.end(), action) == live.end()) continue;
        if (action->_performedThisFrame) action->performed.Raise();
    }
}

}  // namespace ballpoint
