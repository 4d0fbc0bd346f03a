/*
 * Owns action maps, resolves "map/action" paths in two steps through FindMap and the map's own
 * FindAction, and forwards Enable and Disable to each map.
 */
#include "engine/xr/InputActionSet.h"

namespace ballpoint {

InputActionMap& InputActionSet::AddMap(std::string name) {
    _maps.push_back(std::make_unique<InputActionMap>(std::move(name)));
    return *_maps.back();
}

InputActionMap* InputActionSet::FindMap(std::string_view name) const {
    for (const auto& map : _maps) {
        if (map->Name() == name) return map.get();
    }
    return nullptr;
}

InputAction* InputActionSet::FindAction(std::string_view path) const {
    // Splits at the first slash only: "hand/grip/left" looks for action "grip/left" in map "hand".
    // Without a slash the result is null.
    const auto slash = path.find('/');
    if (slash == std::string_view::npos) return nullptr;
    const InputActionMap* map = FindMap(path.substr(0, slash));
    return map ? map->FindAction(path.substr(slash + 1)) : nullptr;
}

void InputActionSet::Enable() {
    for (const auto& map : _maps) map->Enable();
}

void InputActionSet::Disable() {
    for (const auto& map : _maps) map->Disable();
}

}  // namespace ballpoint
