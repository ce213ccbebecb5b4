/*
 * Tests cutting a triangle soup by a plane, where only the part on the positive side is kept. A
 * table drives one parameterised test through the ways a triangle can meet the plane, checking
 * count, area, side and winding. Further tests cover what the table does not show: untouched
 * input, interpolated colours, an uncapped cut and rejected arrays. Inputs are soups, with three
 * vertices of their own per triangle, and so are the results.
 */
#include <gtest/gtest.h>

#include <array>

#include "RockTestMeshes.h"
#include "rocks/MeshSplitter.h"

namespace RockTools {
namespace {

using engine::Color;
using engine::Mesh;
using engine::Vector3;
using Testing::MakeSoup;
using Testing::TotalArea;

// The normal points up and the offset is zero, so the positive side is y > 0. The last table row
// shows the sign of the offset: normal (1,0,0) with -1 keeps x > 1.
const Plane kGround{{0.0f, 1.0f, 0.0f}, 0.0f};

// For C alone above, the corners (0,-1), (2,-1), (0,1) are cut at (0,0) and (1,0), leaving one
// triangle of area 0.5. With C alone below, the same shape upside down keeps a four-sided piece
// instead: 2.0 less 0.5 is 1.5, given as two triangles.
struct SplitCase {
    const char* name;
    std::array<Vector3, 3> corners;
    Plane plane;
    std::size_t triangles;  // output triangles
    float area;             // output area: the part of the triangle on the positive side
};

// Triangles in the z = 0 plane. Each cut shape is listed with its corners rotated, so every
// corner takes every role (alone above, alone below) once.
const SplitCase kSplitCases[] = {
    {"all above", {{{0, 1, 0}, {0, 3, 0}, {2, 1, 0}}}, kGround, 1, 2.0f},
    {"all below", {{{0, -1, 0}, {0, -3, 0}, {2, -1, 0}}}, kGround, 0, 0.0f},
    {"lying in the plane", {{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}}, kGround, 0, 0.0f},
    {"C alone above", {{{0, -1, 0}, {2, -1, 0}, {0, 1, 0}}}, kGround, 1, 0.5f},
    {"A alone above", {{{0, 1, 0}, {0, -1, 0}, {2, -1, 0}}}, kGround, 1, 0.5f},
    {"B alone above", {{{2, -1, 0}, {0, 1, 0}, {0, -1, 0}}}, kGround, 1, 0.5f},
    {"C alone below", {{{0, 1, 0}, {2, 1, 0}, {0, -1, 0}}}, kGround, 2, 1.5f},
    {"A alone below", {{{0, -1, 0}, {0, 1, 0}, {2, 1, 0}}}, kGround, 2, 1.5f},
    {"B alone below", {{{2, 1, 0}, {0, -1, 0}, {0, 1, 0}}}, kGround, 2, 1.5f},
    // A corner on the plane counts as below: the cut runs through it and nothing is lost.
    {"one corner on the plane, two above", {{{0, 0, 0}, {0, 2, 0}, {2, 1, 0}}}, kGround, 2, 2.0f},
    {"two corners on the plane, one above", {{{0, 0, 0}, {0, 2, 0}, {2, 0, 0}}}, kGround, 1, 2.0f},
    {"one corner on the plane, two below", {{{0, 0, 0}, {0, -2, 0}, {2, -1, 0}}}, kGround, 0, 0.0f},
    {"on the plane, one above, one below", {{{0, 0, 0}, {2, 1, 0}, {2, -1, 0}}}, kGround, 1, 1.0f},
    {"tilted plane x > 1", {{{0, 0, 0}, {0, 2, 0}, {2, 0, 0}}}, Plane{{1, 0, 0}, -1.0f}, 1, 0.5f},
};

class SplitTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, KeepsThePositiveSideOnly) {
    const SplitCase& c = GetParam();
    const std::vector<Vector3> corners(c.corners.begin(), c.corners.end());
    const Vector3 sourceFace = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    const Mesh input = MakeSoup(corners, std::vector<Color>(3, Color{0.2f, 0.4f, 0.6f, 1.0f}));

    const Mesh out = MeshSplitter::Split(input, c.plane);

