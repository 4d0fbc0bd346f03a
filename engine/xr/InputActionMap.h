#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xr/InputAction.h"

namespace ballpoint {

// A named group of actions, enabled and disabled together. Owns its actions.
class InputActionMap {
public:
    explicit InputActionMap(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    InputAction& AddAction(std::string name, InputActionType type, std::string bindingPath);
    InputAction* FindAction(std::string_view name) const;
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return _actions; }

    void Enable();
    void Disable();

private:
    std::string _name;
    std::vector<std::unique_ptr<InputAction>> _actions;
};

}  // namespace ballpoint
