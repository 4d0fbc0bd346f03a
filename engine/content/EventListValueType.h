#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/MethodDescription.h"
#include "engine/content/ReferenceRemapper.h"
#include "engine/content/ValueType.h"
#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace ballpoint {

// An EventList<Args...> field. Content gives its bound listeners as target component and method
// name; code listeners are never authored and never copied.
class EventListValueType : public ValueType {
public:
    struct Listener {
        Object* target;
        const std::string* methodName;
    };

    bool HoldsReferences() const override { return true; }

    // Decayed argument types of the event.
    virtual const std::vector<std::type_index>& Parameters() const = 0;
    // Adds a bound listener that calls `method` on `target`. The method takes no arguments or
    // exactly Parameters(); the caller has checked which.
    virtual void Bind(void* list, Component& target, const MethodDescription& method) const = 0;
    virtual void ClearBound(void* list) const = 0;
    virtual std::vector<Listener> BoundListeners(const void* list) const = 0;
    // Copies the bound listeners, each pointing at its remapped target.
    virtual void CopyRemapped(const void* source, void* target, const ReferenceRemapper& remapper) const = 0;

protected:
    using ValueType::ValueType;
};

template <class... Args>
class EventListValueTypeOf final : public EventListValueType {
    using List = EventList<Args...>;

public:
    EventListValueTypeOf()
        : EventListValueType(ValueKind::EventList, typeid(List)), _parameters{typeid(std::remove_cvref_t<Args>)...} {}

    void Assign(void* target, const void* source) const override {
        *static_cast<List*>(target) = *static_cast<const List*>(source);
    }
    const std::vector<std::type_index>& Parameters() const override { return _parameters; }

    void Bind(void* list, Component& target, const MethodDescription& method) const override {
        // Descriptions live as long as the process, so the listener may keep a pointer to one.
        const MethodDescription* call = &method;
        if (method.Parameters().empty()) {
            static_cast<List*>(list)->AddBoundListener(
                Ref<Component>(&target), [call](Component& component, Args...) { call->Invoke(component, nullptr); },
                method.Name());
        } else {
            static_cast<List*>(list)->AddBoundListener(
                Ref<Component>(&target),
                [call](Component& component, Args... arguments) {
                    void* const pointers[] = {const_cast<void*>(static_cast<const void*>(std::addressof(arguments)))...,
                                              nullptr};
                    call->Invoke(component, pointers);
                },
                method.Name());
        }
    }
    void ClearBound(void* list) const override { static_cast<List*>(list)->ClearBoundListeners(); }
    std::vector<Listener> BoundListeners(const void* list) const override {
        std::vector<Listener> listeners;
        for (const auto& bound : static_cast<const List*>(list)->BoundListeners()) {
            listeners.push_back(Listener{bound.target.Get(), &bound.methodName});
        }
        return listeners;
    }
    void CopyRemapped(const void* source, void* target, const ReferenceRemapper& remapper) const override {
        const auto& from = *static_cast<const List*>(source);
        auto& to = *static_cast<List*>(target);
        to.ClearBoundListeners();
        for (const auto& bound : from.BoundListeners()) {
            Object* remapped = remapper.Remap(bound.target.Get());
            to.AddBoundListener(Ref<Component>(static_cast<Component*>(remapped)), bound.call, bound.methodName);
        }
    }

private:
    std::vector<std::type_index> _parameters;
};

}  // namespace ballpoint
