/*
 * Stores an array's elements as pieces laid end to end and finds one by its index. A new piece
 * starts at the current total size, so starts never decrease and lookup can binary-search them.
 */
#include "engine/serialization/nrbf/ElementList.h"

#include <algorithm>
#include <stdexcept>

namespace engine::nrbf {

Value ElementList::operator[](std::size_t index) const {
    if (index >= size_) {
        throw std::out_of_range("no such array element");
    }
    // Finds the first piece starting past the index; the one before it holds the element. With
    // starts 0, 5 and 8, index 6 gives the piece at 5, offset 1.
    const auto after = std::upper_bound(
        pieces_.begin(), pieces_.end(), index,
        [](std::size_t wanted, const Placed& placed) { return wanted < placed.start; });
    const Placed& placed = *std::prev(after);
    const std::size_t within = index - placed.start;
    const Piece& piece = placed.piece;
    if (const auto* values = std::get_if<std::vector<Value>>(&piece)) {
        return (*values)[within];
    }
    if (const auto* block = std::get_if<PrimitiveBlock>(&piece)) {
        return Value::FromStored(block->type,
                                 block->bytes.data() + within * FixedSize(block->type));
    }
    return Value::ReferenceTo(std::get<RecordRun>(piece).IdOf(within));
}

void ElementList::Append(const Value& value, std::size_t count) {
    if (pieces_.empty() || !std::holds_alternative<std::vector<Value>>(pieces_.back().piece)) {
        // Added with a count of 0, since the values are counted below, as they also are when the
        // last piece is extended.
        AppendPiece(std::vector<Value>{}, 0);
    }
    auto& values = std::get<std::vector<Value>>(pieces_.back().piece);
    values.insert(values.end(), count, value);
    size_ += count;
}

void ElementList::Append(PrimitiveBlock block) {
    const std::size_t count = block.size();
    AppendPiece(std::move(block), count);
}

std::size_t ElementList::Append(RecordRun run) {
    const std::size_t count = run.count;
    AppendPiece(std::move(run), count);
    return pieces_.size() - 1;
}

void ElementList::AppendPiece(Piece piece, std::size_t count) {
    // Must read the size before it grows: the old total is this piece's start.
    pieces_.push_back({size_, std::move(piece)});
    size_ += count;
}

}  // namespace engine::nrbf
