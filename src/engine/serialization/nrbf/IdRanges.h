// The ids a stream has handed out while it is being read: disjoint ranges, each saying where its
// objects are kept (one object on its own, or the records of one run). Ordered, so a run can tell
// in one look how far its ids may go before they meet an id already taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "engine/serialization/nrbf/Value.h"

namespace engine::nrbf {

struct IdRange {
    static constexpr std::size_t kNoRun = ~std::size_t{0};

    ObjectId low = 0;
    ObjectId high = 0;
    std::size_t object = 0;    // the object, or the array whose elements hold the run
    std::size_t run = kNoRun;  // the run's piece among those elements
};

class IdRanges {
public:
    // Takes the range's ids; false (nothing taken) if any of them is taken already.
    bool Claim(const IdRange& range);
    // How many ids, from `first` on in steps of `step` (1 or -1), are free and not 0, up to
    // `wanted`.
    std::size_t FreeIds(ObjectId first, std::int32_t step, std::size_t wanted) const;
    // Every range, by id.
    std::vector<IdRange> Sorted() const;

private:
    // The ranges nearest to `id`: the last starting at or below it, the first starting above.
    struct Around {
        const IdRange* below = nullptr;
        const IdRange* above = nullptr;
    };
    Around Near(ObjectId id) const;

    // Formatters hand out ids moving outwards (positive ones up, negative ones down), so most
    // ranges land beyond all others at one end or the other: kept in order in a deque, with
    // nothing to search or rebalance. The rest go to an ordered map.
    std::deque<IdRange> ends_;
    std::map<ObjectId, IdRange> between_;  // by the lowest id of each
};

}  // namespace engine::nrbf
