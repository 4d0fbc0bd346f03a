#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xr/InputActionMap.h"

namespace ballpoint {

// A data asset of the action-based input system: action maps that a scene assigns as a whole.
// Owns its maps.
class InputActionSet {
public:
    explicit InputActionSet(std::string name = {}) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    InputActionMap& AddMap(std::string name);
    InputActionMap* FindMap(std::string_view name) const;
    // "map/action".
    InputAction* FindAction(std::string_view path) const;
    const std::vector<std::unique_ptr<InputActionMap>>& Maps() const { return _maps; }

    // Every action of every map.
    void Enable();
    void Disable();

private:
    std::string _name;
    std::vector<std::unique_ptr<InputActionMap>> _maps;
};

}  // namespace ballpoint
