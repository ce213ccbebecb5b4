// The process-wide table behind ObjectHandle: one slot per live object, reused through a free
// list, with a generation that changes when its object dies. It sits in a header so that
// resolving a handle, which Refs do all the time, is a few inlined loads.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Object;

struct ObjectHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object: a zeroed handle is null

    friend bool operator==(ObjectHandle, ObjectHandle) = default;
};

class HandleTable {
public:
    // Never destroyed: objects held by statics may die after the table would.
    static HandleTable& Instance() {
        static HandleTable* const table = new HandleTable();
        return *table;
    }

    ObjectHandle Acquire(Object* object);
    void Release(ObjectHandle handle);

    Object* Resolve(ObjectHandle handle) const {
        // Slot 0 stays empty, so the null handle reads null like a dead one.
        if (handle.index >= slots_.size()) {
            return nullptr;
        }
        const Slot& slot = slots_[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };

    HandleTable() = default;

    std::vector<Slot> slots_{Slot{}};
    std::vector<std::uint32_t> freeSlots_;
};

}  // namespace engine
