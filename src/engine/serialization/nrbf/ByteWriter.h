// Appends little-endian fields and length-prefixed strings to a growing byte vector.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::nrbf {

class ByteWriter {
public:
    void U8(std::uint8_t value) { bytes_.push_back(value); }
    void I32(std::int32_t value);
    void Single(float value);
    // The byte length in seven-bit groups, low groups first, then the bytes.
    void LengthPrefixed(std::string_view text);

    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace engine::nrbf
