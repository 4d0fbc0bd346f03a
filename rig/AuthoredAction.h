#pragma once

#include <memory>
#include <string>

#include "engine/xr/InputAction.h"

namespace ballpoint {

// The rig's optional input actions are authored as binding paths; an empty path means none. Makes
// the action (enabled) unless code has already given one.
inline void MakeAuthoredAction(std::unique_ptr<InputAction>& action, std::string name, InputActionType type,
                               const std::string& bindingPath) {
    if (action || bindingPath.empty()) return;
    action = std::make_unique<InputAction>(std::move(name), type, bindingPath);
    action->Enable();
}

}  // namespace ballpoint
