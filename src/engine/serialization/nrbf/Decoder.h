// Decodes one stream of the binary object-graph format into an ObjectGraph. The bytes are never
// trusted: every length is checked against the bytes left before anything is allocated, nesting
// is bounded, and any fault throws DecodeError naming the offset and the record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/serialization/nrbf/ObjectGraph.h"

namespace engine::nrbf {

// Records written inside records (value records inside arrays, members inside members) may nest
// this deep; real graphs nest two or three levels.
inline constexpr std::size_t kMaxNestingDepth = 64;
// A run-of-nulls record stands for many elements in a few bytes. Such runs may add this many
// elements to a graph, plus kNullElementsPerByte for every byte of the stream, so a tiny stream
// cannot make the decoder fill memory with nulls.
inline constexpr std::size_t kBaseNullElements = std::size_t{1} << 16;
inline constexpr std::size_t kNullElementsPerByte = 256;

struct DecodeOptions {
    // Keep consecutive inline value records of one all-primitive class as runs (ObjectGraph).
    // Off, every record is read on its own: the same graph and the same errors, only slower,
    // which is what the fast reading is checked against.
    bool recordRuns = true;
};

ObjectGraph Decode(std::span<const std::uint8_t> bytes, DecodeOptions options = {});

}  // namespace engine::nrbf
