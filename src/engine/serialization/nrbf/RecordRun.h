// Inline value records read in one go: consecutive records of one class whose members are all
// fixed-size primitives, their ids counting from `firstId` in steps of `idStep`, their member
// bytes kept as stored (little-endian), record after record. One such run holds what would
// otherwise be one object per record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/serialization/nrbf/ClassLayout.h"
#include "engine/serialization/nrbf/Value.h"

namespace engine::nrbf {

struct RecordRun {
    // Whether records of `layout` can be kept in a run: typed members, each a fixed-size primitive.
    static bool Holds(const ClassLayout& layout);

    RecordRun(std::shared_ptr<const ClassLayout> layout, ObjectId firstId, std::int32_t idStep);

    ObjectId IdOf(std::size_t index) const {
        return static_cast<ObjectId>(firstId + static_cast<std::int64_t>(idStep) *
                                                   static_cast<std::int64_t>(index));
    }
    const std::uint8_t* Record(std::size_t index) const { return bytes.data() + index * stride; }
    // Where member number `member` starts within a record.
    std::size_t OffsetOf(std::size_t member) const;
    Value Member(std::size_t index, std::size_t member) const;

    std::shared_ptr<const ClassLayout> layout;
    ObjectId firstId;
    std::int32_t idStep;  // 1 or -1
    std::size_t count = 0;
    std::size_t stride = 0;               // the bytes of one record
    std::span<const std::uint8_t> bytes;  // count * stride, kept by the graph
};

}  // namespace engine::nrbf
