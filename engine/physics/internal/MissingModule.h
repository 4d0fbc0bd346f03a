#pragma once

#include <string_view>

namespace ballpoint {

class Component;
class PhysicsModule;

// The running physics module, or none; a component that finds none logs it once and does nothing.
class MissingModule {
public:
    static PhysicsModule* FindFor(const Component& component, std::string_view kind, bool& logged);
};

}  // namespace ballpoint
