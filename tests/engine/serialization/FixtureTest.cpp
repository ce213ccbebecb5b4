// The formatter-written fixtures: they are the published files, decode to their published
// summaries, re-encode to the same bytes, and every cut-short copy fails with an offset.
#include <gtest/gtest.h>

#include "MeshSummary.h"
#include "NrbfTestFiles.h"
#include "Sha256.h"
#include "engine/serialization/nrbf/DecodeError.h"
#include "engine/serialization/nrbf/Decoder.h"
#include "engine/serialization/nrbf/MeshList.h"

namespace engine::nrbf::testing {
namespace {

// Checks decoding and encoding against stored files. One table pins the size and hash of the files
// on disk; a second, sharing the hash constants, takes the two mesh files through DecodeMeshList,
// Summarize and Encode, back to the same hash. Further tests look below the summary, at single
// elements and at ids and layouts in the graph from Decode, and two more read streams cut short.
// The tests share only constant data, so their order does not matter.
struct FileCase {
    const char* file;
    std::size_t size;
    const char* sha256;
};

void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.file;
}

// Used in both tables, so the file on disk and the re-encoded bytes are held to the same value.
constexpr const char* kOneTriangleSha256 =
    "4e9c68b12507e189ce3cd3bc2c3ea1fb13d092ccfa643958be89064709b6d28d";
constexpr const char* kThreeMeshesSha256 =
    "323a3022dcb8c4a8f2a1012ae8f5c133a0d4d828949f2d78c47f8f23c81b0878";

const FileCase kFiles[] = {
    {"one_tri.bin", 1027, kOneTriangleSha256},
    {"three_meshes.bin", 8859, kThreeMeshesSha256},
    {"truncated_one_tri.bin", 513,
     "172da2d7f620cef795acb844bae40fe2373bfafd124dec9d5540229799989520"},
};

class FixtureFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(FixtureFileTest, IsThePublishedFile) {
    const Bytes bytes = ReadFixture(GetParam().file);
    EXPECT_EQ(bytes.size(), GetParam().size);
    EXPECT_EQ(Sha256Hex(bytes), GetParam().sha256);
}

// There is no name generator here: the file names hold a dot, which test names may not, so the
// tests are numbered and PrintTo shows the file.
INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureFileTest, ::testing::ValuesIn(kFiles));

struct MeshFileCase {
    const char* file;
    const char* sha256;
    // Kept apart because the summary text does not show it.
    std::int32_t version;
    const char* summary;
};

void PrintTo(const MeshFileCase& c, std::ostream* out) {
    *out << c.file;
}

const MeshFileCase kMeshFiles[] = {
    {"one_tri.bin", kOneTriangleSha256, 1,
     "meshes 1 capacity 4\n"
     "mesh 0 vertices 3 triangles 3 colors 3 normals 3\n"
     "  v0 0 0 0 [00000000 00000000 00000000]\n"
     "  c0 1 0 0 1 [3f800000 00000000 00000000 3f800000]\n"
     "  n0 0 0 1 [00000000 00000000 3f800000]\n"
     "  floatsum 9.75 (0x4023800000000000) trisum 3\n"
     "total floatsum 9.75 (0x4023800000000000) trisum 3\n"},
    {"three_meshes.bin", kThreeMeshesSha256, 3,
     "meshes 3 capacity 4\n"
     "mesh 0 vertices 12 triangles 12 colors 12 normals 12\n"
     "  v0 1 1 1 [3f800000 3f800000 3f800000]\n"
     "  c0 0.75 0.5 0 1 [3f400000 3f000000 00000000 3f800000]\n"
     "  n0 0.577350259 0.577350259 -0.577350259 [3f13cd3a 3f13cd3a bf13cd3a]\n"
     "  floatsum 26.750000089406967 (0x403ac00001800000) trisum 66\n"
     "mesh 1 vertices 36 triangles 36 colors 36 normals 36\n"
     "  v0 -0.5 -0.5 -0.5 [bf000000 bf000000 bf000000]\n"
     "  c0 0.25 1 0 1 [3e800000 3f800000 00000000 3f800000]\n"
     "  n0 0 0 -1 [00000000 00000000 bf800000]\n"
     "  floatsum 80.750000268220901 (0x4054300001200000) trisum 630\n"
     "mesh 2 vertices 60 triangles 60 colors 60 normals 60\n"
     "  v0 -1 1.61803401 0 [bf800000 3fcf1bbd 00000000]\n"
     "  c0 1 0 0.333333343 1 [3f800000 00000000 3eaaaaab 3f800000]\n"
     "  n0 -0.577350259 0.577350259 0.577350259 [bf13cd3a 3f13cd3a 3f13cd3a]\n"
     "  floatsum 135.00000044703484 (0x4060e00000f00000) trisum 1770\n"
     "total floatsum 242.5000008046627 (0x406e500001b00000) trisum 2466\n"},
};

class FixtureMeshFileTest : public ::testing::TestWithParam<MeshFileCase> {};

