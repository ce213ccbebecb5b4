// The numbered enumerations of the binary object-graph format: record kinds, member and element
// type kinds, primitive types and array shapes, with their names for error messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine::nrbf {

enum class RecordKind : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// A ClassWithId record before its member values: its kind byte, its id and the id of the record
// whose members it reuses.
inline constexpr std::size_t kClassWithIdHeadSize = 9;

// How a member or an array element is typed, and which extra type information follows it.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class ArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// The bytes one value of `type` takes, or 0 for the types whose values vary in size (Char, Decimal)
// and the two that are no value types (Null, String).
std::size_t FixedSize(PrimitiveType type);

// The name of a record kind byte, or "unknown" for a byte that names none.
std::string_view RecordKindName(std::uint8_t kind);
std::string_view PrimitiveTypeName(PrimitiveType type);

}  // namespace engine::nrbf
