// Hand-made streams that use the parts of the record grammar the fixtures do not: references in
// both directions, runs of nulls, every primitive type, untyped members, strings, multi-dimensional
// and jagged arrays.
#include <gtest/gtest.h>

#include <bit>

#include "NrbfTestFiles.h"
#include "engine/serialization/nrbf/Decoder.h"

namespace engine::nrbf::testing {
namespace {

// Dereferences what Find returns, and Find gives null for an id that is no object of its own, so
// the id has to stand in the stream as a record. An object of another kind makes std::get throw
// std::bad_variant_access, which fails the test.
const ClassObject& ClassAt(const ObjectGraph& graph, ObjectId id) {
    return std::get<ClassObject>(*graph.Find(id));
}

const ArrayObject& ArrayAt(const ObjectGraph& graph, ObjectId id) {
    return std::get<ArrayObject>(*graph.Find(id));
}

// Goes through Follow, so a string written inline and one reached by a later reference read the
// same way. A null value or one that leads to no string is outside what the helper handles.
const std::string& TextOf(const ObjectGraph& graph, const Value& value) {
    return std::get<StringObject>(*graph.Follow(value)).text;
}

TEST(GraphTest, ResolvesReferencesToObjectsReadBeforeAndAfter) {
    // A class with two untyped members: a string written inline, then a reference to a string
    // that follows the class; a third member refers back to the class itself.
    const Bytes bytes = StreamBuilder()
                            .Header()
                            .U8(2)
                            .I32(1)
                            .Str("Pair")
                            .I32(3)
                            .Str("first")
                            .Str("second")
                            .Str("self")
                            .String(2, "inline")
                            .Reference(3)
                            .Reference(1)
                            .String(3, "later")
                            .End()
                            .bytes();
    const ObjectGraph graph = Decode(bytes);
    const ClassObject& pair = std::get<ClassObject>(*graph.Root());
    EXPECT_EQ(pair.layout->name, "Pair");
    // Record kind 2 lists member names but no types, so each value has to be a record that says
    // for itself what it is: here one string record and two references.
    EXPECT_FALSE(pair.layout->hasMemberTypes);
    EXPECT_EQ(TextOf(graph, *pair.Member("first")), "inline");
    EXPECT_EQ(TextOf(graph, *pair.Member("second")), "later");
    // Compares addresses, not contents: the reference back to id 1 has to lead to the root object
    // itself, not to an equal copy of it.
    EXPECT_EQ(graph.Follow(*pair.Member("self")), graph.Root());
    // An unknown name gives a null pointer, not an exception, so the dereferences above rely on
    // the names being there.
    EXPECT_EQ(pair.Member("missing"), nullptr);
}

TEST(GraphTest, ExpandsRunsOfNulls) {
    // Each way to write nulls fills part of the 300 slots: kind 13 with a one-byte count gives 2,
    // the string takes slot 2, kind 14 with a four-byte count gives 296 and kind 10 gives the last
    // one: 2 + 1 + 296 + 1 = 300.
    const Bytes bytes = StreamBuilder()
                            .Header()
                            .ObjectArray(1, 300)
                            .U8(13)
                            .U8(2)
                            .String(2, "a")
                            .U8(14)
                            .I32(296)
                            .U8(10)
                            .End()
                            .bytes();
    const ObjectGraph graph = Decode(bytes);
    const ArrayObject& array = ArrayAt(graph, 1);
    ASSERT_EQ(array.elements.size(), 300u);
    EXPECT_TRUE(array.elements[0].IsNull() && array.elements[1].IsNull());
    // The string was written inline, yet the element holds only its id. The string itself is an
    // object of the graph, to be fetched with Follow.
    EXPECT_EQ(array.elements[2].reference, 2);
    for (std::size_t i = 3; i < 300; ++i) {
        ASSERT_TRUE(array.elements[i].IsNull()) << i;
    }
}

TEST(GraphTest, ExpandsLongRunsOfNullsWithinTheBudget) {
    // The whole stream is 32 bytes long and one five-byte record fills all 65536 slots, so a limit
    // drawn from the bytes left in the stream would wrongly refuse it.
    const Bytes bytes =
        StreamBuilder().Header().ObjectArray(1, 65536).U8(14).I32(65536).End().bytes();
    const ObjectGraph graph = Decode(bytes);
    EXPECT_EQ(ArrayAt(graph, 1).elements.size(), 65536u);
}

TEST(GraphTest, ReadsEveryPrimitiveType) {
    // Pairs the bytes in the stream with the 64 bits the decoded value must hold. Signed types are
    // sign-extended, others zero-extended: 00 80 becomes 0xffffffffffff8000 as Int16 but 0x8000 as
    // UInt16. A Char is stored as UTF-8 and decoded to its code point, so c3 a9 becomes 0xe9.
    struct Member {
        const char* name;
        PrimitiveType type;
        Bytes raw;
        std::uint64_t bits;
    };
    const std::vector<Member> members = {
        {"boolean", PrimitiveType::Boolean, {1}, 1},
        {"byte", PrimitiveType::Byte, {0xfe}, 0xfe},
        {"sbyte", PrimitiveType::SByte, {0xfe}, static_cast<std::uint64_t>(-2)},
        {"char", PrimitiveType::Char, {0xc3, 0xa9}, 0xe9},
        {"wide_char", PrimitiveType::Char, {0xf0, 0x9f, 0x98, 0x80}, 0x1f600},
        {"int16", PrimitiveType::Int16, {0x00, 0x80}, static_cast<std::uint64_t>(-32768)},
        {"uint16", PrimitiveType::UInt16, {0x00, 0x80}, 0x8000},
        {"int32", PrimitiveType::Int32, {0xff, 0xff, 0xff, 0xff}, static_cast<std::uint64_t>(-1)},
        {"uint32", PrimitiveType::UInt32, {0xff, 0xff, 0xff, 0xff}, 0xffffffffu},
        {"int64", PrimitiveType::Int64, {1, 2, 3, 4, 5, 6, 7, 0x88}, 0x8807060504030201u},
        {"uint64", PrimitiveType::UInt64, {1, 0, 0, 0, 0, 0, 0, 0}, 1},
        {"single", PrimitiveType::Single, {0x00, 0x00, 0xc0, 0x7f}, 0x7fc00000u},
        {"double", PrimitiveType::Double, {0, 0, 0, 0, 0, 0, 0xf8, 0x3f}, 0x3ff8000000000000u},
        {"timespan", PrimitiveType::TimeSpan, {0x10, 0, 0, 0, 0, 0, 0, 0}, 0x10},
        {"datetime", PrimitiveType::DateTime, {0, 0, 0, 0, 0, 0, 0, 0x40}, 0x4000000000000000u},
    };
    StreamBuilder stream;
    // The count is one more than the table has rows because the decimal member is added by hand:
    // its value is text of varying length and has no bits to list in the table.
    stream.Header().U8(4).I32(1).Str("AllTypes").I32(static_cast<std::int32_t>(members.size() + 1));
    for (const Member& member : members) {
        stream.Str(member.name);
    }
    stream.Str("decimal");
    // The record wants all names, then one kind byte per member, then one type byte per member,
    // then the values, so these loops cannot be merged. Running up to and including size() writes
    // the extra kind byte for the decimal.
    for (std::size_t i = 0; i <= members.size(); ++i) {
        stream.U8(0);
    }
    for (const Member& member : members) {
        stream.U8(static_cast<std::uint8_t>(member.type));
    }
    stream.U8(static_cast<std::uint8_t>(PrimitiveType::Decimal));
    for (const Member& member : members) {
        stream.Raw(member.raw);
    }
    stream.Str("-12.50").End();

    const ObjectGraph graph = Decode(stream.bytes());
    const ClassObject& all = std::get<ClassObject>(*graph.Root());
    for (const Member& member : members) {
        const Value* value = all.Member(member.name);
        ASSERT_NE(value, nullptr) << member.name;
        EXPECT_TRUE(value->IsPrimitive(member.type)) << member.name;
        // Comparing bits rather than numbers lets the NaN row take the same path as the others,
        // since a NaN is unequal even to itself.
        EXPECT_EQ(value->bits, member.bits) << member.name;
    }
    // The accessors turn the stored bits back into numbers: 0x3ff8000000000000 has to read as 1.5,
    // and the Int16 has to keep its sign.
    EXPECT_EQ(all.Member("int16")->AsSigned(), -32768);
    EXPECT_EQ(all.Member("double")->AsDouble(), 1.5);
    EXPECT_TRUE(std::isnan(all.Member("single")->AsSingle()));
    EXPECT_EQ(graph.DecimalText(*all.Member("decimal")), "-12.50");
}

TEST(GraphTest, ReadsBoxedPrimitivesOfUntypedMembers) {
    // The library record comes first because the class record ends with that library's id, 2. Of
    // the two 8s after it, the first is the record kind of a boxed primitive and the second the
    // type Int32, which tells the reader to take four bytes for -7.
    const Bytes bytes = StreamBuilder()
                            .Header()
                            .Library(2)
                            .U8(3)
                            .I32(1)
                            .Str("Boxed")
                            .I32(1)
                            .Str("value")
                            .I32(2)
                            .U8(8)
                            .U8(8)
                            .I32(-7)
                            .End()
                            .bytes();
    const ObjectGraph graph = Decode(bytes);
    const ClassObject& boxed = ClassAt(graph, 1);
    EXPECT_EQ(boxed.layout->library, "Lib");
    EXPECT_TRUE(boxed.Member("value")->IsPrimitive(PrimitiveType::Int32));
    EXPECT_EQ(boxed.Member("value")->AsSigned(), -7);
}

TEST(GraphTest, ReadsRectangularAndJaggedArrays) {
    // The three outer arrays stand side by side. The root is array 1 and holds only numbers, so
    // arrays 2 and 5 cannot be reached from it and are looked up by id below.
    StreamBuilder stream;
    stream.Header();
    // A 2 x 3 rectangular array of Int16 with lower bounds 1 and 0.
    stream.U8(7).I32(1).U8(5).I32(2).I32(2).I32(3).I32(1).I32(0).U8(0).U8(7);
    // Element i holds the value i, low byte first, so a value read from the wrong place shows up
    // as a wrong number.
    for (std::uint8_t i = 0; i < 6; ++i) {
        stream.U8(i).U8(0);
    }
    // A jagged array of two Int32 arrays, one inline and one by reference.
    stream.U8(7).I32(2).U8(1).I32(1).I32(2).U8(7).U8(8);
    // This record is the first element of array 2 and the reference after it the second. That
    // fills the array, so the record of array 4 that follows is read as an object of the stream
    // and not as an element.
    stream.U8(15).I32(3).I32(1).U8(8).I32(42);
    stream.Reference(4);
    stream.U8(15).I32(4).I32(0).U8(8);
    // An array of strings, one of them shared.
    stream.U8(17).I32(5).I32(3).String(6, "x").U8(10).Reference(6);
    stream.End();

    const ObjectGraph graph = Decode(stream.bytes());
    const ArrayObject& grid = ArrayAt(graph, 1);
    EXPECT_EQ(grid.shape, ArrayShape::RectangularOffset);
    EXPECT_EQ(grid.lengths, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(grid.lowerBounds, (std::vector<std::int32_t>{1, 0}));
    // Elements are kept in one flat list of 2 x 3 = 6. The lower bounds are only recorded and do
    // not shift the index, so the last element is at 5.
    ASSERT_EQ(grid.elements.size(), 6u);
    EXPECT_EQ(grid.elements[5].AsSigned(), 5);

    const ArrayObject& jagged = ArrayAt(graph, 2);
    EXPECT_EQ(jagged.elementType.kind, BinaryType::PrimitiveArray);
    ASSERT_EQ(jagged.elements.size(), 2u);
    const auto& inner = std::get<ArrayObject>(*graph.Follow(jagged.elements[0]));
    ASSERT_EQ(inner.elements.size(), 1u);
    EXPECT_EQ(inner.elements[0].AsSigned(), 42);
    // An array of length 0 is still an object: the reference has to lead to an empty array, not to
    // null.
    EXPECT_TRUE(std::get<ArrayObject>(*graph.Follow(jagged.elements[1])).elements.empty());

    const ArrayObject& strings = ArrayAt(graph, 5);
    ASSERT_EQ(strings.elements.size(), 3u);
    EXPECT_EQ(TextOf(graph, strings.elements[0]), "x");
    EXPECT_TRUE(strings.elements[1].IsNull());
    // The shared string appears once as a record with id 6 and once as a reference, and both
    // elements lead to that one object.
    EXPECT_EQ(strings.elements[2].reference, 6);
}

}  // namespace
}  // namespace engine::nrbf::testing
