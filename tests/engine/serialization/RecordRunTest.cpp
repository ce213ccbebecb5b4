// Inline value records read as runs must give the graph, and the errors, that reading every
// record on its own gives: streams where a run starts, breaks off (another record kind, another
// class, a gap in the ids, an id already taken) and starts again, cut short at every byte.
#include <gtest/gtest.h>

#include "GraphDescription.h"
#include "NrbfTestFiles.h"

namespace engine::nrbf::testing {
namespace {

constexpr std::uint8_t kSingle = static_cast<std::uint8_t>(PrimitiveType::Single);

// The first record of class "P" (members a and b, typed as floats) and later ones reusing it.
StreamBuilder& FullP(StreamBuilder& stream, std::int32_t id, float a, float b) {
    return stream.U8(4)
        .I32(id)
        .Str("P")
        .I32(2)
        .Str("a")
        .Str("b")
        .U8(0)
        .U8(0)
        .U8(kSingle)
        .U8(kSingle)
        .F32(a)
        .F32(b);
}

StreamBuilder& Reuse(StreamBuilder& stream, std::int32_t id, std::int32_t metadataId, float a,
                     float b) {
    return stream.U8(1).I32(id).I32(metadataId).F32(a).F32(b);
}

// An array of `length` elements holding a "P" record (id `first`) and `later` records reusing
// it, ids counting by `step`.
StreamBuilder PointArray(std::int32_t length, std::int32_t first, std::int32_t later,
                         std::int32_t step = -1) {
    StreamBuilder stream;
    stream.Header().ObjectArray(1, length);
    FullP(stream, first, 0.5f, -1.0f);
    for (std::int32_t i = 1; i <= later; ++i) {
        Reuse(stream, first + step * i, first, static_cast<float>(i), -static_cast<float>(i));
    }
    return stream;
}

struct RunCase {
    const char* name;
    Bytes bytes;
    std::size_t runs;     // pieces kept as runs when decoding with them
    const char* outcome;  // a part of what decoding gives
};

void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

std::size_t RunPieces(const ObjectGraph& graph) {
    std::size_t runs = 0;
    for (const Object& object : graph.objects()) {
        if (const auto* array = std::get_if<ArrayObject>(&object)) {
            for (std::size_t i = 0; i < array->elements.pieceCount(); ++i) {
                runs += std::holds_alternative<RecordRun>(array->elements.piece(i)) ? 1 : 0;
            }
        }
    }
    return runs;
}

std::vector<RunCase> RunCases() {
    std::vector<RunCase> cases;
    cases.push_back({"ids_counting_down", PointArray(5, -2, 4).End().bytes(), 1,
                     "-6: class P [] a=Single:40800000 b=Single:c0800000"});
    cases.push_back({"ids_counting_up", PointArray(4, 2, 3, 1).End().bytes(), 1,
                     "5: class P [] a=Single:40400000"});
    {
        // The class comes from another array; this one holds nothing but short records.
        StreamBuilder stream = PointArray(1, -2, 0);
        stream.ObjectArray(3, 3);
        for (std::int32_t i = 0; i < 3; ++i) {
            Reuse(stream, -4 - i, -2, 1.0f, 2.0f);
        }
        cases.push_back({"whole_array_reusing", stream.End().bytes(), 1, "root 1 objects 6"});
    }
    {
        // A null, a reference into the run before and a run of nulls break the run off.
        StreamBuilder stream = PointArray(10, -2, 2);
        stream.U8(10);
        Reuse(stream, -5, -2, 3.0f, 3.0f);
        stream.Reference(-3);
        Reuse(stream, -6, -2, 4.0f, 4.0f);
        stream.U8(13).U8(2);
        Reuse(stream, -7, -2, 5.0f, 5.0f);
        cases.push_back(
            {"other_records_between", stream.End().bytes(), 4, "null #-5 #-3 #-6 null null #-7"});
    }
    {
        // A second class of three members, and records switching between the two.
        StreamBuilder stream;
        stream.Header().ObjectArray(1, 6);
        stream.U8(4).I32(-2).Str("Q").I32(3).Str("x").Str("y").Str("z").U8(0).U8(0).U8(0);
        stream.U8(kSingle).U8(kSingle).U8(kSingle).F32(1).F32(2).F32(3);
        FullP(stream, -3, 0.0f, 0.0f);
        Reuse(stream, -4, -3, 1.0f, 1.0f);
        stream.U8(1).I32(-5).I32(-2).F32(4).F32(5).F32(6);
        stream.U8(1).I32(-6).I32(-2).F32(7).F32(8).F32(9);
        Reuse(stream, -7, -3, 2.0f, 2.0f);
        cases.push_back(
            {"classes_switching", stream.End().bytes(), 3, "-6: class Q [] x=Single:40e00000"});
    }
    {
        StreamBuilder stream = PointArray(5, -2, 2);
        Reuse(stream, -6, -2, 1.0f, 1.0f);
        Reuse(stream, -7, -2, 1.0f, 1.0f);
        cases.push_back({"ids_with_a_gap", stream.End().bytes(), 2, "#-4 #-6 #-7"});
    }
    {
        StreamBuilder stream = PointArray(4, -2, 2);
        Reuse(stream, -4, -2, 1.0f, 1.0f);
        cases.push_back({"id_repeated_in_the_run", stream.End().bytes(), 1,
                         "error at 87 in ClassWithId: object id -4 is defined twice"});
    }
    {
        StreamBuilder stream;
        stream.Header().String(-4, "taken").ObjectArray(1, 4);
        FullP(stream, -2, 0.0f, 0.0f);
        Reuse(stream, -3, -2, 1.0f, 1.0f);
        Reuse(stream, -4, -2, 1.0f, 1.0f);
        Reuse(stream, -5, -2, 1.0f, 1.0f);
        cases.push_back({"run_meets_a_taken_id", stream.End().bytes(), 1,
                         "in ClassWithId: object id -4 is defined twice"});
    }
    for (const bool collides : {false, true}) {
        // Ids handed out in no order: a run must stop at one taken between others as well.
        StreamBuilder stream;
        stream.Header().String(10, "a").String(1, "b").String(5, "c").ObjectArray(20, 4);
        const std::int32_t first = collides ? 2 : 6;
        FullP(stream, first, 0.0f, 0.0f);
        for (std::int32_t id = first + 1; id <= first + 3; ++id) {
            Reuse(stream, id, first, 1.0f, 1.0f);
        }
        cases.push_back({collides ? "ids_in_no_order_meeting_one" : "ids_in_no_order",
                         stream.End().bytes(), 1,
                         collides ? "in ClassWithId: object id 5 is defined twice"
                                  : "9: class P [] a=Single:3f800000"});
    }
    cases.push_back({"later_object_inside_the_run",
                     PointArray(4, -2, 3).String(-4, "late").End().bytes(), 1,
                     "in BinaryObjectString: object id -4 is defined twice"});
    cases.push_back({"ids_reaching_zero", PointArray(4, -3, 3, 1).End().bytes(), 1,
                     "in ClassWithId: an object has id 0"});
    {
        StreamBuilder stream;
        stream.Header(2147483646).ObjectArray(2147483646, 3);
        FullP(stream, 2147483645, 0.0f, 0.0f);
        Reuse(stream, 2147483647, 2147483645, 1.0f, 1.0f);
        Reuse(stream, -2147483647 - 1, 2147483645, 1.0f, 1.0f);
        cases.push_back(
            {"ids_at_the_end_of_their_range", stream.End().bytes(), 2, "-2147483648: class P"});
    }
    {
        // A member refers to a record inside the run that follows it.
        StreamBuilder stream;
        stream.Header().U8(2).I32(1).Str("Holder").I32(1).Str("p").Reference(-4);
        stream.ObjectArray(3, 4);
        FullP(stream, -2, 0.0f, 0.0f);
        for (std::int32_t id = -3; id >= -5; --id) {
            Reuse(stream, id, -2, 2.0f, 2.0f);
        }
        cases.push_back(
            {"reference_into_a_run", stream.End().bytes(), 1, "1: class Holder [] p=#-4"});
    }
    cases.push_back({"reference_to_no_record", PointArray(3, -2, 2).Reference(-9).End().bytes(), 1,
                     "cannot stand on its own"});
    {
        // Members without types are records of their own: no run.
        StreamBuilder stream;
        stream.Header().ObjectArray(1, 2);
        stream.U8(2).I32(-2).Str("U").I32(1).Str("m").U8(8).U8(8).I32(5);
        stream.U8(1).I32(-3).I32(-2).U8(8).U8(8).I32(6);
        cases.push_back({"untyped_members", stream.End().bytes(), 0, "-3: class U [] m=Int32:6"});
    }
    {
        // A character takes one to four bytes: no run.
        StreamBuilder stream;
        stream.Header().ObjectArray(1, 3);
        stream.U8(4).I32(-2).Str("C").I32(1).Str("c").U8(0).U8(3).U8('a');
        stream.U8(1).I32(-3).I32(-2).U8(0xc3).U8(0xa9);
        stream.U8(1).I32(-4).I32(-2).U8('b');
        cases.push_back(
            {"variable_size_member", stream.End().bytes(), 0, "-3: class C [] c=Char:e9"});
    }
    {
        // Members of every width, signed ones negative.
        StreamBuilder stream;
        stream.Header().ObjectArray(1, 3);
        stream.U8(4).I32(-2).Str("W").I32(5).Str("s").Str("h").Str("l").Str("d").Str("t");
        stream.U8(0).U8(0).U8(0).U8(0).U8(0).U8(10).U8(7).U8(9).U8(6).U8(1);
        const Bytes values = {0xfe, 0x00, 0x80, 1, 2, 3, 4, 5,    6,    7,
                              0x88, 0,    0,    0, 0, 0, 0, 0xf8, 0x3f, 1};
        stream.Raw(values);
        stream.U8(1).I32(-3).I32(-2).Raw(values);
        stream.U8(1).I32(-4).I32(-2).Raw(values);
        cases.push_back({"members_of_every_width", stream.End().bytes(), 1,
                         "-4: class W [] s=SByte:fffffffffffffffe h=Int16:ffffffffffff8000 "
                         "l=Int64:8807060504030201 d=Double:3ff8000000000000 t=Boolean:1"});
    }
    {
        StreamBuilder stream;
        stream.Header().ObjectArray(1, 4).U8(4).I32(-2).Str("Z").I32(0);
        for (std::int32_t id = -3; id >= -5; --id) {
            stream.U8(1).I32(id).I32(-2);
        }
        cases.push_back({"members_none", stream.End().bytes(), 1, "-5: class Z []\n"});
    }
    {
        // The formatter's own shape: a class-typed array after a library record. The record
        // after a library record in the middle is read on its own.
        StreamBuilder stream;
        stream.Header().Library(2).U8(7).I32(1).U8(0).I32(1).I32(3).U8(4).Str("P").I32(2);
        FullP(stream, -3, 1.0f, 1.0f);
        Reuse(stream, -4, -3, 2.0f, 2.0f);
        stream.Library(5);
        Reuse(stream, -5, -3, 3.0f, 3.0f);
        cases.push_back({"typed_array_with_a_library_between", stream.End().bytes(), 1,
                         "array shape 0 lengths 3 bounds  of 4/P #-3 #-4 #-5"});
    }
    return cases;
}

// Arrays nested `depth` deep, the innermost holding records reusing a class read before.
Bytes NestedRecords(std::size_t depth, bool withMembers) {
    StreamBuilder stream;
    stream.Header().ObjectArray(1, 1);
    if (withMembers) {
        FullP(stream, -2, 0.0f, 0.0f);
    } else {
        stream.U8(4).I32(-2).Str("Z").I32(0);
    }
    for (std::size_t i = 0; i < depth; ++i) {
        stream.ObjectArray(static_cast<std::int32_t>(3 + i), i + 1 == depth ? 2 : 1);
    }
    for (std::int32_t id = -3; id >= -4; --id) {
        stream.U8(1).I32(id).I32(-2);
        if (withMembers) {
            stream.F32(1.0f).F32(2.0f);
        }
    }
    return stream.End().bytes();
}

class RecordRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(RecordRunTest, ReadsAsEveryRecordOnItsOwn) {
    const RunCase& run = GetParam();
    const std::string outcome = Outcome(run.bytes);
    EXPECT_EQ(outcome, Outcome(run.bytes, {.recordRuns = false}));
    EXPECT_NE(outcome.find(run.outcome), std::string::npos) << outcome;
    if (!outcome.starts_with("error")) {
        EXPECT_EQ(RunPieces(Decode(run.bytes)), run.runs);
        EXPECT_EQ(RunPieces(Decode(run.bytes, {.recordRuns = false})), 0u);
    }
}

TEST_P(RecordRunTest, FailsAsEveryRecordOnItsOwnWhenCutShort) {
    const Bytes& bytes = GetParam().bytes;
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const std::span<const std::uint8_t> prefix(bytes.data(), length);
        const std::string outcome = Outcome(prefix);
        ASSERT_TRUE(outcome.starts_with("error")) << length << ": " << outcome;
        ASSERT_EQ(outcome, Outcome(prefix, {.recordRuns = false})) << length;
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, RecordRunTest, ::testing::ValuesIn(RunCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordRunNestingTest, RecordsRightAtTheBoundReadAsOnTheirOwn) {
    for (const bool withMembers : {true, false}) {
        SCOPED_TRACE(withMembers ? "with members" : "without members");
        for (const std::size_t depth :
             {kMaxNestingDepth - 2, kMaxNestingDepth - 1, kMaxNestingDepth}) {
            const Bytes bytes = NestedRecords(depth, withMembers);
            EXPECT_EQ(Outcome(bytes), Outcome(bytes, {.recordRuns = false})) << depth;
        }
    }
    // A record with members one level past the bound does not fit; one without any does.
    EXPECT_NE(Outcome(NestedRecords(kMaxNestingDepth, true)).find("nest deeper"),
              std::string::npos);
    EXPECT_EQ(Outcome(NestedRecords(kMaxNestingDepth - 1, true)).find("error"), std::string::npos);
    EXPECT_EQ(Outcome(NestedRecords(kMaxNestingDepth, false)).find("error"), std::string::npos);
}

TEST(RecordRunGraphTest, FindsRecordsInsideARunByIdOnly) {
    const ObjectGraph graph = Decode(PointArray(4, -2, 3).End().bytes());
    const auto& array = std::get<ArrayObject>(*graph.Root());
    ASSERT_EQ(array.elements.size(), 4u);
    EXPECT_EQ(array.elements[2].reference, -4);
    EXPECT_EQ(graph.size(), 5u);
    EXPECT_TRUE(graph.Contains(-5));
    EXPECT_FALSE(graph.Contains(-6));
    // A record of a run is no object of its own, but a class instance all the same.
    EXPECT_EQ(graph.Find(-4), nullptr);
    const std::optional<ClassRef> record = graph.FollowClass(array.elements[2]);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->layout().name, "P");
    EXPECT_EQ(record->Member("a")->AsSingle(), 2.0f);
    EXPECT_EQ(record->Member("b")->AsSingle(), -2.0f);
    EXPECT_FALSE(record->Member("c").has_value());
    EXPECT_FALSE(graph.FindClass(1).has_value());
    EXPECT_EQ(&graph.FindClass(-2)->layout(), &record->layout());
}

}  // namespace
}  // namespace engine::nrbf::testing
