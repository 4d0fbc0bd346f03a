#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace ballpoint {

class Component;

// A method of a component that authored event lists may call. It takes either no arguments or
// exactly the event's arguments.
class MethodDescription {
public:
    // Calls the method on `target` (a component of the described type) with arguments pointed at by
    // `arguments`, one per parameter, in order.
    using Invoker = std::function<void(Component& target, void* const* arguments)>;

    MethodDescription(std::string name, std::vector<std::type_index> parameters, Invoker invoker)
        : _name(std::move(name)), _parameters(std::move(parameters)), _invoker(std::move(invoker)) {}

    const std::string& Name() const { return _name; }
    // Decayed parameter types (no const, no reference).
    const std::vector<std::type_index>& Parameters() const { return _parameters; }
    void Invoke(Component& target, void* const* arguments) const { _invoker(target, arguments); }

private:
    std::string _name;
    std::vector<std::type_index> _parameters;
    Invoker _invoker;
};

}  // namespace ballpoint
