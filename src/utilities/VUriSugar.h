// Bounds and clock checks. Stateless; the clock is the engine's game time.
#pragma once

#include <cstddef>
#include <ranges>

namespace Velk {

class VUriSugar {
public:
    // True when `index` cannot address an element: at or past the count, or negative.
    template <std::ranges::sized_range C>
    static bool IsIndexOut(int index, const C& collection) {
        return index < 0 || static_cast<std::size_t>(index) >= std::ranges::size(collection);
    }
    // True once the game time since start has reached `checkTime` seconds.
    static bool IsTimePassed(float checkTime);
};

}  // namespace Velk
