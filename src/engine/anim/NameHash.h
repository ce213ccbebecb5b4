// The stable id of a state or parameter name (32-bit FNV-1a): the same in every run and build,
// so game code may keep ids in static constants.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

constexpr int StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

}  // namespace engine
