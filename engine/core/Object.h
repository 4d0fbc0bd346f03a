#pragma once

#include <cstdint>

namespace ballpoint {

// Identity of a live scene object or component: a slot index and the generation of that slot.
// A default id is null. An id outlives its object safely: once the object is destroyed the slot's
// generation moves on and the id resolves to nothing.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsNull() const { return index == 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

// Base of everything a weak reference can point at. Registers itself in the process-wide slot table
// at construction and leaves it when destroyed (or earlier, when the engine retires it).
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId Id() const { return _id; }
    // False once destroyed, even while the memory is still held back for the end of the frame.
    bool IsAlive() const;

protected:
    Object();
    // Makes every reference to this object read empty from now on. Idempotent.
    void Retire();

private:
    ObjectId _id;
};

// The slot table behind ObjectId. Resolving is O(1). Main thread only.
class ObjectTable {
public:
    static Object* Resolve(ObjectId id);
    static std::uint32_t LiveCount();

private:
    friend class Object;
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
};

}  // namespace ballpoint
