// The mesh list on its own terms: what is encoded decodes to the same meshes bit for bit, the
// list's capacity and null tail come out as written, and graphs of the wrong shape are refused
// with a message saying what is wrong.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>

#include "NrbfTestFiles.h"
#include "RandomMeshes.h"
#include "engine/serialization/nrbf/DecodeError.h"
#include "engine/serialization/nrbf/Decoder.h"
#include "engine/serialization/nrbf/MeshList.h"
#include "engine/serialization/nrbf/MeshListView.h"

namespace engine::nrbf::testing {
namespace {

TEST(MeshListTest, RandomMeshesComeBackBitForBit) {
    // The fixed seed makes each run build the same meshes, so a failing round can be repeated.
    std::mt19937 random(20261223);
    for (int round = 0; round < 30; ++round) {
        // Gives 0 to 6 meshes, so the empty list can come up as well.
        std::vector<SerializedMesh> meshes(random() % 7);
        for (SerializedMesh& mesh : meshes) {
            mesh = RandomMesh(random);
        }
        // The bytes are read back in two ways: DecodeMeshLibrary gives the meshes alone, while
        // DecodeMeshList also keeps capacity and version, without which encoding again could not
        // give identical bytes.
        const Bytes bytes = Encode(meshes);
        ExpectSameMeshes(DecodeMeshLibrary(bytes), meshes);
        // Writing what was read gives the same bytes again.
        EXPECT_EQ(Encode(DecodeMeshList(bytes)), bytes);
    }
}

// When the list grows by itself, the capacity starts at 4 with the first mesh and doubles when
// full: 1 and 4 meshes give 4, 5 meshes give 8, and an empty list stays at 0.
struct CapacityCase {
    std::size_t meshes;
    std::int32_t capacity;  // 0: as grown by adding one mesh at a time
    std::int32_t expectedCapacity;
};

class MeshListCapacityTest : public ::testing::TestWithParam<CapacityCase> {};

TEST_P(MeshListCapacityTest, KeepsCapacityAndNullTail) {
    const CapacityCase& c = GetParam();
    std::mt19937 random(static_cast<std::uint32_t>(c.meshes));
    std::vector<SerializedMesh> meshes(c.meshes);
    for (SerializedMesh& mesh : meshes) {
        mesh = RandomMesh(random);
    }
    // Version 9 differs from the mesh count of every case, so a version worked out from the count
    // instead of read from the stream would be noticed. Without an explicit capacity the version
    // is expected to equal the count.
    const Bytes bytes = c.capacity == 0 ? Encode(meshes) : Encode(MeshList{meshes, c.capacity, 9});
    const MeshList list = DecodeMeshList(bytes);
    EXPECT_EQ(list.capacity, c.expectedCapacity);
    EXPECT_EQ(list.version, c.capacity == 0 ? static_cast<std::int32_t>(c.meshes) : 9);
    ExpectSameMeshes(list.meshes, meshes);
}

// The explicit capacities cover null tails of different lengths: 3 - 2 = 1 null, 300 - 1 = 299
// nulls, which is more than a one-byte count can hold, and 3 - 3 = 0, no tail at all.
INSTANTIATE_TEST_SUITE_P(Capacities, MeshListCapacityTest,
                         ::testing::Values(CapacityCase{0, 0, 0}, CapacityCase{1, 0, 4},
                                           CapacityCase{4, 0, 4}, CapacityCase{5, 0, 8},
                                           CapacityCase{2, 3, 3}, CapacityCase{1, 300, 300},
                                           CapacityCase{3, 3, 3}));

TEST(MeshListTest, RefusesACapacityBelowTheMeshCount) {
    // Three meshes cannot fit a capacity of 2. Encoding has to refuse that rather than drop a mesh
    // or raise the capacity.
    const MeshList list{std::vector<SerializedMesh>(3), 2, 0};
    EXPECT_THROW(Encode(list), std::invalid_argument);
}

// The one-triangle fixture with `from` replaced by `to` (same length) at its first occurrence.
Bytes PatchedFixture(std::string_view from, std::string_view to) {
    Bytes bytes = ReadFixture("one_tri.bin");
    const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    // Equal lengths keep length prefixes and everything after the patch in place, so the stream
    // still parses. Throwing when nothing matches keeps a changed fixture from being tested
    // unpatched; for the shape cases this happens while the suite is set up, before its tests run.
    if (at == bytes.end() || from.size() != to.size()) {
        throw std::logic_error("no such bytes in the fixture");
    }
    std::copy(to.begin(), to.end(), at);
    return bytes;
}

struct ShapeCase {
    const char* name;
    Bytes bytes;
    const char* problem;
};

// Without this overload GoogleTest would print the raw bytes of the struct. It is found by
// argument-dependent lookup, so it has to stay in the namespace of ShapeCase.
void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<ShapeCase> ShapeCases() {
    using namespace std::string_literals;
    // The list's _items reference, then _size and _version.
    const std::string sizeOne = "\x09\x03\0\0\0\x01\0\0\0"s;
    // The patches leave a stream that can still be read, so the refusal comes from checking the
    // graph. A size of 2 passes the check against capacity 4 and then meets the null in slot 1;
    // 0x0b to 0x08 turns a float into an integer of the same four bytes. The s suffix matters, as
    // a plain literal would end at its first zero byte.
    return {
        {"root_is_a_string", StreamBuilder().Header().String(1, "meshes").End().bytes(),
         "root object is not a list"},
        {"root_is_another_list", PatchedFixture("List`1", "List`2"), "root object is not a list"},
        {"size_beyond_capacity", PatchedFixture(sizeOne, "\x09\x03\0\0\0\x05\0\0\0"s),
         "holds 5 meshes in room for 4"},
        {"negative_size", PatchedFixture(sizeOne, "\x09\x03\0\0\0\xff\xff\xff\xff"s),
         "holds -1 meshes"},
        {"null_mesh_within_size", PatchedFixture(sizeOne, "\x09\x03\0\0\0\x02\0\0\0"s),
         "mesh 1 is not a RockTools.RockBinary+sMesh record"},
        {"mesh_of_another_class", PatchedFixture("sMesh\x04", "sMash\x04"),
         "mesh 0 is a RockTools.RockBinary+sMash"},
        {"vector_without_x", PatchedFixture("\x01x\x01y", "\x01w\x01y"),
         "mesh 0.vertices[0] has no member 'x'"},
        {"vector_of_integers", PatchedFixture("\x0b\x0b\x0b\x02", "\x08\x0b\x0b\x02"),
         "mesh 0.vertices[0].x is not a single-precision float"},
        {"unsigned_triangles", PatchedFixture("\x03\0\0\0\x08\0\0\0\0"s, "\x03\0\0\0\x0f\0\0\0\0"s),
         "mesh 0.triangles[0] is not a 32-bit integer"},
    };
}

class MeshListShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshListShapeTest, IsRefusedWithTheReason) {
    // EXPECT_THROW would check only the type. Catching the error by hand lets the test look for
    // the reason in its message, wherever it stands in the text.
    try {
        DecodeMeshList(GetParam().bytes);
        FAIL() << "the graph was taken for a mesh list";
    } catch (const MeshLibraryError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().problem), std::string::npos)
            << error.what();
    }
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Graphs, MeshListShapeTest, ::testing::ValuesIn(ShapeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every array of every mesh, as the view copies it out of `graph`.
std::vector<std::vector<std::byte>> CopiedArrays(const ObjectGraph& graph) {
    const MeshListView view(graph);
    std::vector<std::vector<std::byte>> arrays;
    for (std::size_t mesh = 0; mesh < view.size(); ++mesh) {
        for (const MeshArray array :
             {MeshArray::Vertices, MeshArray::Triangles, MeshArray::Colors, MeshArray::Normals}) {
            // This reference holds only until the next emplace_back may move the vectors, so it is
            // not kept beyond one pass. The room is sized exactly, because Copy is given the whole
            // of it to fill.
            std::vector<std::byte>& bytes =
                arrays.emplace_back(view.Count(mesh, array) * ElementBytes(array));
            view.Copy(mesh, array, bytes);
        }
    }
    return arrays;
}

TEST(MeshListViewTest, CopiesFromRunsWhatRecordByRecordReadingGives) {
    std::mt19937 random(7);
    std::vector<Bytes> files = {ReadFixture("one_tri.bin"), ReadFixture("three_meshes.bin")};
    for (int round = 0; round < 5; ++round) {
        // At least one mesh, so that the comparison below never passes by matching two empty
        // results.
        std::vector<SerializedMesh> meshes(1 + random() % 5);
        for (SerializedMesh& mesh : meshes) {
            mesh = RandomMesh(random);
        }
        files.push_back(Encode(meshes));
    }
    for (const Bytes& bytes : files) {
        // The result owns its bytes, so the temporary graph may go at the end of the statement.
        const auto fast = CopiedArrays(Decode(bytes));
        EXPECT_EQ(fast, CopiedArrays(Decode(bytes, {.recordRuns = false})));
        EXPECT_FALSE(fast.empty());
    }
}

TEST(MeshListViewTest, ReadsMembersByNameWhereverTheyAreStored) {
    // The vector records name their members z, y, x: each float lands where its name says.
    const Bytes bytes = PatchedFixture("\x01x\x01y\x01z", "\x01z\x01y\x01x");
    const std::vector<SerializedMesh> meshes = DecodeMeshLibrary(bytes);
    ASSERT_EQ(meshes.size(), 1u);
    // The stored floats are 1, 0, 0. With the names read as z, y, x the 1 lands in z. The next
    // vertex has its 1 in the middle, under y in both orders, and colors have other member names,
    // so both stay as they were.
    EXPECT_EQ(meshes[0].vertices[1], (Float3{0, 0, 1}));
    EXPECT_EQ(meshes[0].vertices[2], (Float3{0, 1, 0}));
    EXPECT_EQ(meshes[0].normals[2], (Float3{1, 0, 0}));
    EXPECT_EQ(meshes[0].colors[1], (Color4{0, 1, 0, 0.5f}));
    EXPECT_EQ(CopiedArrays(Decode(bytes)), CopiedArrays(Decode(bytes, {.recordRuns = false})));
}

TEST(MeshListViewTest, RefusesToCopyIntoRoomOfAnotherSize) {
    const ObjectGraph graph = Decode(ReadFixture("one_tri.bin"));
    const MeshListView view(graph);
    ASSERT_EQ(view.Count(0, MeshArray::Colors), 3u);
    // The count of 3 matches, but the element type does not: three Float3 hold 9 floats where
    // three Color4 need 12.
    std::vector<Float3> tooSmall(3);
    EXPECT_THROW(CopyMeshArray(view, 0, MeshArray::Colors, tooSmall), std::invalid_argument);
    // Starts with one element and must come out with three, so the size before the call does not
    // matter when the element type is right.
    std::vector<Color4> colors(1);
    CopyMeshArray(view, 0, MeshArray::Colors, colors);
    EXPECT_EQ(colors, (std::vector<Color4>{{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 0.25f}}));
}

TEST(MeshListTest, BrokenStreamsFailAsStreamErrors) {
    const Bytes bytes = ReadFixture("truncated_one_tri.bin");
    // A stream cut short is an error of the stream reader, kept apart from the MeshLibraryError
    // that a readable graph of the wrong shape gives.
    EXPECT_THROW(DecodeMeshLibrary(bytes), DecodeError);
}

}  // namespace
}  // namespace engine::nrbf::testing
