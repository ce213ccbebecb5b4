// How a C++ type is kept in the key-value store: ValueCodec<T> names the type (recorded with every
// row, so reading it back as another type is caught) and turns values into a StoredValue and
// back. Specialise it to store a new type; JsonValueCodec.h covers types nlohmann::json converts.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// What one row holds: a whole number or a text.
using StoredValue = std::variant<std::int64_t, std::string>;

// Decode may throw any std::exception when the stored value cannot be a T; the store then logs
// the key and hands out the caller's default.
template <class T>
struct ValueCodec;

template <class T>
concept Storable = requires(const T& value, const StoredValue& stored) {
    { ValueCodec<T>::kTypeName } -> std::convertible_to<std::string_view>;
    { ValueCodec<T>::Encode(value) } -> std::same_as<StoredValue>;
    { ValueCodec<T>::Decode(stored) } -> std::same_as<T>;
};

inline std::int64_t StoredInteger(const StoredValue& stored) {
    if (const std::int64_t* value = std::get_if<std::int64_t>(&stored)) {
        return *value;
    }
    throw std::runtime_error("expected a whole number, found text");
}

inline const std::string& StoredText(const StoredValue& stored) {
    if (const std::string* value = std::get_if<std::string>(&stored)) {
        return *value;
    }
    throw std::runtime_error("expected text, found a whole number");
}

template <>
struct ValueCodec<int> {
    static constexpr std::string_view kTypeName = "int";
    static StoredValue Encode(int value) { return std::int64_t{value}; }
    static int Decode(const StoredValue& stored) {
        const std::int64_t value = StoredInteger(stored);
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            throw std::out_of_range("whole number does not fit an int");
        }
        return static_cast<int>(value);
    }
};

template <>
struct ValueCodec<std::int64_t> {
    static constexpr std::string_view kTypeName = "int64";
    static StoredValue Encode(std::int64_t value) { return value; }
    static std::int64_t Decode(const StoredValue& stored) { return StoredInteger(stored); }
};

template <>
struct ValueCodec<bool> {
    static constexpr std::string_view kTypeName = "bool";
    static StoredValue Encode(bool value) { return std::int64_t{value ? 1 : 0}; }
    static bool Decode(const StoredValue& stored) {
        const std::int64_t value = StoredInteger(stored);
        if (value != 0 && value != 1) {
            throw std::out_of_range("a bool must be stored as 0 or 1");
        }
        return value == 1;
    }
};

// Floating-point values are kept as their bit patterns: SQLite turns a NaN into NULL, and an
// exact bit round trip (negative zero, NaN payloads) matters for replays and hashes.
template <>
struct ValueCodec<float> {
    static constexpr std::string_view kTypeName = "float";
    static StoredValue Encode(float value) {
        return std::int64_t{std::bit_cast<std::uint32_t>(value)};
    }
    static float Decode(const StoredValue& stored) {
        const std::int64_t bits = StoredInteger(stored);
        if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) {
            throw std::out_of_range("bit pattern does not fit a float");
        }
        return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    }
};

template <>
struct ValueCodec<double> {
    static constexpr std::string_view kTypeName = "double";
    static StoredValue Encode(double value) { return std::bit_cast<std::int64_t>(value); }
    static double Decode(const StoredValue& stored) {
        return std::bit_cast<double>(StoredInteger(stored));
    }
};

template <>
struct ValueCodec<std::string> {
    static constexpr std::string_view kTypeName = "string";
    static StoredValue Encode(const std::string& value) { return value; }
    static std::string Decode(const StoredValue& stored) { return StoredText(stored); }
};

}  // namespace engine
