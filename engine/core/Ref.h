#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace ballpoint {

// A weak reference to a scene object or component. Reads as empty once the target is destroyed;
// never dangles. Checking and resolving are O(1). Copy freely; keep it instead of a pointer whenever
// the target may die first.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _id(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
    Ref(T& target) : _id(static_cast<const Object&>(target).Id()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        // Only ids of T (or of a class derived from T) are ever stored, so the cast is exact.
        Object* object = ObjectTable::Resolve(_id);
        return object ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() { _id = ObjectId{}; }
    ObjectId Id() const { return _id; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    ObjectId _id;
};

}  // namespace ballpoint
