#pragma once

#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/xr/InputActionType.h"
#include "engine/xr/InputBinding.h"

namespace ballpoint {

// An action of the action-based input system: a named value read from one binding path. While
// enabled it follows its binding, refreshed in every input phase; disabled it reads zero.
// A value action is actuated while its value is not zero and is performed whenever it changes to
// an actuated value; a button action is pressed from BUTTON_PRESS_POINT on and performed when it
// becomes pressed. An unknown binding path logs a warning at construction; the action then reads
// zero.
//
// The action registers itself while enabled, so it must stay where it is: neither copied nor moved.
class InputAction {
public:
    static constexpr float BUTTON_PRESS_POINT = 0.5f;

    InputAction(std::string name, InputActionType type, std::string bindingPath);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return _name; }
    InputActionType Type() const { return _type; }
    const std::string& BindingPath() const { return _bindingPath; }
    bool HasBinding() const { return _binding.has_value(); }

    void Enable();
    void Disable();
    bool IsEnabled() const { return _enabled; }

    // Flags read 0 or 1, 2D axes their length; a 3D vector its x.
    float ReadFloat() const;
    // 2D axes as they are; single values in x.
    Vector2 ReadVector2() const { return _value; }
    bool IsPressed() const { return _pressed; }
    bool WasPressedThisFrame() const { return _pressed && !_pressedBefore; }
    bool WasReleasedThisFrame() const { return !_pressed && _pressedBefore; }
    bool WasPerformedThisFrame() const { return _performedThisFrame; }

    // Raised in the input phase, after every enabled action has been refreshed.
    Event<InputAction> performed;

    // Called by the XR module once per input phase.
    static void RefreshEnabledActions();

private:
    Vector2 ReadBinding() const;
    bool PressedFor(Vector2 value) const;
    void Refresh();

    std::string _name;
    InputActionType _type;
    std::string _bindingPath;
    std::optional<InputBinding> _binding;
    bool _enabled = false;
    Vector2 _value;
    bool _pressed = false;
    bool _pressedBefore = false;
    bool _performedThisFrame = false;
};

}  // namespace ballpoint
