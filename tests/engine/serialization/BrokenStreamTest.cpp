// Streams no formatter writes: lying lengths and counts, unknown records, dangling references,
// runaway nesting. Each must fail with a DecodeError naming the offset and record where it went
// wrong, and the ones claiming huge sizes must fail before allocating anything large.
#include <gtest/gtest.h>

#include "NrbfTestFiles.h"
#include "engine/serialization/nrbf/DecodeError.h"
#include "engine/serialization/nrbf/Decoder.h"
#include "support/AllocationHook.h"

namespace engine::nrbf::testing {
namespace {

// Runs damaged streams from a table through Decode and compares the DecodeError with the offset,
// record kind and message part in the row. Stream() supplies a valid header, so most rows put the
// damage after it and count offsets from kHeaderSize: one kind byte and four 32-bit fields, 1 + 4
// * 4 = 17. A probe around the call bounds the largest allocation. NestedArrays serves both the
// row just over the nesting bound and the test exactly on it.
constexpr std::size_t kHeaderSize = 17;

struct BrokenCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    Bytes bytes;
    std::size_t offset;
    // "unread" where the stream ends before a kind byte, "unknown" for a kind the decoder does not
    // read, such as 21.
    const char* recordKind;
    const char* problem;  // a part of the message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenCase; without it a failure would print the struct's raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.name;
}

StreamBuilder Stream() {
    StreamBuilder stream;
    stream.Header();
    return stream;
}

// Arrays of one element each, nested `depth` deep, the innermost holding a null.
Bytes NestedArrays(std::size_t depth) {
    StreamBuilder stream = Stream();
    // Ids run from 1 on the outside to depth at the innermost. The record that follows an array
    // fills its single slot, which is what nests them.
    for (std::size_t i = 1; i <= depth; ++i) {
        stream.ObjectArray(static_cast<std::int32_t>(i), 1);
    }
    return stream.U8(10).End().bytes();
}

// A bad value is expected at its own field: negative_array_length gives h + 5, past the kind byte
// and the id. Data that does not fit is expected where it would start: string_longer_than_stream
// gives h + 6, past kind, id and length byte. A misplaced record is expected at its kind byte, as
// in null_run_as_member.
std::vector<BrokenCase> BrokenCases() {
    const std::size_t h = kHeaderSize;
    // Claimed sizes are count times element size: 0x7fffffff elements of 8 bytes need 17179869176,
    // and 30 lengths of 4 bytes need 120. The 73728 in null_runs_beyond_budget belongs to a stream
    // of 32 bytes (17 + 9 + 5 + 1), so changing that row's length can change the number.
    return {
        {"empty", {}, 0, "unread", "the record kind needs 1 byte"},
        {"no_header", StreamBuilder().End().bytes(), 0, "MessageEnd", "header"},
        {"wrong_version", StreamBuilder().U8(0).I32(1).I32(-1).I32(2).I32(0).bytes(), 9,
         "SerializedStreamHeader", "version 2.0"},
        {"unknown_record_kind", Stream().U8(0x42).bytes(), h, "unknown", "kind 66"},
        {"method_call_record", Stream().U8(21).bytes(), h, "unknown", "kind 21"},
        {"reference_at_top_level", Stream().Reference(1).End().bytes(), h, "MemberReference",
         "cannot stand on its own"},
        {"no_message_end", Stream().String(1, "a").bytes(), h + 7, "unread", "record kind"},
        {"string_longer_than_stream", Stream().U8(6).I32(1).U8(100).Raw({'a', 'b'}).bytes(), h + 6,
         "BinaryObjectString", "needs 100 bytes but only 2 are left"},
        {"string_length_of_six_bytes",
         Stream().U8(6).I32(1).Raw({0xff, 0xff, 0xff, 0xff, 0xff, 0x01}).bytes(), h + 5,
         "BinaryObjectString", "more than five bytes"},
        {"string_length_beyond_int32",
         Stream().U8(6).I32(1).Raw({0xff, 0xff, 0xff, 0xff, 0x0f}).bytes(), h + 5,
         "BinaryObjectString", "out of range"},
        {"member_count_beyond_stream", Stream().U8(2).I32(1).Str("C").I32(0x7fffffff).bytes(),
         h + 11, "SystemClassWithMembers", "member names needs 2147483647 bytes"},
        {"negative_member_count", Stream().U8(2).I32(1).Str("C").I32(-3).bytes(), h + 7,
         "SystemClassWithMembers", "negative"},
        {"primitive_array_beyond_stream", Stream().U8(15).I32(1).I32(0x7fffffff).U8(9).bytes(),
         h + 10, "ArraySinglePrimitive", "needs 17179869176 bytes"},
        {"negative_array_length", Stream().U8(15).I32(1).I32(-1).U8(8).bytes(), h + 5,
         "ArraySinglePrimitive", "negative"},
        {"unknown_primitive_type", Stream().U8(15).I32(1).I32(1).U8(4).bytes(), h + 9,
         "ArraySinglePrimitive", "primitive type 4"},
        {"array_of_strings_as_primitives", Stream().U8(15).I32(1).I32(1).U8(18).bytes(), h + 9,
         "ArraySinglePrimitive", "no type for a primitive"},
        {"rectangular_lengths_overflow",
         Stream().U8(7).I32(1).U8(2).I32(2).I32(0x10000).I32(0x10000).bytes(), h + 18,
         "BinaryArray", "more elements"},
        {"binary_array_beyond_stream",
         Stream().U8(7).I32(1).U8(0).I32(1).I32(0x7fffffff).U8(0).U8(8).bytes(), h + 16,
         "BinaryArray", "array elements needs"},
        {"rank_beyond_stream", Stream().U8(7).I32(1).U8(2).I32(30).bytes(), h + 10, "BinaryArray",
         "array lengths needs 120 bytes"},
        {"single_array_of_rank_two", Stream().U8(7).I32(1).U8(0).I32(2).bytes(), h + 6,
         "BinaryArray", "rank 2"},
        {"unknown_array_shape", Stream().U8(7).I32(1).U8(9).bytes(), h + 5, "BinaryArray",
         "shape 9"},
        {"null_run_overruns_array", Stream().ObjectArray(1, 3).U8(13).U8(4).End().bytes(), h + 9,
         "ObjectNullMultiple256", "overruns"},
        {"huge_null_run", Stream().ObjectArray(1, 0x7fffffff).U8(14).I32(0x7fffffff).End().bytes(),
         h + 9, "ObjectNullMultiple", "runs of nulls add more than"},
        {"null_runs_beyond_budget",
         Stream().ObjectArray(1, 100000).U8(14).I32(100000).End().bytes(), h + 9,
         "ObjectNullMultiple", "more than the 73728 elements a stream of this size"},
        {"empty_null_run", Stream().ObjectArray(1, 3).U8(13).U8(0).End().bytes(), h + 10,
         "ObjectNullMultiple256", "empty"},
        {"null_run_as_member",
         Stream().U8(2).I32(1).Str("C").I32(1).Str("m").U8(13).U8(2).End().bytes(), h + 13,
         "ObjectNullMultiple256", "only stand among array elements"},
        {"reference_never_defined", Stream().ObjectArray(1, 1).Reference(5).End().bytes(), h + 9,
         "MemberReference", "object 5, which the stream never defines"},
        {"object_defined_twice", Stream().String(1, "a").String(1, "b").End().bytes(), h + 7,
         "BinaryObjectString", "defined twice"},
        {"object_id_zero", Stream().String(0, "a").End().bytes(), h, "BinaryObjectString", "id 0"},
        {"reused_members_unknown", Stream().U8(1).I32(1).I32(7).End().bytes(), h + 5, "ClassWithId",
         "object 7"},
        {"library_never_defined", Stream().U8(3).I32(1).Str("C").I32(0).I32(4).End().bytes(),
         h + 11, "ClassWithMembers", "library 4"},
        {"library_defined_twice", Stream().Library(2).Library(2).End().bytes(), h + 9,
         "BinaryLibrary", "defined twice"},
        {"unknown_member_type", Stream().U8(4).I32(1).Str("C").I32(1).Str("m").U8(8).End().bytes(),
         h + 13, "SystemClassWithMembersAndTypes", "member type 8"},
        {"invalid_utf8_char", Stream().U8(15).I32(1).I32(1).U8(3).U8(0xff).End().bytes(), h + 10,
         "ArraySinglePrimitive", "UTF-8"},
        {"nesting_beyond_bound", NestedArrays(kMaxNestingDepth + 1), h + 9 * (kMaxNestingDepth + 1),
         "ArraySingleObject", "nest deeper than 64"},
        {"root_never_defined", StreamBuilder().Header(5).String(1, "a").End().bytes(), 1,
         "SerializedStreamHeader", "root object 5"},
    };
}

class BrokenStreamTest : public ::testing::TestWithParam<BrokenCase> {};

// The inner handler reads the probe while it is still alive; the outer one examines the error
// after the probe is gone. An exception of another type passes the outer handler and fails the
// test.
TEST_P(BrokenStreamTest, FailsNamingOffsetAndRecord) {
    const BrokenCase& broken = GetParam();
    try {
        // Made after the row's bytes exist, so their allocation is not counted, and declared
        // outside the inner try so that its handler can still reach it.
        const engine::testing::AllocationProbe probe;
        try {
            Decode(broken.bytes);
        } catch (...) {
            // Nothing larger than a few record names, whatever sizes the stream claims.
            EXPECT_LT(probe.largest(), std::size_t{4096});
            // Without this the handler would swallow the error and the test would go on to report
            // that the stream decoded.
            throw;
        }
        FAIL() << "the stream decoded";
    } catch (const DecodeError& error) {
        EXPECT_EQ(error.offset(), broken.offset) << error.what();
        EXPECT_EQ(error.recordKind(), broken.recordKind) << error.what();
        // Only a part has to match, so the rest of the wording can change freely.
        EXPECT_NE(error.problem().find(broken.problem), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("offset " + std::to_string(broken.offset)),
                  std::string::npos)
            << error.what();
    }
}

// ValuesIn copies the rows, so the temporary vector may go. Tests are named after their row, for
// example Streams/BrokenStreamTest.FailsNamingOffsetAndRecord/empty.
INSTANTIATE_TEST_SUITE_P(Streams, BrokenStreamTest, ::testing::ValuesIn(BrokenCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Counterpart of nesting_beyond_bound: 64 arrays decode and 65 do not, so the bound itself is
// allowed.
TEST(NestingTest, DecodesRightUpToTheBound) {
    const ObjectGraph graph = Decode(NestedArrays(kMaxNestingDepth));
    EXPECT_EQ(graph.size(), kMaxNestingDepth);
    const auto& innermost = std::get<ArrayObject>(*graph.Find(kMaxNestingDepth));
    ASSERT_EQ(innermost.elements.size(), 1u);
    EXPECT_TRUE(innermost.elements[0].IsNull());
}

}  // namespace
}  // namespace engine::nrbf::testing
