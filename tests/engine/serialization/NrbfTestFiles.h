// Shared helpers of the object-stream tests: reading the fixture files, and building small
// streams byte by byte for the cases no formatter would write.
#pragma once

#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadFixture(std::string_view name) {
    const std::string path = std::string(DELVE_TEST_FIXTURES) + "/nrbf/" + std::string(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("missing fixture " + path);
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Appends fields in the stream's little-endian layout; every call returns the builder.
class StreamBuilder {
public:
    StreamBuilder& U8(std::uint8_t value) {
        bytes_.push_back(value);
        return *this;
    }
    StreamBuilder& I32(std::int32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes_.push_back(
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
        }
        return *this;
    }
    StreamBuilder& F32(float value) { return I32(std::bit_cast<std::int32_t>(value)); }
    StreamBuilder& Raw(const Bytes& raw) {
        bytes_.insert(bytes_.end(), raw.begin(), raw.end());
        return *this;
    }
    // A string with a one-byte length (shorter than 128 bytes).
    StreamBuilder& Str(std::string_view text) {
        bytes_.push_back(static_cast<std::uint8_t>(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    StreamBuilder& Header(std::int32_t rootId = 1) {
        return U8(0).I32(rootId).I32(-1).I32(1).I32(0);
    }
    StreamBuilder& Library(std::int32_t id, std::string_view name = "Lib") {
        return U8(12).I32(id).Str(name);
    }
    StreamBuilder& String(std::int32_t id, std::string_view text) {
        return U8(6).I32(id).Str(text);
    }
    StreamBuilder& Reference(std::int32_t id) { return U8(9).I32(id); }
    // The head of an ArraySingleObject record; its elements follow.
    StreamBuilder& ObjectArray(std::int32_t id, std::int32_t length) {
        return U8(16).I32(id).I32(length);
    }
    StreamBuilder& End() { return U8(11); }

    std::size_t size() const { return bytes_.size(); }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

}  // namespace engine::nrbf::testing
