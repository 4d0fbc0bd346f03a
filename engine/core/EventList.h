#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace ballpoint {

class Component;

// An event list that is part of a component's authored fields (a button's down event, a slider's
// change event). It holds two kinds of listeners, called in this order on Invoke:
//  - bound listeners, given in content as a target component and one of its bindable methods; a
//    target that has been destroyed is skipped;
//  - code listeners, added at the listener's creation; RemoveListener takes one away again,
//    RemoveAllListeners clears them all (bound listeners stay).
// Invoking is re-entrant like Event.
template <class... Args>
class EventList {
public:
    using BoundCall = std::function<void(Component&, Args...)>;

    EventList() = default;
    // A copy carries the authored (bound) listeners only; code listeners belong to the original.
    EventList(const EventList& other) : _bound(other._bound) {}
    EventList& operator=(const EventList& other) {
        if (this != &other) {
            _code = std::make_shared<detail::SubscriberList<Args...>>();
            _bound = other._bound;
        }
        return *this;
    }

    // Names one code listener, for RemoveListener; a listener kept for the list's life may drop it.
    struct ListenerId {
        std::uint64_t value = 0;
    };

    ListenerId AddListener(std::function<void(Args...)> listener) { return {_code->Add(std::move(listener))}; }
    // A code listener that calls `handler` on `owner` for as long as the owner lives, so the list may
    // outlive it.
    template <class C>
    ListenerId AddListener(C& owner, void (C::*handler)(Args...)) {
        return AddListener([target = Ref<C>(owner), handler](Args... args) {
            if (C* live = target.Get()) (live->*handler)(args...);
        });
    }
    // Removing twice, or after RemoveAllListeners, does nothing.
    void RemoveListener(ListenerId id) { _code->Remove(id.value); }
    void RemoveAllListeners() { _code->RemoveAll(); }

    void AddBoundListener(Ref<Component> target, BoundCall call, std::string methodName) {
        _bound.push_back(Bound{target, std::move(call), std::move(methodName)});
    }
    struct Bound {
        Ref<Component> target;
        BoundCall call;
        std::string methodName;
    };
    const std::vector<Bound>& BoundListeners() const { return _bound; }
    void ClearBoundListeners() { _bound.clear(); }

    void Invoke(const Args&... args) {
        auto keepAlive = _code;
        // Copied: a listener may rebind this list.
        const std::vector<Bound> bound = _bound;
        for (const Bound& listener : bound) {
            if (Component* target = listener.target.Get()) listener.call(*target, args...);
        }
        if (keepAlive->ActiveCount() > 0) keepAlive->Raise(args...);
    }

    int CodeListenerCount() const { return _code->ActiveCount(); }

private:
    std::shared_ptr<detail::SubscriberList<Args...>> _code =
        std::make_shared<detail::SubscriberList<Args...>>();
    std::vector<Bound> _bound;
};

}  // namespace ballpoint
