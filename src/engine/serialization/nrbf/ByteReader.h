// Reads little-endian fields from a byte span, refusing to read past its end. Every failure is a
// DecodeError at the current offset, in the record kind last set. Lives for one decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine::nrbf {

// The little-endian 32-bit integer stored at `stored`, for readers that check whole records.
inline std::int32_t StoredInt32(const std::uint8_t* stored) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(stored[0]) | static_cast<std::uint32_t>(stored[1]) << 8 |
        static_cast<std::uint32_t>(stored[2]) << 16 | static_cast<std::uint32_t>(stored[3]) << 24);
}

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return offset_; }
    std::size_t left() const { return bytes_.size() - offset_; }
    void SetRecordKind(std::string_view kind) { recordKind_ = kind; }

    [[noreturn]] void Fail(const std::string& problem) const { FailAt(offset_, problem); }
    [[noreturn]] void FailAt(std::size_t offset, const std::string& problem) const;
    // Fails unless `count` more bytes are there, naming `what` needs them.
    void Need(std::size_t count, std::string_view what) const {
        if (count > left()) {
            FailShort(count, what);
        }
    }

    std::uint8_t U8(std::string_view what) {
        Need(1, what);
        return bytes_[offset_++];
    }
    std::int32_t I32(std::string_view what) {
        Need(4, what);
        const std::int32_t value = StoredInt32(bytes_.data() + offset_);
        offset_ += 4;
        return value;
    }
    // An Int32 that must not be negative.
    std::int32_t Count(std::string_view what);
    // The next `count` bytes as stored; fails as Need does.
    std::span<const std::uint8_t> Take(std::size_t count, std::string_view what);
    // The bytes not read yet, for readers that check and take whole records themselves.
    std::span<const std::uint8_t> Rest() const { return bytes_.subspan(offset_); }
    // Moves past `count` bytes of Rest() already checked by the caller.
    void Skip(std::size_t count) { offset_ += count; }
    // A string whose byte length comes first, seven bits per byte, low groups first.
    std::string LengthPrefixed(std::string_view what);
    // The same, as a view of the bytes read.
    std::string_view LengthPrefixedView(std::string_view what);

private:
    [[noreturn]] void FailShort(std::size_t count, std::string_view what) const;

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    std::string_view recordKind_ = "SerializedStreamHeader";
};

}  // namespace engine::nrbf
