// One member or array element of a decoded graph, and the ids objects are known by.
#pragma once

#include <cstdint>

#include "engine/serialization/nrbf/Grammar.h"

namespace engine::nrbf {

using ObjectId = std::int32_t;

// A null, a primitive or a reference to another object by id. Primitives keep their bits, widened
// to 64 (signed integers sign-extended, floats bit for bit, Char as its code point); a Decimal's
// `bits` index its text, which the graph keeps (DecimalText).
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };

    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::Null;
    ObjectId reference = 0;
    std::uint64_t bits = 0;

    // A primitive of a fixed-size `type` from its stored little-endian bytes (FixedSize(type) of
    // them at `stored`).
    static Value FromStored(PrimitiveType type, const std::uint8_t* stored);
    static Value ReferenceTo(ObjectId id) { return {Kind::Reference, PrimitiveType::Null, id, 0}; }

    bool IsNull() const { return kind == Kind::Null; }
    bool IsReference() const { return kind == Kind::Reference; }
    bool IsPrimitive(PrimitiveType wanted) const {
        return kind == Kind::Primitive && type == wanted;
    }
    float AsSingle() const;
    double AsDouble() const;
    std::int64_t AsSigned() const;
    std::uint64_t AsUnsigned() const { return bits; }
    bool AsBoolean() const { return bits != 0; }
};

}  // namespace engine::nrbf