TEST_P(FixtureMeshFileTest, DecodesToItsSummaryAndEncodesBackByteForByte) {
    const Bytes bytes = ReadFixture(GetParam().file);
    const MeshList list = DecodeMeshList(bytes);
    EXPECT_EQ(Summarize(list), GetParam().summary);
    EXPECT_EQ(list.version, GetParam().version);

    // The list carries capacity and version besides the meshes; losing either on the way would
    // break the match.
    const Bytes encoded = Encode(list);
    EXPECT_EQ(Sha256Hex(encoded), GetParam().sha256);
    // Must stop the test on a difference: std::mismatch is given no end for bytes and would read
    // past it if encoded were longer.
    ASSERT_EQ(encoded.size(), bytes.size());
    const auto mismatch = std::mismatch(encoded.begin(), encoded.end(), bytes.begin());
    EXPECT_EQ(mismatch.first, encoded.end())
        << "first differing byte at offset " << (mismatch.first - encoded.begin());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureMeshFileTest, ::testing::ValuesIn(kMeshFiles));

TEST(FixtureMeshesTest, HoldTheSeparatedTriangleLists) {
    const auto meshes = DecodeMeshLibrary(ReadFixture("three_meshes.bin"));
    ASSERT_EQ(meshes.size(), 3u);
    for (const SerializedMesh& mesh : meshes) {
        for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
            // Index i names vertex i, so no two triangle corners share a vertex. ASSERT leaves at
            // the first mismatch instead of reporting the whole list.
            ASSERT_EQ(mesh.triangles[i], static_cast<std::int32_t>(i));
        }
        EXPECT_EQ(mesh.vertices.size(), mesh.triangles.size());
        EXPECT_EQ(mesh.colors.size(), mesh.triangles.size());
        EXPECT_EQ(mesh.normals.size(), mesh.triangles.size());
    }
    const auto one = DecodeMeshLibrary(ReadFixture("one_tri.bin"));
    ASSERT_EQ(one.size(), 1u);
    // The summary prints only element 0 of the vertices, colors and normals, so later elements are
    // checked here. The extra parentheses keep the commas in the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(one[0].vertices[1], (Float3{1, 0, 0}));
    EXPECT_EQ(one[0].colors[1], (Color4{0, 1, 0, 0.5f}));
    EXPECT_EQ(one[0].colors[2], (Color4{0, 0, 1, 0.25f}));
    EXPECT_EQ(one[0].normals[2], (Float3{0, 0, 1}));
}

TEST(FixtureGraphTest, KeepsTheRecordStructure) {
    const ObjectGraph graph = Decode(ReadFixture("one_tri.bin"));
    // The references taken here point into graph, which must outlive them; std::get throws if the
    // object is of another kind.
    const auto& list = std::get<ClassObject>(*graph.Root());
    EXPECT_EQ(graph.rootId(), 1);
    EXPECT_TRUE(list.layout->library.empty());
    ASSERT_EQ(list.layout->members.size(), 3u);
    EXPECT_EQ(list.layout->members[0].type.kind, BinaryType::Class);
    EXPECT_EQ(list.layout->members[0].type.className, "RockTools.RockBinary+sMesh[]");

    const auto& items = std::get<ArrayObject>(*graph.Follow(*list.Member("_items")));
    // As long as the list's capacity of 4, not its count: the one mesh comes first and nulls fill
    // the rest.
    ASSERT_EQ(items.elements.size(), 4u);
    EXPECT_TRUE(items.elements[1].IsNull() && items.elements[3].IsNull());
    const auto& mesh = std::get<ClassObject>(*graph.Follow(items.elements[0]));
    EXPECT_EQ(mesh.layout->library,
              "DelveScripts, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");

    // Value records get negative ids, and later ones reuse the first one's member list.
    const auto& normals = std::get<ArrayObject>(*graph.Follow(*mesh.Member("normals")));
    ASSERT_EQ(normals.elements.size(), 3u);
    EXPECT_EQ(normals.elements[0].reference, -15);
    const auto& first = std::get<ClassObject>(*graph.Find(-9));
    const std::optional<ClassRef> later = graph.FollowClass(normals.elements[0]);
    ASSERT_TRUE(later.has_value());
    // Compares addresses, not contents: both values must share one layout object.
    EXPECT_EQ(&later->layout(), first.layout.get());
    EXPECT_EQ(later->Member("z")->AsSingle(), 1.0f);
}

TEST(FixtureTruncationTest, FailsAtTheOffsetWhereTheBytesRunOut) {
    const Bytes bytes = ReadFixture("truncated_one_tri.bin");
    try {
        // The file has 513 bytes, yet the error is expected at 505: the offset marks where the
        // data that does not fit begins, not where the stream ends.
        DecodeMeshList(bytes);
        FAIL() << "a cut-short stream decoded";
    } catch (const DecodeError& error) {
        // The stream stops inside the class name of the sMesh record's third member type.
        EXPECT_EQ(error.offset(), 505u);
        EXPECT_EQ(error.recordKind(), "ClassWithMembersAndTypes");
        EXPECT_NE(std::string(error.what()).find("offset 505"), std::string::npos) << error.what();
    }
}

TEST(FixtureTruncationTest, EveryShorterPrefixFailsWithinItsLength) {
    const Bytes bytes = ReadFixture("one_tri.bin");
    // Stops one short of the full size, since the whole file decodes.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const std::span<const std::uint8_t> prefix(bytes.data(), length);
        try {
            Decode(prefix);
            // Records the failure and goes on to the next prefix, where FAIL would leave the test.
            ADD_FAILURE() << "a prefix of " << length << " bytes decoded";
        } catch (const DecodeError& error) {
            // Equal is allowed, as the bytes may run out exactly at the end: the empty prefix
            // fails at offset 0.
            ASSERT_LE(error.offset(), length) << error.what();
        }
    }
}

}  // namespace
}  // namespace engine::nrbf::testing
