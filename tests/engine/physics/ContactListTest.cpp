// The list of pairs in contact: found by key while they last, walked in the order they began,
// their slots reused once they end, through many begins and ends in a shuffled order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/physics/detail/ContactList.h"
#include "engine/physics/detail/Records.h"

namespace engine::physics_detail {
namespace {

std::vector<std::uint64_t> KeysInOrder(ContactList& list) {
    std::vector<std::uint64_t> keys;
    for (std::uint32_t slot = list.first(); slot != kNoPair; slot = list[slot].next) {
        keys.push_back(list[slot].key);
    }
    return keys;
}

TEST(ContactListTest, PairsAreFoundWhileTheyLastAndWalkedInTheOrderTheyBegan) {
    ContactList list;
    ColliderRecord first;
    ColliderRecord second;
    std::vector<std::uint64_t> live;  // in the order they began
    std::mt19937 random(5);
    for (int round = 0; round < 3000; ++round) {
        const std::uint32_t a = 1 + random() % 60;
        const std::uint32_t b = 1 + random() % 60;
        const std::uint64_t key = PairKey(a, b);
        ASSERT_EQ(key, PairKey(b, a));
        const auto it = std::find(live.begin(), live.end(), key);
        if (it == live.end()) {
            ASSERT_EQ(list.Find(key), kNoPair);
            const std::uint32_t slot = list.Begin(key, first, second, round % 2 == 0, round);
            live.push_back(key);
            ASSERT_EQ(list.Find(key), slot);
            ASSERT_EQ(list[slot].enteredAtStep, static_cast<std::uint64_t>(round));
            ASSERT_EQ(list[slot].a, &first);
        } else {
            const std::uint32_t slot = list.Find(key);
            ASSERT_NE(slot, kNoPair);
            list.End(slot);
            live.erase(it);
            ASSERT_EQ(list.Find(key), kNoPair);
        }
        if (round % 100 == 0) {
            ASSERT_EQ(KeysInOrder(list), live);
        }
    }
    EXPECT_EQ(KeysInOrder(list), live);
}

}  // namespace
}  // namespace engine::physics_detail
