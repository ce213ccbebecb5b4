/*
 * Gives each object a table slot in its constructor and takes it back in its destructor, stepping
 * the slot's generation so that handles still held stop matching.
 */
#include "engine/scene/Object.h"

namespace engine {

ObjectHandle HandleTable::Acquire(Object* object) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].object = object;
    return {index, slots_[index].generation};
}

void HandleTable::Release(ObjectHandle handle) {
    Slot& slot = slots_[handle.index];
    slot.object = nullptr;
    // After 4294967295 the count wraps to 0, which belongs to the null handle, so it moves on to
    // 1.
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    freeSlots_.push_back(handle.index);
}

Object::Object() : handle_(HandleTable::Instance().Acquire(this)) {}

Object::~Object() {
    HandleTable::Instance().Release(handle_);
}

}  // namespace engine
