#include "engine/scene/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Slots are reused through a free list; the generation tells a reused slot from the old object.
struct HandleTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so that index 0 is never handed out
    std::vector<std::uint32_t> freeSlots;

    ObjectHandle Acquire(Object* object) {
        std::uint32_t index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        slots[index].object = object;
        return {index, slots[index].generation};
    }

    void Release(ObjectHandle handle) {
        Slot& slot = slots[handle.index];
        slot.object = nullptr;
        if (++slot.generation == 0) {
            slot.generation = 1;
        }
        freeSlots.push_back(handle.index);
    }
};

// Never destroyed: objects held by other statics may die after this file's statics would.
HandleTable& Table() {
    static HandleTable* const table = new HandleTable();
    return *table;
}

}  // namespace

Object::Object() : handle_(Table().Acquire(this)) {}

Object::~Object() {
    Table().Release(handle_);
}

Object* Object::Resolve(ObjectHandle handle) {
    const HandleTable& table = Table();
    if (handle.index == 0 || handle.index >= table.slots.size()) {
        return nullptr;
    }
    const Slot& slot = table.slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

}  // namespace engine
