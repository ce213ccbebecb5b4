/*
 * Writes values low byte first, independent of the machine's own byte order; a float goes out as
 * its bit pattern through I32.
 */
#include "engine/serialization/nrbf/ByteWriter.h"

#include <bit>

namespace engine::nrbf {

void ByteWriter::I32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
}

void ByteWriter::Single(float value) {
    I32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value)));
}

// A length of 300 becomes 0xAC 0x02; empty text still writes one zero byte.
void ByteWriter::LengthPrefixed(std::string_view text) {
    std::size_t length = text.size();
    do {
        const auto group = static_cast<std::uint8_t>(length & 0x7fu);
        length >>= 7;
        bytes_.push_back(length != 0 ? group | 0x80u : group);
    } while (length != 0);
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

}  // namespace engine::nrbf
