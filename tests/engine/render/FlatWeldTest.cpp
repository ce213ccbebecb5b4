// Welding flat-shaded meshes for the renderer: the same triangles over shared corners, only for
// meshes that really are flat, and which surfaces are closed.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Primitives.h"
#include "engine/render/gl/FlatWeld.h"

namespace engine::gl {
namespace {

// One row of the table below. Each mesh is built inside the test that uses it, and `closed` is the
// answer expected from IsClosed on the welded triangles. `name` becomes part of the test's name,
// so it must be unique and hold only letters and digits.
struct WeldCase {
    const char* name;
    std::function<Mesh()> make;
    bool closed;
};

// The suite runs as "Primitives/FlatWeldTest", apart from the plain TESTs below that use the same
// name.
class FlatWeldTest : public ::testing::TestWithParam<WeldCase> {};

TEST_P(FlatWeldTest, KeepsEveryTriangleOverFewerCornersAndKnowsWhetherItIsClosed) {
    const Mesh mesh = GetParam().make();
    const std::optional<WeldedMesh> welded = WeldFlatMesh(mesh);
    ASSERT_TRUE(welded.has_value()) << "primitives are flat-shaded";
    ASSERT_EQ(welded->triangles.size(), mesh.triangles().size());
    EXPECT_LT(welded->positions.size(), mesh.vertices().size());
    // Both index lists are followed to positions and compared exactly, so a weld that moved a
    // corner slightly, reordered triangles or turned one round would fail here.
    for (std::size_t i = 0; i < mesh.triangles().size(); ++i) {
        EXPECT_EQ(welded->positions[welded->triangles[i]], mesh.vertices()[mesh.triangles()[i]])
            << "corner " << i << " stays where it was";
    }
    EXPECT_EQ(IsClosed(welded->triangles), GetParam().closed);
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, FlatWeldTest,
    ::testing::Values(WeldCase{"box", [] { return MakeBox(); }, true},
                      WeldCase{"sphere", [] { return MakeSphere(0.5f, 8, 6); }, true},
                      WeldCase{"capsule", [] { return MakeCapsule(0.2f, 1.0f, 8, 2); }, true},
                      WeldCase{"plane", [] { return MakePlane(Vector2(4.0f), 2); }, false}),
    [](const ::testing::TestParamInfo<WeldCase>& info) { return std::string(info.param.name); });

TEST(FlatWeldTest, TheSpherePolesMergeIntoOneCornerEach) {
    const Mesh sphere = MakeSphere(1.0f, 10, 6);
    const std::optional<WeldedMesh> welded = WeldFlatMesh(sphere);
    ASSERT_TRUE(welded.has_value());
    int northPoles = 0;
    for (const Vector3& corner : welded->positions) {
        // Radius 1 puts the pole at exactly (0, 1, 0). The count would be above one if the
        // triangles meeting there kept corners of their own, and zero if welding shifted the pole.
        northPoles += corner == Vector3(0.0f, 1.0f, 0.0f) ? 1 : 0;
    }
    EXPECT_EQ(northPoles, 1);
}

TEST(FlatWeldTest, ASmoothShadedMeshIsLeftAlone) {
    // A tetrahedron over shared corners whose normals point away from its centre, not along its
    // faces: welding would lose that shading.
    const std::vector<Vector3> corners{{1, 1, 1}, {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1}};
    std::vector<Vector3> normals;
    for (const Vector3& corner : corners) {
        normals.push_back(glm::normalize(corner));
    }
    Mesh tetrahedron;
    tetrahedron.SetVertices(corners);
    tetrahedron.SetNormals(normals);
    tetrahedron.SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2});
    EXPECT_FALSE(WeldFlatMesh(tetrahedron).has_value());
}

TEST(FlatWeldTest, AnOpenStripIsNotClosed) {
    // The two triangles share the edge between 1 and 2, running it in opposite directions. The
    // other four edges belong to one triangle each, which is what leaves the strip open.
    const std::vector<std::uint32_t> quad{0, 1, 2, 2, 1, 3};
    EXPECT_FALSE(IsClosed(quad));
}

}  // namespace
}  // namespace engine::gl
