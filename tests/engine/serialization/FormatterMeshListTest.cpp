// The one-pass reading of mesh lists in the formatter's own layout, always held against the
// general path (the decoded graph read through the view): it must take what the formatter and our
// encoder write, give the same meshes, and for any other stream either give what the general
// path gives or leave the stream to it, never read a stream the general path refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "NrbfTestFiles.h"
#include "RandomMeshes.h"
#include "engine/serialization/nrbf/DecodeError.h"
#include "engine/serialization/nrbf/Decoder.h"
#include "engine/serialization/nrbf/MeshListDecode.h"

namespace engine::nrbf::testing {
namespace {

// The general path's reading, or nothing where it refuses the stream.
std::optional<MeshList> ThroughGraph(std::span<const std::uint8_t> bytes) {
    try {
        const ObjectGraph graph = Decode(bytes);
        return CopyMeshList<SerializedMesh>(MeshListView(graph));
    } catch (const DecodeError&) {
        return std::nullopt;
    } catch (const MeshLibraryError&) {
        return std::nullopt;
    }
}

void ExpectSameList(const MeshList& got, const MeshList& want) {
    EXPECT_EQ(got.capacity, want.capacity);
    EXPECT_EQ(got.version, want.version);
    ExpectSameMeshes(got.meshes, want.meshes);
}

// Both readings of `bytes`: the one-pass one must take it and agree with the general one.
void ExpectReadInOnePass(std::span<const std::uint8_t> bytes) {
    const std::optional<MeshList> fast = ReadFormatterMeshes<SerializedMesh>(bytes);
    const std::optional<MeshList> general = ThroughGraph(bytes);
    ASSERT_TRUE(general.has_value());
    ASSERT_TRUE(fast.has_value());
    ExpectSameList(*fast, *general);
}

std::vector<SerializedMesh> RandomMeshes(std::mt19937& random, std::size_t count) {
    std::vector<SerializedMesh> meshes(count);
    for (SerializedMesh& mesh : meshes) {
        mesh = RandomMesh(random);
    }
    return meshes;
}

struct ListCase {
    const char* name;
    std::size_t meshes;
    std::int32_t capacity;  // -1: as grown by adding one mesh at a time
};

void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.name;
}

class FormatterLayoutTest : public ::testing::TestWithParam<ListCase> {};

// Every way our encoder ends the item array: no room left, one null, a short and a long run of
// nulls; and lists without meshes.
TEST_P(FormatterLayoutTest, WhatTheEncoderWritesIsReadInOnePass) {
    std::mt19937 random(7u + static_cast<unsigned>(GetParam().meshes));
    for (int round = 0; round < 5; ++round) {
        const std::vector<SerializedMesh> meshes = RandomMeshes(random, GetParam().meshes);
        const Bytes bytes = GetParam().capacity < 0
                                ? Encode(meshes)
                                : Encode(MeshList{meshes, GetParam().capacity, 17});
        ExpectReadInOnePass(bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, FormatterLayoutTest,
                         ::testing::Values(ListCase{"empty", 0, 0}, ListCase{"empty_grown", 0, -1},
                                           ListCase{"full", 3, 3}, ListCase{"one_null", 3, 4},
                                           ListCase{"short_null_run", 5, 200},
                                           ListCase{"long_null_run", 5, 300},
                                           ListCase{"grown", 9, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormatterMeshListTest, TheFormattersOwnFilesAreReadInOnePass) {
    ExpectReadInOnePass(ReadFixture("one_tri.bin"));
    ExpectReadInOnePass(ReadFixture("three_meshes.bin"));
    MeshArrayStore<SerializedMesh> store;
    EXPECT_FALSE(ReadFormatterMeshList(ReadFixture("truncated_one_tri.bin"), store));
}

// Two meshes whose item ids and array ids are those the encoder hands out: the list 1, the
// library 2, the items 3, the meshes 4 and 5, then four arrays for each mesh in member order.
Bytes TwoSmallMeshes() {
    SerializedMesh first;
    first.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    first.triangles = {0, 1, 2};
    first.colors = {{0.5f, 0.25f, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}};
    first.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    SerializedMesh second;
    second.vertices = {{2, 2, 2}, {3, 2, 2}, {2, 2, 3}};
    second.triangles = {2, 1, 0};
    return Encode(std::vector<SerializedMesh>{first, second});
}

// `bytes` with the first occurrence of the reference to `from` pointing at `to` instead.
Bytes WithReferenceMoved(Bytes bytes, std::int32_t from, std::int32_t to) {
    const Bytes reference = StreamBuilder().Reference(from).bytes();
    const auto at = std::search(bytes.begin(), bytes.end(), reference.begin(), reference.end());
    if (at == bytes.end()) {
        throw std::logic_error("no such reference");
    }
    const Bytes moved = StreamBuilder().Reference(to).bytes();
    std::copy(moved.begin(), moved.end(), at);
    return bytes;
}

TEST(FormatterMeshListTest, AnArrayTwoMeshesShareGoesToBoth) {
    // The second mesh's vertices (array 10) become the first mesh's (array 6).
    const Bytes bytes = WithReferenceMoved(TwoSmallMeshes(), 10, 6);
    ExpectReadInOnePass(bytes);
    const MeshList list = DecodeMeshList(bytes);
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_TRUE(SameBits(list.meshes[1].vertices, list.meshes[0].vertices));
    EXPECT_EQ(list.meshes[1].vertices.size(), 3u);
}

TEST(FormatterMeshListTest, OtherLayoutsAreLeftToTheGeneralPath) {
    struct OtherCase {
        const char* name;
        Bytes bytes;
    };
    Bytes withLibrary = TwoSmallMeshes();
    withLibrary.pop_back();  // the message end
    withLibrary = StreamBuilder().Raw(withLibrary).Library(99, "Other").End().bytes();
    const OtherCase cases[] = {
        // A second library before the end: well-formed, but not how the formatter writes it.
        {"library_at_the_end", withLibrary},
        // The first mesh's triangles (array 7) are its normals array: the general path reads
        // vectors where indices belong and refuses the list.
        {"vectors_as_triangles", WithReferenceMoved(TwoSmallMeshes(), 7, 9)},
        // A mesh array that is the other mesh: refused by the general path too.
        {"mesh_as_an_array", WithReferenceMoved(TwoSmallMeshes(), 6, 5)},
    };
    for (const OtherCase& other : cases) {
        SCOPED_TRACE(other.name);
        MeshArrayStore<SerializedMesh> store;
        EXPECT_FALSE(ReadFormatterMeshList(other.bytes, store));
    }
    ExpectSameList(DecodeMeshList(withLibrary), DecodeMeshList(TwoSmallMeshes()));
    EXPECT_THROW(DecodeMeshList(cases[1].bytes), MeshLibraryError);
}

// Every byte of a small list changed in several ways, and every cut-short copy: where the general
// path refuses the stream the one-pass reading must leave it; where it reads it, the one-pass
// reading gives the same or leaves it.
TEST(FormatterMeshListTest, ChangedAndCutShortStreamsReadAsTheGraphSaysOrAreLeftToIt) {
    const Bytes original = TwoSmallMeshes();
    std::vector<Bytes> variants;
    for (std::size_t at = 0; at < original.size(); ++at) {
        for (const auto change : {0x01, 0x80, 0xff}) {
            Bytes changed = original;
            changed[at] = static_cast<std::uint8_t>(changed[at] ^ change);
            variants.push_back(std::move(changed));
        }
        variants.emplace_back(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(at));
    }
    std::size_t readInOnePass = 0;
    std::size_t leftToTheGraph = 0;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const std::optional<MeshList> fast = ReadFormatterMeshes<SerializedMesh>(variants[i]);
        const std::optional<MeshList> general = ThroughGraph(variants[i]);
        if (!fast) {
            ++leftToTheGraph;
            continue;
        }
        ++readInOnePass;
        ASSERT_TRUE(general.has_value()) << "variant " << i << " is refused by the general path";
        ExpectSameList(*fast, *general);
    }
    // Changed floats and indices still read in one pass; broken records are left.
    EXPECT_GT(readInOnePass, original.size());
    EXPECT_GT(leftToTheGraph, original.size());
}

}  // namespace
}  // namespace engine::nrbf::testing
