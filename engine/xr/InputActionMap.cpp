/*
 * Keeps a list of owned actions in the order they were added, finds them by name and passes Enable
 * and Disable on to each.
 */
#include "engine/xr/InputActionMap.h"

namespace ballpoint {

InputAction& InputActionMap::AddAction(std::string name, InputActionType type, std::string bindingPath) {
    // Held by pointer so the action's address survives growth of the vector.
    _actions.push_back(std::make_unique<InputAction>(std::move(name), type, std::move(bindingPath)));
    return *_actions.back();
}

// With duplicate names the first one added wins.
InputAction* InputActionMap::FindAction(std::string_view name) const {
    for (const auto& action : _actions) {
        if (action->Name() == name) return action.get();
    }
    return nullptr;
}

void InputActionMap::Enable() {
    for (const auto& action : _actions) action->Enable();
}

void InputActionMap::Disable() {
    for (const auto& action : _actions) action->Disable();
}

}  // namespace ballpoint
