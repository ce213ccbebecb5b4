// One block holding, one after another, the element bytes a graph keeps as stored (runs of
// value records, arrays of primitives): one allocation for all of them instead of one each.
// Never grows, so the spans it hands out stay valid as long as it lives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>

namespace engine::nrbf {

class StoredBytes {
public:
    StoredBytes() = default;
    explicit StoredBytes(std::size_t capacity)
        : bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(capacity)), capacity_(capacity) {}

    bool empty() const { return capacity_ == 0; }
    // The bytes not handed out yet, filled before it is known how many of them to keep.
    std::span<std::uint8_t> Room() { return {bytes_.get() + used_, capacity_ - used_}; }
    // Hands out the first `size` bytes of Room(); std::logic_error past the block's end.
    std::span<const std::uint8_t> Keep(std::size_t size) {
        if (size > capacity_ - used_) {
            throw std::logic_error("stored element bytes beyond the block made for them");
        }
        const std::span<const std::uint8_t> kept(bytes_.get() + used_, size);
        used_ += size;
        return kept;
    }

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

}  // namespace engine::nrbf
