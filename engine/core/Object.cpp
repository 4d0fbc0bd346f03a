/*
 * Keeps the process-wide table that turns an object id into a pointer, or into null once the
 * object is gone. Construction takes a slot, and retirement or destruction gives it back for
 * reuse. Nothing here locks.
 */
#include "engine/core/Object.h"

#include <vector>

namespace ballpoint {

namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    // Slot 0 stays empty so that a default id is null.
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> freeSlots;
    std::uint32_t live = 0;
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

Object::Object() : _id(ObjectTable::Register(this)) {}

Object::~Object() { Retire(); }

bool Object::IsAlive() const { return !_id.IsNull(); }

// The destructor calls this too, so the id is cleared to make a second call return early instead
// of freeing the slot twice.
void Object::Retire() {
    if (_id.IsNull()) return;
    ObjectTable::Unregister(_id);
    _id = ObjectId{};
}

Object* ObjectTable::Resolve(ObjectId id) {
    const Table& table = TheTable();
    if (id.index == 0 || id.index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::uint32_t ObjectTable::LiveCount() { return TheTable().live; }

ObjectId ObjectTable::Register(Object* object) {
    Table& table = TheTable();
    std::uint32_t index;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back(Slot{});
    }
    // Reached by index, since the push_back above may have moved the slots.
    table.slots[index].object = object;
    ++table.live;
    return ObjectId{index, table.slots[index].generation};
}

void ObjectTable::Unregister(ObjectId id) {
    Table& table = TheTable();
    Slot& slot = table.slots[id.index];
    slot.object = nullptr;
    // If slot 1 is freed at generation 1, its next object gets {1, 2}, and the old id {1, 1} no
    // longer matches.
    ++slot.generation;
    table.freeSlots.push_back(id.index);
    --table.live;
}

}  // namespace ballpoint
