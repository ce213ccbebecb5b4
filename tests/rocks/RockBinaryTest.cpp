/*
 * Tests reading the rock library from the content, drawing a random mesh from it and converting
 * between engine meshes and stored records. Each test of GetRandomMesh makes a RockLibraryContent
 * before the first request, and most write records or raw bytes into it; what went wrong is read
 * back from a LogCapture. RockBinary keeps state between requests, such as having answered a first
 * one, and a new content library resets it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "RockLibraryContent.h"
#include "engine/base/Log.h"
#include "rocks/RockBinary.h"
#include "rocks/RockShapes.h"

namespace RockTools {
namespace {

using engine::Mesh;
using engine::nrbf::SerializedMesh;
using Testing::RockLibraryContent;

// Counts only lines equal to the general load failure message. The error naming the cause has
// other text and is not counted.
std::size_t LoadFailures(const engine::LogCapture& log) {
    std::size_t count = 0;
    for (const auto& line : log.Lines()) {
        count +=
            line.level == engine::LogLevel::Error && line.text == RockBinary::kLoadFailedMessage
                ? 1
                : 0;
    }
    return count;
}

// One triangle in separated form with the given colours (empty or three).
SerializedMesh Triangle(float lift, std::vector<engine::nrbf::Color4> colors = {}) {
    // All three corners share the height lift, so a test can tell by the y of vertex 0 which mesh
    // it was handed.
    SerializedMesh mesh;
    mesh.vertices = {{0, lift, 0}, {0, lift, 1}, {1, lift, 0}};
    mesh.triangles = {0, 1, 2};
    mesh.colors = std::move(colors);
    mesh.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    return mesh;
}

std::vector<std::uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(DELVE_TEST_FIXTURES) + "/nrbf/" + name, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RockBinary, MissingResourceLogsTwiceOnTheFirstRequestThenOncePerRequest) {
    RockLibraryContent content;
    engine::LogCapture log;
    EXPECT_EQ(RockBinary::GetRandomMesh(), nullptr);
    // The first request reports the failure twice and a later one once, so the counts depend on
    // the fresh content object above and on clearing the log in between.
    EXPECT_EQ(LoadFailures(log), 2u);
    EXPECT_TRUE(log.ContainsError("Resources/RockBinary.bytes is missing"));
    log.Clear();
    EXPECT_EQ(RockBinary::GetRandomMesh(), nullptr);
    EXPECT_EQ(LoadFailures(log), 1u);

    // A library written afterwards is found by the next request.
    content.WriteLibrary(std::vector<SerializedMesh>{Triangle(2.0f)});
    log.Clear();
    const std::shared_ptr<Mesh> mesh = RockBinary::GetRandomMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertices()[0].y, 2.0f);
    EXPECT_EQ(log.ErrorCount(), 0u);
}

// The cause is a fragment that must occur in a logged error, not the whole message.
struct BrokenLibrary {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* cause;
};

std::vector<std::uint8_t> EncodedWith(SerializedMesh mesh) {
    return engine::nrbf::Encode(std::vector<SerializedMesh>{std::move(mesh)});
}

std::vector<BrokenLibrary> BrokenLibraries() {
    SerializedMesh pastTheEnd = Triangle(0.0f);
    pastTheEnd.triangles = {0, 1, 3};
    SerializedMesh negative = Triangle(0.0f);
    negative.triangles = {0, -1, 2};
    // Colours may be absent, but when present there must be one per vertex; two colours, or the
    // single normal below, for three vertices break the rule.
    SerializedMesh twoColors = Triangle(0.0f, {{1, 0, 0, 1}, {0, 1, 0, 1}});
    SerializedMesh oneNormal = Triangle(0.0f);
    oneNormal.normals.resize(1);
    // A well-formed stream whose root is a string, not a list of meshes.
    const std::vector<std::uint8_t> stringRoot = {0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff,
                                                  1, 0, 0, 0, 0, 0,    0,    0,    6,
                                                  1, 0, 0, 0, 2, 'h',  'i',  11};
    return {
        {"empty file", {}, "offset 0"},
        {"not a stream", {'r', 'o', 'c', 'k', 's', '\n'}, "offset 0"},
        {"cut short", ReadFixture("truncated_one_tri.bin"), "offset"},
        {"root is no list", stringRoot, "not a list"},
        {"triangle past the vertices", EncodedWith(pastTheEnd), "mesh 0"},
        {"negative triangle index", EncodedWith(negative), "mesh 0"},
        {"colours of another count", EncodedWith(twoColors), "mesh 0"},
        {"normals of another count", EncodedWith(oneNormal), "mesh 0"},
    };
}

TEST(RockBinary, BrokenLibraryIsReportedAndGivesNoMesh) {
    for (const BrokenLibrary& broken : BrokenLibraries()) {
        SCOPED_TRACE(broken.name);
        // A fresh library for each case makes the request below a first one, which is why two
        // failure messages are expected every time.
        RockLibraryContent content;
        content.WriteLibrary(broken.bytes);
        engine::LogCapture log;
        EXPECT_EQ(RockBinary::GetRandomMesh(), nullptr);
        EXPECT_EQ(LoadFailures(log), 2u);
        EXPECT_TRUE(log.ContainsError(broken.cause)) << log.Joined();
        // DecodeMeshes throws for the same bytes; GetRandomMesh gives its caller null and a log
        // entry instead.
        EXPECT_THROW(RockBinary::DecodeMeshes(broken.bytes), std::exception);
    }
}

TEST(RockBinary, EmptyLibraryIsReportedAndReadAgainOnTheNextRequest) {
    RockLibraryContent content;
    content.WriteLibrary(std::vector<SerializedMesh>{});
    engine::LogCapture log;
    EXPECT_EQ(RockBinary::GetRandomMesh(), nullptr);
    EXPECT_TRUE(log.ContainsError("holds no meshes"));
    // An empty list can be decoded, so it is reported in its own words and not as a load failure.
    EXPECT_EQ(LoadFailures(log), 0u);

    content.WriteLibrary(std::vector<SerializedMesh>{Triangle(3.0f)});
    const std::shared_ptr<Mesh> mesh = RockBinary::GetRandomMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertices()[0].y, 3.0f);
}

TEST(RockBinary, OneMeshLibraryHandsOutIndependentCopies) {
    RockLibraryContent content;
    content.WriteLibrary(std::vector<SerializedMesh>{Triangle(1.0f)});
    const std::shared_ptr<Mesh> first = RockBinary::GetRandomMesh();
    ASSERT_NE(first, nullptr);
    const std::vector<engine::Vector3> original(first->vertices().begin(), first->vertices().end());
    // Overwrites the first copy. If it shared its arrays with the stored library, the second mesh
    // would come back with 9 everywhere.
    first->SetVertices(std::vector<engine::Vector3>(3, engine::Vector3(9.0f)));
    const std::shared_ptr<Mesh> second = RockBinary::GetRandomMesh();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first->id(), second->id());
    EXPECT_EQ(std::vector<engine::Vector3>(second->vertices().begin(), second->vertices().end()),
              original);
}

TEST(RockBinary, DrawsEveryMeshWithTheEngineRandom) {
    RockLibraryContent content;
    content.WriteLibrary(
        std::vector<SerializedMesh>{Triangle(0), Triangle(1), Triangle(2), Triangle(3)});
    const auto draw = [] {
        std::vector<float> lifts;
        for (int i = 0; i < 200; ++i) {
            // The height names the mesh drawn, so the list records the order of choices. With even
            // odds, the chance that a given mesh of the four is missing after 200 draws is 0.75 to
            // the power of 200, about 1e-25.
            lifts.push_back(RockBinary::GetRandomMesh()->vertices()[0].y);
        }
        return lifts;
    };
    engine::Random::Instance().InitState(42);
    const std::vector<float> first = draw();
    EXPECT_EQ(std::set<float>(first.begin(), first.end()), (std::set<float>{0, 1, 2, 3}));
    // The same seed must give the same 200 meshes; a draw from another random source would break
    // this.
    engine::Random::Instance().InitState(42);
    EXPECT_EQ(draw(), first);
}

TEST(RockBinary, ReadsOnlyTheListsCountFromAFileOfThePlatformsFormatter) {
    // Four slots, three meshes and a null tail.
    const std::vector<Mesh> meshes = RockBinary::DecodeMeshes(ReadFixture("three_meshes.bin"));
    ASSERT_EQ(meshes.size(), 3u);
    EXPECT_EQ(meshes[0].vertexCount(), 12u);
    EXPECT_EQ(meshes[1].vertexCount(), 36u);
    EXPECT_EQ(meshes[2].vertexCount(), 60u);
    for (const Mesh& mesh : meshes) {
        EXPECT_EQ(mesh.triangles().size(), mesh.vertexCount());
        EXPECT_EQ(mesh.colors().size(), mesh.vertexCount());
        EXPECT_EQ(mesh.normals().size(), mesh.vertexCount());
    }

    // The list reserves room for 16 but holds two meshes; only those two may come back, with no
    // empty ones for the spare room.
    engine::nrbf::MeshList list;
    list.meshes = {Triangle(0), Triangle(1)};
    list.capacity = 16;
    EXPECT_EQ(RockBinary::DecodeMeshes(engine::nrbf::Encode(list)).size(), 2u);
}

TEST(RockBinary, DecodesStraightToWhatConvertingEachRecordGives) {
    std::vector<SerializedMesh> rocks = MakeRockLibraryMeshes(12, 5u);
    rocks.push_back(Triangle(4.0f));  // no colours
    // An empty record must come back as an empty mesh in its place, not be skipped.
    rocks.push_back(SerializedMesh{});
    const std::vector<std::uint8_t> bytes = engine::nrbf::Encode(rocks);
    const std::vector<Mesh> meshes = RockBinary::DecodeMeshes(bytes);
    ASSERT_EQ(meshes.size(), rocks.size());
    for (std::size_t i = 0; i < rocks.size(); ++i) {
        const Mesh expected = RockBinary::ToMesh(rocks[i]);
        EXPECT_TRUE(std::ranges::equal(meshes[i].vertices(), expected.vertices())) << i;
        EXPECT_TRUE(std::ranges::equal(meshes[i].normals(), expected.normals())) << i;
        EXPECT_TRUE(std::ranges::equal(meshes[i].colors(), expected.colors())) << i;
        EXPECT_TRUE(std::ranges::equal(meshes[i].triangles(), expected.triangles())) << i;
        // Conversion loses nothing: turning the engine mesh back must give the original record.
        EXPECT_EQ(RockBinary::ToSMesh(meshes[i]), rocks[i]) << i;
    }

    // A negative index is named as such, as converting the record names it.
    SerializedMesh negative = Triangle(0.0f);
    negative.triangles = {0, -1, 2};
    try {
        // Turned into an unsigned 32-bit index first, -1 would read as 4294967295. The message
        // must name the -1 itself and the mesh it is in.
        RockBinary::DecodeMeshes(EncodedWith(negative));
        FAIL() << "a negative triangle index was taken";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("mesh 0: triangle index -1 is negative"),
                  std::string::npos)
            << error.what();
    }
}

TEST(RockBinary, ConversionsCopyEveryArrayAndRoundTrip) {
    // Each colour has another alpha and each vertex another place, so mixed-up elements or
    // components would show.
    const SerializedMesh record = Triangle(0.5f, {{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 0.25f}});
    const Mesh mesh = RockBinary::ToMesh(record);
    ASSERT_EQ(mesh.vertexCount(), 3u);
    EXPECT_EQ(mesh.vertices()[1], engine::Vector3(0, 0.5f, 1));
    EXPECT_EQ(mesh.colors()[1], (engine::Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(mesh.normals()[2], engine::Vector3(0, 1, 0));
    EXPECT_EQ(std::vector<std::uint32_t>(mesh.triangles().begin(), mesh.triangles().end()),
              (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_TRUE(mesh.uv().empty());
    EXPECT_EQ(RockBinary::ToSMesh(mesh), record);

    // A record without colours gives a mesh without vertex colours.
    const Mesh plain = RockBinary::ToMesh(Triangle(0.0f));
    EXPECT_FALSE(plain.HasColors());
    EXPECT_TRUE(plain.HasNormals());

    // Every rock of the shapes survives the trip to an engine mesh and back.
    for (const SerializedMesh& rock : MakeRockLibraryMeshes(4, 9u)) {
        EXPECT_EQ(RockBinary::ToSMesh(RockBinary::ToMesh(rock)), rock);
    }
    EXPECT_EQ(RockBinary::ToVector3({1, 2, 3}), engine::Vector3(1, 2, 3));
    EXPECT_EQ(RockBinary::ToSColor({0.1f, 0.2f, 0.3f, 0.4f}),
              (RockBinary::sColor{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST(RockBinary, AnotherContentLibraryStartsOver) {
    {
        // The inner scope ends the first content library after a mesh was loaded from it. Two
        // failures below, not one, show that the new library starts with a first request again; a
        // returned mesh would mean the old library was still held.
        RockLibraryContent content;
        content.WriteLibrary(std::vector<SerializedMesh>{Triangle(1.0f)});
        ASSERT_NE(RockBinary::GetRandomMesh(), nullptr);
    }
    RockLibraryContent other;
    engine::LogCapture log;
    EXPECT_EQ(RockBinary::GetRandomMesh(), nullptr);
    EXPECT_EQ(LoadFailures(log), 2u);
}

}  // namespace
}  // namespace RockTools
