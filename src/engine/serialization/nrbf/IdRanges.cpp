/*
 * Keeps claimed id ranges in two ordered stores and tells which ids are still free. Claim and
 * FreeIds both ask Near for the closest ranges across the two stores. As stored ranges never
 * overlap, those neighbours are enough to find a collision. Sorted merges the stores into one
 * list.
 */
#include "engine/serialization/nrbf/IdRanges.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace engine::nrbf {

IdRanges::Around IdRanges::Near(ObjectId id) const {
    Around around;
    // Ids moving outwards fall beyond either end: no search.
    auto endsAbove = ends_.end();
    // An id at or above the last range's low skips this, leaving the end iterator, so the last
    // range becomes the one below.
    if (!ends_.empty() && id < ends_.back().low) {
        endsAbove = id < ends_.front().low
                        ? ends_.begin()
                        : std::upper_bound(ends_.begin(), ends_.end(), id,
                                           [](ObjectId wanted, const IdRange& range) {
                                               return wanted < range.low;
                                           });
    }
    if (endsAbove != ends_.end()) {
        around.above = &*endsAbove;
    }
    if (endsAbove != ends_.begin()) {
        around.below = &*std::prev(endsAbove);
    }
    if (between_.empty()) {
        return around;
    }
    const auto betweenAbove = between_.upper_bound(id);
    // Either store may hold the closer neighbour, so the map's replaces the deque's only when it
    // starts nearer to the id.
    if (betweenAbove != between_.end() &&
        (around.above == nullptr || betweenAbove->second.low < around.above->low)) {
        around.above = &betweenAbove->second;
    }
    if (betweenAbove != between_.begin()) {
        const IdRange& below = std::prev(betweenAbove)->second;
        if (around.below == nullptr || below.low > around.below->low) {
            around.below = &below;
        }
    }
    return around;
}

bool IdRanges::Claim(const IdRange& range) {
    // Searching from the high end finds overlap on either side: with 5 to 8 taken, claiming 7 to
    // 10 finds 5 to 8 below 10, and 8 >= 7 refuses it. This needs low <= high.
    const Around around = Near(range.high);
    if (around.below != nullptr && around.below->high >= range.low) {
        return false;
    }
    if (ends_.empty() || range.low > ends_.back().high) {
        ends_.push_back(range);
    } else if (range.high < ends_.front().low) {
        ends_.push_front(range);
    } else {
        // The range lies in a gap, as 5 to 6 does between 1 to 3 and 10 to 12.
        between_.emplace(range.low, range);
    }
    return true;
}

std::size_t IdRanges::FreeIds(ObjectId first, std::int32_t step, std::size_t wanted) const {
    if (first == 0) {
        return 0;
    }
    const Around around = Near(first);
    if (around.below != nullptr && around.below->high >= first) {
        return 0;
    }
    // The first taken id, 0 or the end of the id space in the direction of `step`, exclusive.
    std::int64_t limit = 0;
    if (step > 0) {
        // The exclusive end can be one past the largest id, hence the 64-bit arithmetic. From 5
        // upwards with 9 taken, the limit is 9 and four ids are free.
        limit = first < 0 ? 0 : std::int64_t{std::numeric_limits<ObjectId>::max()} + 1;
        if (around.above != nullptr) {
            limit = std::min<std::int64_t>(limit, around.above->low);
        }
    } else {
        limit = first > 0 ? 0 : std::int64_t{std::numeric_limits<ObjectId>::min()} - 1;
        if (around.below != nullptr) {
            limit = std::max<std::int64_t>(limit, around.below->high);
        }
    }
    const auto free = static_cast<std::uint64_t>(step > 0 ? limit - first : first - limit);
    return static_cast<std::size_t>(std::min<std::uint64_t>(free, wanted));
}

std::vector<IdRange> IdRanges::Sorted() const {
    std::vector<IdRange> sorted;
    sorted.reserve(ends_.size() + between_.size());
    auto end = ends_.begin();
    for (const auto& [low, range] : between_) {
        for (; end != ends_.end() && end->low < low; ++end) {
            sorted.push_back(*end);
        }
        sorted.push_back(range);
    }
    // Deque ranges above the last map entry, or all of them when the map is empty.
    sorted.insert(sorted.end(), end, ends_.end());
    return sorted;
}

}  // namespace engine::nrbf
