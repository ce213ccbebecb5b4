// An allocator for vectors of plain values that leaves the elements a vector grows by (resize, the
// count constructor) unwritten instead of zeroing them or running their member initialisers. For
// buffers whose every element is written right after they grow, so that their memory is written
// once; elements given a value (a fill value, a copy, push_back) are constructed from it as usual.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

template <class T>
class UninitializedGrowth : public std::allocator<T> {
public:
    template <class U>
    struct rebind {
        using other = UninitializedGrowth<U>;
    };

    UninitializedGrowth() noexcept = default;
    template <class U>
    explicit UninitializedGrowth(const UninitializedGrowth<U>& /*other*/) noexcept {}

    template <class U>
    void construct(U* /*place*/) noexcept {
        // Objects of such types begin to live in allocated storage without a constructor run,
        // so there is nothing to do until the element is written.
        static_assert(std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U> &&
                      (std::is_aggregate_v<U> || std::is_trivially_default_constructible_v<U>));
    }
    template <class U, class... Args>
    void construct(U* place, Args&&... args) {
        std::construct_at(place, std::forward<Args>(args)...);
    }
};

}  // namespace engine
