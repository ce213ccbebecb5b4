// The elements of one array in the order read, kept in pieces: values taken one by one,
// fixed-size primitives as their stored bytes, and runs of inline value records. Readers that
// know what they want copy whole pieces; everything else reads element by element.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "engine/serialization/nrbf/RecordRun.h"
#include "engine/serialization/nrbf/Value.h"

namespace engine::nrbf {

// Elements of a fixed-size primitive type, as stored (little-endian).
struct PrimitiveBlock {
    PrimitiveType type = PrimitiveType::Int32;
    std::span<const std::uint8_t> bytes;  // kept by the graph

    std::size_t size() const { return bytes.size() / FixedSize(type); }
};

class ElementList {
public:
    using Piece = std::variant<std::vector<Value>, PrimitiveBlock, RecordRun>;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Element `index`: a record of a run reads as a reference to its id.
    Value operator[](std::size_t index) const;

    std::size_t pieceCount() const { return pieces_.size(); }
    const Piece& piece(std::size_t index) const { return pieces_[index].piece; }
    // The index of the first element of a piece.
    std::size_t pieceStart(std::size_t index) const { return pieces_[index].start; }

    void Append(const Value& value, std::size_t count);
    void Append(PrimitiveBlock block);
    // Returns the index of the run among the pieces.
    std::size_t Append(RecordRun run);

private:
    struct Placed {
        std::size_t start;
        Piece piece;
    };

    void AppendPiece(Piece piece, std::size_t count);

    std::vector<Placed> pieces_;
    std::size_t size_ = 0;
};

}  // namespace engine::nrbf
