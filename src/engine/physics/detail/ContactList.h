// The pairs of colliders in contact (solid ones) or overlapping (with a trigger), each from the
// step it began until the step it ends, in the order they began. A pair keeps its slot while it
// lasts; an ended pair's slot goes to the next new one, so a step of steady contacts allocates
// nothing.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::physics_detail {

struct ColliderRecord;

inline constexpr std::uint32_t kNoPair = 0xffffffffu;

// The key of the pair of colliders with these ids (which start at 1), the same whichever comes
// first.
inline std::uint64_t PairKey(std::uint32_t idA, std::uint32_t idB) {
    const std::uint64_t low = idA < idB ? idA : idB;
    const std::uint64_t high = idA < idB ? idB : idA;
    return (low << 32) | high;
}

struct ContactPair {
    std::uint64_t key = 0;
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    bool trigger = false;
    std::uint64_t seenAtStep = 0;
    std::uint64_t enteredAtStep = 0;
    std::uint32_t previous = kNoPair;  // in the order the pairs began
    std::uint32_t next = kNoPair;
};

class ContactList {
public:
    // The slot of the pair with `key`, or kNoPair.
    std::uint32_t Find(std::uint64_t key) const;
    // A new pair at the end of the order; returns its slot.
    std::uint32_t Begin(std::uint64_t key, ColliderRecord& a, ColliderRecord& b, bool trigger,
                        std::uint64_t step);
    void End(std::uint32_t slot);

    ContactPair& operator[](std::uint32_t slot) { return slots_[slot]; }
    // The oldest pair; follow `next` for the others. A pair may be ended while walking, once its
    // `next` has been read.
    std::uint32_t first() const { return first_; }

private:
    // Keys to slots: an open-addressed table (a lookup is one probe most of the time), at most
    // half full counting the entries left by ended pairs.
    struct Entry {
        std::uint64_t key = kEmpty;
        std::uint32_t slot = kNoPair;
    };
    static constexpr std::uint64_t kEmpty = 0;  // no pair key is this small
    static constexpr std::uint64_t kEnded = 1;

    std::size_t Home(std::uint64_t key) const;
    void Insert(std::uint64_t key, std::uint32_t slot);
    void Grow();

    std::vector<ContactPair> slots_;
    std::vector<std::uint32_t> free_;
    std::uint32_t first_ = kNoPair;
    std::uint32_t last_ = kNoPair;
    std::vector<Entry> table_;
    std::size_t count_ = 0;
    std::size_t ended_ = 0;
};

}  // namespace engine::physics_detail
