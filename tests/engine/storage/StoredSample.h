// A value of any of the key-value store's built-in types, for tables of test cases, with the
// helpers that compare them bit for bit and pick a different value to pass as a default.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <variant>

namespace engine::storagetest {

using StoredSample = std::variant<int, std::int64_t, float, double, bool, std::string>;

// Equality that tells -0.0 from 0.0 and compares NaNs by payload.
template <class T>
bool SameValue(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    } else if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    } else {
        return a == b;
    }
}

// A value of the same type that is not SameValue as value.
template <class T>
T OtherThan(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return value + "?";
    } else if constexpr (std::is_same_v<T, bool>) {
        return !value;
    } else {
        return SameValue(value, T{0}) ? T{1} : T{0};
    }
}

}  // namespace engine::storagetest
