/*
 * Checks lengths before it moves the offset, and turns a short or malformed field into a
 * DecodeError. Take and the length-prefixed readers go through Need first, so the offset stays
 * within the bytes.
 */
#include "engine/serialization/nrbf/ByteReader.h"

#include <fmt/format.h>

#include <limits>

#include "engine/serialization/nrbf/DecodeError.h"

namespace engine::nrbf {

void ByteReader::FailAt(std::size_t offset, const std::string& problem) const {
    throw DecodeError(offset, std::string(recordKind_), problem);
}

void ByteReader::FailShort(std::size_t count, std::string_view what) const {
    Fail(fmt::format("{} needs {} byte{} but only {} {} left", what, count, count == 1 ? "" : "s",
                     left(), left() == 1 ? "is" : "are"));
}

std::int32_t ByteReader::Count(std::string_view what) {
    // Kept so that the error points at the field itself, not past it.
    const std::size_t start = offset_;
    const std::int32_t count = I32(what);
    if (count < 0) {
        FailAt(start, fmt::format("{} is negative ({})", what, count));
    }
    return count;
}

std::span<const std::uint8_t> ByteReader::Take(std::size_t count, std::string_view what) {
    Need(count, what);
    const std::span<const std::uint8_t> taken = bytes_.subspan(offset_, count);
    offset_ += count;
    return taken;
}

std::string ByteReader::LengthPrefixed(std::string_view what) {
    return std::string(LengthPrefixedView(what));
}

// Each byte adds seven bits, and a set top bit means more follow: 0xAC 0x02 gives 44 + (2 << 7) =
// 300. Five groups can hold 35 bits, hence the 64-bit sum and the range check after it. The view
// points into the input and is valid only as long as those bytes.
std::string_view ByteReader::LengthPrefixedView(std::string_view what) {
    const std::size_t start = offset_;
    std::uint64_t length = 0;
    for (int group = 0;; ++group) {
        if (group == 5) {
            FailAt(start, fmt::format("the length of {} takes more than five bytes", what));
        }
        const std::uint8_t byte = U8(what);
        length |= std::uint64_t{byte & 0x7fu} << (7 * group);
        if ((byte & 0x80u) == 0) {
            break;
        }
    }
    if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        FailAt(start, fmt::format("the length of {} is out of range ({})", what, length));
    }
    Need(length, what);
    const std::string_view text(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
    offset_ += length;
    return text;
}

}  // namespace engine::nrbf