    ASSERT_EQ(out.triangleCount(), c.triangles);
    EXPECT_NEAR(TotalArea(out), c.area, 1e-5f);
    EXPECT_FALSE(out.HasNormals());
    ASSERT_EQ(out.colors().size(), out.vertexCount());
    // Cut vertices are not shared between triangles: a four-sided piece given as two triangles has
    // six vertices, numbered in order.
    ASSERT_EQ(out.vertexCount(), 3 * c.triangles);
    for (std::size_t i = 0; i < out.vertexCount(); ++i) {
        EXPECT_EQ(out.triangles()[i], i);
        // Cut points are interpolated, so rounding may put them a hair below the plane.
        EXPECT_GE(c.plane.SignedDistance(out.vertices()[i]), -1e-6f) << i;
    }
    for (std::size_t t = 0; t < out.triangleCount(); ++t) {
        const auto v = out.vertices().subspan(3 * t, 3);
        const Vector3 face = glm::cross(v[1] - v[0], v[2] - v[0]);
        // With one corner on the plane and two above, both cut points fall on that corner and one
        // of the two triangles has no area. Its cross product has no usable direction, so it is
        // left out of the winding check.
        if (glm::length(face) > 1e-6f) {
            EXPECT_GT(glm::dot(face, sourceFace), 0.0f) << "triangle " << t << " flipped";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Triangles, SplitTable, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, and they must be unique, so two rows must still differ after
                             // the replacement. For example, "tilted plane x > 1" becomes
                             // tilted_plane_x___1.
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

TEST(MeshSplitter, AMeshWhollyAboveComesBackUnchangedAsNewArrays) {
    const Mesh box = Testing::MakeBoxSoup({0, 2, 0}, {1, 1, 1}, {0.1f, 0.2f, 0.3f, 0.4f});
    // The box is one high and centred at y = 2, so its lowest point is at 1.5 and no triangle is
    // cut.
    const Mesh out = MeshSplitter::Split(box, kGround);
    ASSERT_EQ(out.vertexCount(), box.vertexCount());
    for (std::size_t i = 0; i < box.vertexCount(); ++i) {
        EXPECT_EQ(out.vertices()[i], box.vertices()[i]);
        EXPECT_EQ(out.colors()[i], box.colors()[i]);
    }
    EXPECT_NE(out.vertices().data(), box.vertices().data());
}

TEST(MeshSplitter, CutVerticesLieOnThePlaneWithInterpolatedColours) {
    // A black transparent corner below, a white opaque one above: halfway is grey at half alpha.
    const Color black{0, 0, 0, 0};
    const Color white{1, 1, 1, 1};
    const Color red{1, 0, 0, 1};
    const Mesh input = MakeSoup({{0, -1, 0}, {0, 1, 0}, {2, -1, 0}}, {black, white, red});

    const Mesh out = MeshSplitter::Split(input, kGround);

    ASSERT_EQ(out.triangleCount(), 1u);
    // The vertex order is part of the check: the cut on the first edge, the kept corner, then the
    // cut on the second edge, which keeps the winding. The last point is midway between white and
    // red, so green and blue drop to 0.5 while red and alpha stay at 1.
    const Vector3 expectedPositions[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    const Color expectedColors[] = {{0.5f, 0.5f, 0.5f, 0.5f}, white, {1.0f, 0.5f, 0.5f, 1.0f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(glm::distance(out.vertices()[i], expectedPositions[i]), 0.0f, 1e-6f) << i;
        EXPECT_NEAR(out.colors()[i].r, expectedColors[i].r, 1e-6f) << i;
        EXPECT_NEAR(out.colors()[i].g, expectedColors[i].g, 1e-6f) << i;
        EXPECT_NEAR(out.colors()[i].b, expectedColors[i].b, 1e-6f) << i;
        EXPECT_NEAR(out.colors()[i].a, expectedColors[i].a, 1e-6f) << i;
    }
}

TEST(MeshSplitter, ACutBoxStaysOpenAlongTheCut) {
    const Mesh box = Testing::MakeBoxSoup({0, 0, 0}, {2, 2, 2});
    const Mesh out = MeshSplitter::Split(box, kGround);
    // The top face and the upper halves of the four sides; no cap at y = 0.
    EXPECT_NEAR(TotalArea(out), 4.0f + 4 * 2.0f, 1e-4f);
    for (std::size_t t = 0; t < out.triangleCount(); ++t) {
        const auto v = out.vertices().subspan(3 * t, 3);
        // Side triangles cut at y = 0 touch the plane with at most two corners; all three there
        // would mean a cap.
        const bool flatOnCut =
            std::abs(v[0].y) < 1e-6f && std::abs(v[1].y) < 1e-6f && std::abs(v[2].y) < 1e-6f;
        EXPECT_FALSE(flatOnCut) << "triangle " << t << " caps the cut";
    }
}

TEST(MeshSplitter, LeavesTheInputAloneAndHandlesEmptyAndColourlessMeshes) {
    const Mesh input = MakeSoup({{0, -1, 0}, {0, 1, 0}, {2, 1, 0}});
    // A copy is needed, since vertices() gives a view of the mesh's own array.
    const std::vector<Vector3> before(input.vertices().begin(), input.vertices().end());
    const Mesh out = MeshSplitter::Split(input, kGround);
    EXPECT_EQ(std::vector<Vector3>(input.vertices().begin(), input.vertices().end()), before);
    EXPECT_EQ(out.triangleCount(), 2u);
    EXPECT_FALSE(out.HasColors());

    EXPECT_EQ(MeshSplitter::Split(Mesh{}, kGround).vertexCount(), 0u);
}

TEST(MeshSplitter, RefusesArraysThatDoNotMatch) {
    const std::vector<Vector3> positions{{0, 1, 0}, {0, 2, 0}, {1, 1, 0}};
    const std::vector<Color> twoColours(2);
    EXPECT_THROW(MeshSplitter::Split(positions, twoColours, kGround), std::invalid_argument);

    // An indexed mesh with fewer vertices than corners is not a soup.
    Mesh indexed;
    indexed.SetVertices(positions);
    // Six corners refer to three vertices here, where a soup would need six.
    const std::vector<std::uint32_t> twoTriangles{0, 1, 2, 2, 1, 0};
    indexed.SetTriangles(std::span<const std::uint32_t>(twoTriangles));
    EXPECT_THROW(MeshSplitter::Split(indexed, kGround), std::invalid_argument);
}

}  // namespace
}  // namespace RockTools
