// The rock tool's OBJ text: what a modelling program's file turns into (mirrored into the
// engine's handedness, faces split and separated, colours and normals carried), exact round trips
// of what the tool writes, and the line number and reason for every line it cannot read.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ObjFile.h"
#include "support/TempDirectory.h"

namespace rocktool {
namespace {

using engine::Color;
using engine::Mesh;
using engine::Vector3;

// The name given here is what the bad-line tests expect at the front of each error message.
Mesh Read(const std::string& text) {
    std::istringstream stream(text);
    return ReadObj(stream, "test.obj");
}

std::string Write(const Mesh& mesh) {
    std::ostringstream stream;
    WriteObj(stream, mesh);
    return stream.str();
}

// One triangle with awkward numbers: tiny, negative zero, many digits, a colour with alpha.
Mesh AwkwardTriangle() {
    Mesh mesh;
    // Reading mirrors x and reverses the corner order, so these values and their order survive
    // only if writing undoes both. The digits also need enough precision in the text to give back
    // the same float.
    const Vector3 positions[] = {
        {0.1f, -0.0f, 1e-7f}, {123456.789f, 2.5f, -3.0f}, {-0.333333343f, 7.0f, 0.0f}};
    const Color colors[] = {{0.2f, 0.4f, 0.6f, 1.0f}, {1, 0, 0, 0.25f}, {0.1f, 0.9f, 0.3f, 1}};
    const Vector3 normals[] = {{0, 1, 0}, {0.6f, 0.8f, 0}, {0, 0, -1}};
    const std::uint32_t triangles[] = {0, 1, 2};
    mesh.SetVertices(positions);
    mesh.SetColors(colors);
    mesh.SetNormals(normals);
    mesh.SetTriangles(triangles);
    return mesh;
}

// ASSERT_EQ returns from this helper alone, before the loop can index past the shorter mesh. Both
// meshes must have a normal and a colour for each vertex, because the loop indexes those arrays by
// vertex number.
void ExpectSameMesh(const Mesh& actual, const Mesh& expected) {
    ASSERT_EQ(actual.vertexCount(), expected.vertexCount());
    for (std::size_t i = 0; i < expected.vertexCount(); ++i) {
        EXPECT_EQ(actual.vertices()[i], expected.vertices()[i]) << "vertex " << i;
        EXPECT_EQ(actual.normals()[i], expected.normals()[i]) << "normal " << i;
        EXPECT_EQ(actual.colors()[i], expected.colors()[i]) << "colour " << i;
    }
    // The form of std::equal with four iterators also compares the lengths, so a missing or extra
    // triangle is noticed.
    EXPECT_TRUE(std::equal(actual.triangles().begin(), actual.triangles().end(),
                           expected.triangles().begin(), expected.triangles().end()));
}

TEST(ObjFileTest, WhatItWritesReadsBackExactly) {
    const Mesh original = AwkwardTriangle();
    const std::string text = Write(original);
    ExpectSameMesh(Read(text), original);
    // Alpha is written only where it is not 1.
    EXPECT_NE(text.find(" 0.25\n"), std::string::npos) << text;
    // The first vertex has the colour 0.2 0.4 0.6 with alpha 1, so its line must end at 0.6. The
    // second has alpha 0.25, which the check above finds at the end of a line.
    EXPECT_EQ(text.find("0.6 1\n"), std::string::npos) << text;
}

TEST(ObjFileTest, AFileRoundTripKeepsTheMeshAndItsName) {
    engine::testing::TempDirectory folder;
    Mesh original = AwkwardTriangle();
    original.SetName("Baked-Rock");
    WriteObjFile(folder.path() / "rock.obj", original);
    const Mesh read = ReadObjFile(folder.path() / "rock.obj");
    ExpectSameMesh(read, original);
    // Checks the start of the text: a comment with the counts, then the name in an 'o' statement.
    EXPECT_EQ(Write(original).rfind("# delve-rocks: 3 vertices, 1 triangles\no Baked-Rock\n", 0),
              0u);
}

TEST(ObjFileTest, AQuadFacingTheViewerInObjFacesTheSameWayInTheEngine) {
    // Counter-clockwise seen from +Z in OBJ's right-handed space: its front faces +Z.
    const Mesh mesh = Read(
        "v 0 0 0\n"
        "v 1 0 0\n"
        "v 1 1 0\n"
        "v 0 1 0\n"
        "f 1 2 3 4\n");
    // Four corners become a fan of two triangles, 1 2 3 and 1 3 4. Each triangle gets its own
    // three vertices, so there are 6 and not 4.
    ASSERT_EQ(mesh.triangleCount(), 2u);
    ASSERT_EQ(mesh.vertexCount(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(mesh.triangles()[i], i) << "separated form";
        // The text has no 'vn' lines, so this is the computed face normal. Mirroring x alone would
        // turn the winding round, which is why the corner order is swapped as well.
        EXPECT_EQ(mesh.normals()[i], Vector3(0, 0, 1)) << "corner " << i;
        EXPECT_LE(mesh.vertices()[i].x, 0.0f) << "x is mirrored";
    }
    EXPECT_FALSE(mesh.HasColors());
    // The first triangle of the fan, with its corners in the engine's (clockwise) order.
    EXPECT_EQ(mesh.vertices()[0], Vector3(0, 0, 0));
    // Corners 1 2 3 are stored as 1 3 2. The second vertex is therefore OBJ corner 3, (1, 1, 0),
    // with x negated to give (-1, 1, 0), and the third is corner 2, (1, 0, 0), which becomes (-1,
    // 0, 0).
    EXPECT_EQ(mesh.vertices()[1], Vector3(-1, 1, 0));
    EXPECT_EQ(mesh.vertices()[2], Vector3(-1, 0, 0));
}

TEST(ObjFileTest, ReadsColoursNormalsAndEveryCornerForm) {
    // Mixes Windows and Unix line ends, a comment after values, and statements that have no effect
    // on the mesh, such as mtllib, g, usemtl and s. The face uses the forms v/vt/vn and v//vn, and
    // negative indices count back from the latest entry: vertex -1 is the third one here and
    // normal -1 the only one.
    const Mesh mesh = Read(
        "# a comment line\r\n"
        "mtllib rock.mtl\n"
        "o Rock\n"
        "\n"
        "v 0 0 0 1 0 0   # red\r\n"
        "v 1 0 0 0 1 0\n"
        "v 0 1 0 0 0 1 0.5\n"
        "vt 0 0\n"
        "vn 0 0 1\n"
        "g part\n"
        "usemtl stone\n"
        "s off\n"
        "f 1/1/1 2//1 -1/1/-1\n");
    ASSERT_EQ(mesh.vertexCount(), 3u);
    ASSERT_TRUE(mesh.HasColors());
    // Corners in the engine's order: 1, 3, 2.
    EXPECT_EQ(mesh.colors()[0], (Color{1, 0, 0, 1}));
    // This is the third 'v' line, whose seventh number is its alpha. The other two give three
    // colour numbers and get alpha 1.
    EXPECT_EQ(mesh.colors()[1], (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(mesh.colors()[2], (Color{0, 1, 0, 1}));
    for (const Vector3& normal : mesh.normals()) {
        // The file's normal (0, 0, 1) is mirrored like the positions, so its x becomes negative
        // zero.
        EXPECT_EQ(normal, Vector3(-0.0f, 0, 1));
    }
}

TEST(ObjFileTest, FileNormalsAreUsedOnlyWhenEveryCornerHasOne) {
    // The file's normal points the wrong way on purpose: it is kept when given everywhere...
    const Mesh given = Read("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 -1\nf 1//1 2//1 3//1\n");
    EXPECT_EQ(given.normals()[0], Vector3(0, 0, -1));
    // ...and replaced by the face normal when one corner has none.
    const Mesh partial = Read("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 -1\nf 1//1 2 3//1\n");
    // Corner 2 has no normal, so the normals given for corners 1 and 3 are dropped as well. The
    // triangle is counter-clockwise seen from +Z in the file, which gives the face normal (0, 0,
    // 1).
    EXPECT_EQ(partial.normals()[0], Vector3(0, 0, 1));
}

// Mesh vertices are made from face corners, so a 'v' line that no face uses adds no triangle, and
// neither case is an error.
TEST(ObjFileTest, TextWithoutFacesGivesAnEmptyMesh) {
    EXPECT_EQ(Read("# nothing\nv 1 2 3\n").triangleCount(), 0u);
    EXPECT_EQ(Read("").vertexCount(), 0u);
}

struct BadLine {
    const char* name;
    const char* text;
    std::size_t line;
    const char* problem;
};

void PrintTo(const BadLine& bad, std::ostream* out) {
    *out << bad.name;
}

class ObjFileBadLineTest : public ::testing::TestWithParam<BadLine> {};

// Checks the line twice, as the number the exception carries and as the "test.obj:2: " style of
// prefix in its text.
TEST_P(ObjFileBadLineTest, NamesTheLineAndTheProblem) {
    const BadLine& bad = GetParam();
    try {
        Read(bad.text);
        FAIL() << "read without an error";
    } catch (const ObjError& error) {
        EXPECT_EQ(error.line(), bad.line);
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("test.obj:" + std::to_string(bad.line) + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(bad.problem), std::string::npos) << message;
    }
}

// A 'v' line takes 3, 6 or 7 numbers, so 4 are refused. The first vertex decides whether the
// others need a colour, which gives the ColourMissing and ColourLate pair. Indices start at 1, and
// with two vertices -2 is the lowest that can be used, so -3 fails. The index cases expect the
// line of the face, not that of a vertex.
INSTANTIATE_TEST_SUITE_P(
    Lines, ObjFileBadLineTest,
    ::testing::Values(
        BadLine{"TwoCoordinates", "v 1 2\n", 1, "expected 'v x y z'"},
        BadLine{"FourNumbers", "v 1 2 3 4\n", 1, "expected 'v x y z'"},
        BadLine{"Word", "# fine\nv 1 2 x\n", 2, "'x' is not a number"},
        BadLine{"TrailingJunk", "v 1 2 3.5abc\n", 1, "'3.5abc' is not a number"},
        BadLine{"NotFinite", "v nan 0 0\n", 1, "not a finite number"},
        BadLine{"ColourAboveOne", "v 0 0 0 255 0 0\n", 1, "outside 0 to 1"},
        BadLine{"ColourMissing", "v 0 0 0 1 1 1\nv 1 0 0\n", 2, "vertex 2 has no colour"},
        BadLine{"ColourLate", "v 0 0 0\nv 1 0 0 1 1 1\n", 2, "vertex 2 has a colour"},
        BadLine{"NormalTwoNumbers", "vn 0 1\n", 1, "expected 'vn x y z'"},
        BadLine{"TwoCorners", "v 0 0 0\nv 1 0 0\nf 1 2\n", 3, "at least three corners"},
        BadLine{"IndexPastEnd", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", 4,
                "vertex index 4 is out of range"},
        BadLine{"IndexZero", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", 4,
                "vertex index 0 is out of range"},
        BadLine{"NegativePastStart", "v 0 0 0\nv 1 0 0\nf 1 2 -3\n", 3,
                "vertex index -3 is out of range"},
        BadLine{"NormalIndex", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//1 2//1 3//1\n", 4,
                "normal index 1 is out of range"},
        BadLine{"TextureIndex", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1 2/1 3/1\n", 4,
                "texture coordinate index 1 is out of range"},
        BadLine{"BadCorner", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/ 2 3\n", 4, "not a face corner"},
        BadLine{"Polyline", "v 0 0 0\nv 1 0 0\nl 1 2\n", 3, "unsupported statement 'l'"}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return std::string(info.param.name); });

// A file that cannot be opened has no line to name, so the message carries the path instead, and
// the catch takes the general std::runtime_error.
TEST(ObjFileTest, AMissingFileIsNamed) {
    try {
        ReadObjFile("/no/such/folder/rock.obj");
        FAIL() << "read a missing file";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("cannot read /no/such/folder/rock.obj"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace rocktool
