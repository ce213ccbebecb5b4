// The ids handed out while a stream is read: taken ranges refuse overlaps whatever order they come
// in, and a run learns how far its ids may go before an id taken, 0 or the end of the id range.
#include <gtest/gtest.h>

#include <limits>

#include "engine/serialization/nrbf/IdRanges.h"

namespace engine::nrbf::testing {
namespace {

constexpr ObjectId kMax = std::numeric_limits<ObjectId>::max();
constexpr ObjectId kMin = std::numeric_limits<ObjectId>::min();

struct FreeCase {
    ObjectId first;
    std::int32_t step;
    std::size_t free;
};

// Taken at the back, the front, in between, the front again and the back again.
IdRanges Claimed() {
    IdRanges ids;
    for (const auto& [low, high] : {std::pair{10, 10}, {1, 1}, {5, 5}, {-20, -15}, {12, 14}}) {
        EXPECT_TRUE(ids.Claim({low, high, 0, IdRange::kNoRun})) << low;
    }
    return ids;
}

TEST(IdRangesTest, CountsFreeIdsUpToWhatIsTakenZeroOrTheEnd) {
    const std::vector<FreeCase> empty = {
        {5, 1, 100},  {5, -1, 5},      {-3, 1, 3},    {-3, -1, 100},     {0, 1, 0},      {0, -1, 0},
        {kMax, 1, 1}, {kMax, -1, 100}, {kMin, -1, 1}, {kMin + 1, -1, 2}, {kMin, 1, 100},
    };
    const IdRanges none;
    for (const FreeCase& c : empty) {
        EXPECT_EQ(none.FreeIds(c.first, c.step, 100), c.free) << c.first << " " << c.step;
    }
    const std::vector<FreeCase> taken = {
        {2, 1, 3},    {4, -1, 3},     {6, 1, 4},  {9, 1, 1},  {11, 1, 1},   {11, -1, 1},
        {15, 1, 100}, {5, 1, 0},      {5, -1, 0}, {13, 1, 0}, {-14, -1, 1}, {-14, 1, 14},
        {-21, 1, 1},  {-21, -1, 100}, {2, -1, 1}, {0, 1, 0},
    };
    const IdRanges ids = Claimed();
    for (const FreeCase& c : taken) {
        EXPECT_EQ(ids.FreeIds(c.first, c.step, 100), c.free) << c.first << " " << c.step;
    }
    EXPECT_EQ(ids.FreeIds(6, 1, 2), 2u);
}

TEST(IdRangesTest, RefusesOverlapsWhereverTheyFall) {
    IdRanges ids = Claimed();
    for (const auto& [low, high] :
         {std::pair{3, 6}, {5, 5}, {10, 12}, {-16, -16}, {-30, -20}, {14, 40}, {kMin, kMax}}) {
        EXPECT_FALSE(ids.Claim({low, high, 0, IdRange::kNoRun})) << low << ".." << high;
    }
    EXPECT_TRUE(ids.Claim({6, 9, 0, IdRange::kNoRun}));
    EXPECT_TRUE(ids.Claim({kMin, -21, 0, IdRange::kNoRun}));
    EXPECT_TRUE(ids.Claim({15, kMax, 0, IdRange::kNoRun}));
    EXPECT_TRUE(ids.Claim({2, 4, 0, IdRange::kNoRun}));
    EXPECT_FALSE(ids.Claim({3, 3, 0, IdRange::kNoRun}));

    std::vector<ObjectId> lows;
    for (const IdRange& range : ids.Sorted()) {
        lows.push_back(range.low);
    }
    EXPECT_EQ(lows, (std::vector<ObjectId>{kMin, -20, 1, 2, 5, 6, 10, 12, 15}));
}

}  // namespace
}  // namespace engine::nrbf::testing
