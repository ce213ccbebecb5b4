/*
 * Keeps live pairs in slots linked both ways in the order they began, with a hash table leading
 * from a key to its slot. Begin takes a slot, links it last and inserts the key; End undoes all
 * three. A slot number stays good as the vector grows, but a reference to a pair may not survive
 * Begin.
 */
#include "engine/physics/detail/ContactList.h"

namespace engine::physics_detail {

std::size_t ContactList::Home(std::uint64_t key) const {
    // The mask needs a power of two as the table's size, which Grow keeps by doubling from 64.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (table_.size() - 1);
}

std::uint32_t ContactList::Find(std::uint64_t key) const {
    if (table_.empty()) {
        return kNoPair;
    }
    for (std::size_t i = Home(key);; i = (i + 1) & (table_.size() - 1)) {
        const Entry& entry = table_[i];
        if (entry.key == key) {
            return entry.slot;
        }
        // Ended entries don't stop the search, as the key may lie beyond them.
        if (entry.key == kEmpty) {
            return kNoPair;
        }
    }
}

void ContactList::Insert(std::uint64_t key, std::uint32_t slot) {
    for (std::size_t i = Home(key);; i = (i + 1) & (table_.size() - 1)) {
        Entry& entry = table_[i];
        // The key must not be in the table already; nothing here looks for it.
        if (entry.key == kEmpty || entry.key == kEnded) {
            ended_ -= entry.key == kEnded ? 1 : 0;
            entry = {key, slot};
            ++count_;
            return;
        }
    }
}

void ContactList::Grow() {
    std::vector<Entry> old = std::move(table_);
    std::size_t size = 64;
    // With 32 live pairs, 4 * 33 = 132 gives 256 entries.
    while (size < 4 * (count_ + 1)) {
        size *= 2;
    }
    table_.assign(size, Entry{});
    count_ = 0;
    ended_ = 0;
    for (const Entry& entry : old) {
        if (entry.key != kEmpty && entry.key != kEnded) {
            Insert(entry.key, entry.slot);
        }
    }
}

std::uint32_t ContactList::Begin(std::uint64_t key, ColliderRecord& a, ColliderRecord& b,
                                 bool trigger, std::uint64_t step) {
    std::uint32_t slot;
    if (free_.empty()) {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    } else {
        slot = free_.back();
        free_.pop_back();
    }
    slots_[slot] = ContactPair{key, &a, &b, trigger, step, step, last_, kNoPair};
    if (last_ != kNoPair) {
        slots_[last_].next = slot;
    } else {
        first_ = slot;
    }
    last_ = slot;
    // Checked before Insert, which needs a table with room; the first pair creates it.
    if (2 * (count_ + ended_ + 1) > table_.size()) {
        Grow();
    }
    Insert(key, slot);
    return slot;
}

void ContactList::End(std::uint32_t slot) {
    ContactPair& pair = slots_[slot];
    if (pair.previous != kNoPair) {
        slots_[pair.previous].next = pair.next;
    } else {
        first_ = pair.next;
    }
    if (pair.next != kNoPair) {
        slots_[pair.next].previous = pair.previous;
    } else {
        last_ = pair.previous;
    }
    for (std::size_t i = Home(pair.key);; i = (i + 1) & (table_.size() - 1)) {
        if (table_[i].key == pair.key) {
            // Marking it empty would cut off keys that were pushed past this entry.
            table_[i].key = kEnded;
            --count_;
            ++ended_;
            break;
        }
    }
    pair = ContactPair{};
    free_.push_back(slot);
}

}  // namespace engine::physics_detail
