#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ballpoint {

namespace detail {

class SubscriberListBase {
public:
    virtual ~SubscriberListBase() = default;
    virtual void Remove(std::uint64_t id) = 0;
};

// Callbacks in subscription order. Raising is re-entrant: handlers may subscribe (called from the
// next raise on) and unsubscribe (never called again, even later in the same raise).
template <class... Args>
class SubscriberList final : public SubscriberListBase {
public:
    std::uint64_t Add(std::function<void(Args...)> handler) {
        const std::uint64_t id = _nextId++;
        (_raising > 0 ? _pending : _entries).push_back(Entry{id, std::move(handler), true});
        ++_activeCount;
        return id;
    }

    void Remove(std::uint64_t id) override {
        for (auto* list : {&_entries, &_pending}) {
            for (Entry& entry : *list) {
                if (entry.id == id && entry.active) {
                    entry.active = false;
                    --_activeCount;
                    _holes = true;
                    Settle();
                    return;
                }
            }
        }
    }

    void RemoveAll() {
        for (auto* list : {&_entries, &_pending}) {
            for (Entry& entry : *list) entry.active = false;
        }
        _activeCount = 0;
        _holes = true;
        Settle();
    }

    void Raise(const Args&... args) {
        ++_raising;
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Entries are only appended to _pending while raising, so this reference stays valid.
            Entry& entry = _entries[i];
            if (entry.active) entry.handler(args...);
        }
        --_raising;
        Settle();
    }

    int ActiveCount() const { return _activeCount; }

private:
    struct Entry {
        std::uint64_t id;
        std::function<void(Args...)> handler;
        bool active;
    };

    void Settle() {
        if (_raising > 0) return;
        if (_holes) {
            std::erase_if(_entries, [](const Entry& entry) { return !entry.active; });
            _holes = false;
        }
        for (Entry& entry : _pending) {
            if (entry.active) _entries.push_back(std::move(entry));
        }
        _pending.clear();
    }

    std::vector<Entry> _entries;
    std::vector<Entry> _pending;
    std::uint64_t _nextId = 1;
    int _raising = 0;
    int _activeCount = 0;
    bool _holes = false;
};

}  // namespace detail

// A subscription to an Event. Move-only; unsubscribes when reset or destroyed. Either side may go
// first: a subscription that outlives its event does nothing when reset.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::SubscriberListBase> list, std::uint64_t id)
        : _list(std::move(list)), _id(id) {}
    Subscription(Subscription&& other) noexcept
        : _list(std::move(other._list)), _id(std::exchange(other._id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _list = std::move(other._list);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto list = _list.lock(); list && _id != 0) list->Remove(_id);
        _list.reset();
        _id = 0;
    }
    bool IsSubscribed() const { return _id != 0 && !_list.expired(); }

private:
    std::weak_ptr<detail::SubscriberListBase> _list;
    std::uint64_t _id = 0;
};

// An argument-carrying callback list, typically a static member ("raised after every scene load").
// Anyone may subscribe; only `Owner`, the publisher, may raise. Subscribe when enabled and keep the
// Subscription; reset it when disabled.
template <class Owner, class... Args>
class Event {
public:
    Subscription Subscribe(std::function<void(Args...)> handler) {
        const std::uint64_t id = _list->Add(std::move(handler));
        return Subscription(_list, id);
    }

    bool HasSubscribers() const { return _list->ActiveCount() > 0; }
    int SubscriberCount() const { return _list->ActiveCount(); }

private:
    friend Owner;

    // Does nothing when nobody is subscribed. Safe if a handler destroys the event's owner.
    void Raise(const Args&... args) {
        if (_list->ActiveCount() == 0) return;
        auto keepAlive = _list;
        keepAlive->Raise(args...);
    }

    std::shared_ptr<detail::SubscriberList<Args...>> _list =
        std::make_shared<detail::SubscriberList<Args...>>();
};

}  // namespace ballpoint
