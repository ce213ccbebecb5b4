// The live components of one kind (cameras, lights, renderers): each adds itself when it is
// enabled and removes itself when disabled, so the renderer walks only what it draws instead of
// searching the scene every frame. Order is the order of enabling, except that a removal moves
// the last entry into the freed place. Pointers in it are valid only until the next removal.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace engine {

template <class T>
class ActiveList {
public:
    static std::span<T* const> All() { return Entries(); }

    // `slot` is the member of T that remembers its place; -1 while not listed.
    static void Add(T& item, std::ptrdiff_t& slot) {
        if (slot >= 0) {
            return;
        }
        slot = static_cast<std::ptrdiff_t>(Entries().size());
        Entries().push_back(&item);
    }
    static void Remove(std::ptrdiff_t& slot, std::ptrdiff_t T::*slotMember) {
        if (slot < 0) {
            return;
        }
        std::vector<T*>& entries = Entries();
        T* last = entries.back();
        entries[static_cast<std::size_t>(slot)] = last;
        last->*slotMember = slot;
        entries.pop_back();
        slot = -1;
    }

private:
    static std::vector<T*>& Entries() {
        static std::vector<T*> entries;
        return entries;
    }
};

}  // namespace engine
