/*
 * Turns stored little-endian bytes into the 64-bit form a Value carries, and turns those bits back
 * into numbers.
 */
#include "engine/serialization/nrbf/Value.h"

#include <bit>

namespace engine::nrbf {

Value Value::FromStored(PrimitiveType type, const std::uint8_t* stored) {
    const std::size_t size = FixedSize(type);
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Widening before the shift lets the upper bytes of an eight-byte value reach their place,
        // whatever the host's byte order.
        bits |= std::uint64_t{stored[i]} << (8 * i);
    }
    switch (type) {
        case PrimitiveType::SByte:
        case PrimitiveType::Int16:
        case PrimitiveType::Int32:
        case PrimitiveType::Int64:
        case PrimitiveType::TimeSpan: {
            // Moves the stored sign bit to the top so that the arithmetic shift back copies it
            // down: Int16 0xFFFE shifts by 48 each way and becomes -2.
            const unsigned shift = 64 - 8 * static_cast<unsigned>(size);
            bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(bits << shift) >> shift);
            break;
        }
        default:
            break;
    }
    return {Kind::Primitive, type, 0, bits};
}

float Value::AsSingle() const {
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

double Value::AsDouble() const {
    return std::bit_cast<double>(bits);
}

std::int64_t Value::AsSigned() const {
    return static_cast<std::int64_t>(bits);
}

}  // namespace engine::nrbf
