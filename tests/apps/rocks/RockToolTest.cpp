// The delve-rocks program as a level designer runs it: OBJ files packed into a library, listed,
// unpacked and packed again to the same bytes; bad input refused with a message and no output;
// pictures of the asked size; and the shipped rock library reproduced byte for byte.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "ToolRun.h"
#include "engine/serialization/nrbf/MeshList.h"
#include "support/TempDirectory.h"

namespace rocktool::testing {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// vector and no error, so the callers check the tool's exit code before they compare.
std::vector<std::uint8_t> ReadAll(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// A coloured tetrahedron (4 triangles) and a plain unit cube of quads (12 triangles).
constexpr const char* kTetrahedron =
    "v 0 0 0 0.5 0.4 0.3\n"
    "v 1 0 0 0.6 0.5 0.4\n"
    "v 0 0 1 0.7 0.6 0.5\n"
    "v 0 1 0 0.8 0.7 0.6\n"
    "f 1 3 2\nf 1 2 4\nf 2 3 4\nf 3 1 4\n";
// None of the vertices has a colour, and each of the six quads splits into two triangles, which
// gives the 12 that pack reports.
constexpr const char* kCube =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
    "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 4 8 7 3\nf 1 5 8 4\nf 2 3 7 6\n";

class RockToolTest : public ::testing::Test {
protected:
    fs::path Write(const char* name, const char* text) { return folder_.Write(name, text); }
    fs::path Path(const char* name) const { return folder_.path() / name; }

    // Each test gets a fresh folder, so output names such as out.bytes cannot collide between
    // tests.
    engine::testing::TempDirectory folder_;
};

// Follows one library through the whole chain. Comparing the repacked bytes with the first library
// shows that nothing is lost on the way through OBJ text: positions, normals, colours and the
// order of the meshes all have to survive.
TEST_F(RockToolTest, PackInfoUnpackAndPackAgainGiveTheSameLibrary) {
    const fs::path tetrahedron = Write("tetrahedron.obj", kTetrahedron);
    const fs::path cube = Write("cube.obj", kCube);
    const fs::path library = Path("rocks.bytes");

    const ToolRun pack = RunTool({"pack", tetrahedron, cube, "-o", library});
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    EXPECT_NE(pack.output.find("[2/2] " + cube.string() + ": 12 triangles, no vertex colours"),
              std::string::npos)
        << pack.output;
    EXPECT_NE(pack.output.find("wrote " + library.string() + ": 2 meshes, 16 triangles"),
              std::string::npos)
        << pack.output;

    const ToolRun info = RunTool({"info", library});
    ASSERT_EQ(info.exitCode, 0) << info.output;
    EXPECT_NE(info.output.find("2 meshes"), std::string::npos) << info.output;
    // Four separated triangles have 4 * 3 = 12 vertices. The file's x runs from 0 to 1 and is
    // mirrored on reading, so the bounds run from -1 to 0 in x and stay 0 to 1 in y and z.
    EXPECT_NE(info.output.find(
                  "mesh   0:     12 vertices,      4 triangles, bounds (-1.000, 0.000, 0.000) to "
                  "(0.000, 1.000, 1.000)"),
              std::string::npos)
        << info.output;
    EXPECT_NE(info.output.find("mesh   1:     36 vertices,     12 triangles"), std::string::npos)
        << info.output;
    // The sums of both meshes: 12 + 36 vertices and 4 + 12 triangles.
    EXPECT_NE(info.output.find("overall:       48 vertices,     16 triangles"), std::string::npos)
        << info.output;
    // The cube came in without colours, and info warns when a mesh has 0 colours, so this also
    // shows that pack gives such a mesh a full set.
    EXPECT_EQ(info.output.find("warning"), std::string::npos) << info.output;

    const ToolRun unpack = RunTool({"unpack", library, "-o", Path("unpacked")});
    ASSERT_EQ(unpack.exitCode, 0) << unpack.output;
    // The names are made from the library's name without its extension and a three-digit index
    // that starts at 0.
    const fs::path first = Path("unpacked") / "rocks-000.obj";
    const fs::path second = Path("unpacked") / "rocks-001.obj";
    ASSERT_TRUE(fs::exists(first) && fs::exists(second)) << unpack.output;

    const ToolRun repack = RunTool({"pack", first, second, "-o", Path("again.bytes")});
    ASSERT_EQ(repack.exitCode, 0) << repack.output;
    // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print the contents of
    // both byte vectors.
    EXPECT_TRUE(ReadAll(Path("again.bytes")) == ReadAll(library));
}

// The library is encoded directly, because meshes packed from OBJ text come out separated and with
// normals and would not raise these warnings.
TEST_F(RockToolTest, InfoWarnsOfMeshesTheGeneratorCannotUse) {
    engine::nrbf::SerializedMesh shared;  // one vertex used twice, no colours or normals
    shared.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Six indices share three vertices, the second triangle being the first one turned over, so
    // the mesh is not in separated form.
    shared.triangles = {0, 1, 2, 0, 2, 1};
    const std::vector<std::uint8_t> bytes = engine::nrbf::Encode(std::span(&shared, 1));
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the tool opens it.
    std::ofstream(Path("shared.bytes"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));

    const ToolRun info = RunTool({"info", Path("shared.bytes")});
    // Warnings do not count as a failure: info still exits with 0.
    EXPECT_EQ(info.exitCode, 0) << info.output;
    for (const char* warning :
         {"warning: 0 colours for 3 vertices", "warning: 0 normals for 3 vertices",
          "warning: not in separated form"}) {
        EXPECT_NE(info.output.find(warning), std::string::npos) << warning << "\n" << info.output;
    }
}

struct BadInput {
    const char* name;
    std::vector<std::string> arguments;  // "@" starts a file name in the test's folder
    const char* message;
    const char* output;  // a file that must not appear, or empty
};

void PrintTo(const BadInput& bad, std::ostream* out) {
    *out << bad.name;
}

// Built from the fixture and WithParamInterface, because TestWithParam would bring in a second
// ::testing::Test base.
class RockToolBadInputTest : public RockToolTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(RockToolBadInputTest, FailsWithAMessageAndWritesNothing) {
    // The fault is on the third line, which is the position that the pack and preview cases expect
    // in the message. All four input files are written for each case, whether or not it uses them.
    Write("bad.obj", "v 0 0 0\nv 1 0 0\nv 0 x 0\nf 1 2 3\n");
    Write("empty.obj", "# no faces here\nv 0 0 0\n");
    Write("notes.txt", "not a library");
    Write("good.obj", kTetrahedron);
    std::vector<std::string> arguments;
    for (const std::string& argument : GetParam().arguments) {
        // "@out.bytes" becomes the full path of out.bytes in the test's folder, while words such
        // as "-o" or "0" pass through unchanged. The table is built before any folder exists, so
        // it cannot hold the real paths.
        arguments.push_back(argument.starts_with("@") ? Path(argument.c_str() + 1).string()
                                                      : argument);
    }
    const ToolRun run = RunTool(arguments);
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
    // An empty name means that the case has no output to look for.
    if (*GetParam().output != '\0') {
        EXPECT_FALSE(fs::exists(Path(GetParam().output)));
    }
}

// PackBadLine puts the good file first, so the failure comes after one input has already been
// accepted, and still no library may appear. For UnpackNotALibrary the output is a folder, which
// must not be created either. The two cases with a bad number expect only the option's name in the
// message.
INSTANTIATE_TEST_SUITE_P(
    Commands, RockToolBadInputTest,
    ::testing::Values(
        BadInput{"NoCommand", {}, "A subcommand is required", ""},
        BadInput{
            "InfoMissingFile", {"info", "@missing.bytes"}, "delve-rocks info: cannot read", ""},
        BadInput{
            "InfoNotALibrary", {"info", "@notes.txt"}, "notes.txt is not a rock library file", ""},
        BadInput{"PackBadLine",
                 {"pack", "@good.obj", "@bad.obj", "-o", "@out.bytes"},
                 "bad.obj:3: 'x' is not a number",
                 "out.bytes"},
        BadInput{"PackNoFaces",
                 {"pack", "@empty.obj", "-o", "@out.bytes"},
                 "empty.obj has no faces",
                 "out.bytes"},
        BadInput{"PackMissingFile",
                 {"pack", "@nothing.obj", "-o", "@out.bytes"},
                 "cannot read",
                 "out.bytes"},
        BadInput{"PackNoOutput", {"pack", "@good.obj"}, "--output is required", ""},
        BadInput{"UnpackNotALibrary",
                 {"unpack", "@notes.txt", "-o", "@out"},
                 "is not a rock library file",
                 "out"},
        BadInput{"LibraryNoRocks",
                 {"library", "-o", "@out.bytes", "--count", "0"},
                 "--count",
                 "out.bytes"},
        BadInput{
            "PreviewBadLine", {"preview", "@bad.obj", "-o", "@out.png"}, "bad.obj:3:", "out.png"},
        BadInput{"PreviewTooSmall",
                 {"preview", "@good.obj", "-o", "@out.png", "--width", "2"},
                 "--width",
                 "out.png"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST_F(RockToolTest, PreviewDrawsTheRockOverThePlainBackgroundAtTheAskedSize) {
    const fs::path obj = Write("cube.obj", kCube);
    const ToolRun run =
        RunTool({"preview", obj, "-o", Path("rock.png"), "--width", "160", "--height", "120"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for three channels per pixel whatever the file holds, which the
    // arithmetic below relies on; the file's own count goes to channels. The deleter releases the
    // pixels with the library's own function.
    const std::unique_ptr<unsigned char, void (*)(void*)> pixels(
        stbi_load(Path("rock.png").c_str(), &width, &height, &channels, 3), stbi_image_free);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 120);
    // Packs one pixel into a single integer so that colours can be compared and put in a set. Rows
    // follow each other without padding: at width 160, pixel (2, 1) starts at byte (160 + 2) * 3 =
    // 486.
    const auto at = [&](int x, int y) {
        const unsigned char* p = pixels.get() + (y * width + x) * 3;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    std::set<int> colours;
    std::size_t background = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            colours.insert(at(x, y));
            // The top left corner serves as the background colour, which holds only as long as the
            // rock does not reach it.
            background += at(x, y) == at(0, 0) ? 1 : 0;
        }
    }
    EXPECT_GE(colours.size(), 3u) << "background and at least two faces lit differently";
    EXPECT_NE(at(width / 2, height / 2), at(0, 0)) << "the rock is in the middle";
    EXPECT_EQ(at(width - 1, height - 1), at(0, 0)) << "the corners are background";
    // Framed: the rock fills a good part of the picture but leaves room around it.
    EXPECT_GT(background, static_cast<std::size_t>(width * height) / 4);
    // Of the 160 * 120 = 19200 pixels, more than 4800 and fewer than 17280 must be background, so
    // the rock covers between 1920 and 14400.
    EXPECT_LT(background, static_cast<std::size_t>(width * height) * 9 / 10);
}

// Ties the shipped file to the code that makes it: a change that alters the generated bytes fails
// here until the library is written again. It also requires the command to give the same result on
// each run.
TEST(RockLibraryContentTest, TheShippedLibraryIsAFreshRunOfTheLibraryCommand) {
    const fs::path committed = fs::path(DELVE_CONTENT_DIR) / "Resources" / "RockBinary.bytes";
    // The fresh file goes to the build directory and is not removed, so it is still there to
    // compare after a failure.
    const fs::path fresh = fs::path(DELVE_ROCKS_BUILD_DIR) / "RockBinary.bytes";
    const ToolRun run = RunTool({"library", "-o", fresh});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(ReadAll(fresh) == ReadAll(committed))
        << committed << " differs from a fresh run of `delve-rocks library`";

    const std::vector<engine::nrbf::SerializedMesh> meshes =
        engine::nrbf::DecodeMeshLibrary(ReadAll(committed));
    // The checks from here on read the shipped file, not the fresh one, and so still describe it
    // when the two differ.
    EXPECT_GE(meshes.size(), 24u);
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const engine::nrbf::SerializedMesh& mesh = meshes[i];
        // The triangles array holds indices, three to a triangle, so 3 * 12 means at least 12
        // triangles. In separated form each index has its own vertex, which makes the two sizes
        // equal.
        EXPECT_GE(mesh.triangles.size(), 3u * 12) << "mesh " << i;
        EXPECT_EQ(mesh.vertices.size(), mesh.triangles.size()) << "separated, mesh " << i;
        EXPECT_EQ(mesh.colors.size(), mesh.vertices.size()) << "mesh " << i;
        EXPECT_EQ(mesh.normals.size(), mesh.vertices.size()) << "mesh " << i;
    }
}

}  // namespace
}  // namespace rocktool::testing
