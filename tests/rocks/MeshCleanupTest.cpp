/*
 * Tests RockBaker's weld and clean step, and SeparateTriangles, which gives every triangle its own
 * vertices. The main test runs a table of meshes through both MeshCleanup and the linear-search
 * oracle and demands equal arrays, order included, so a faster lookup may not change which
 * position wins. The smaller tests pin single rules with hand-made triangles: the first position
 * wins, exact repeats go, bad input throws.
 */
#include <gtest/gtest.h>

#include "MeshCleanupOracle.h"
#include "RockTestMeshes.h"
#include "rocks/RockBaker.h"

namespace RockTools {
namespace {

using engine::Color;
using engine::Mesh;
using engine::Vector3;
using Testing::MakeSoup;

// Compares exactly, without a tolerance, since the oracle copies positions and colours unaltered
// from the input. The counts come first: a failed ASSERT leaves this helper at once, so the loops
// never index past the shorter mesh. It does not stop the calling test, which goes on to its next
// case.
void ExpectSameMesh(const Mesh& actual, const Mesh& expected) {
    ASSERT_EQ(actual.vertexCount(), expected.vertexCount());
    ASSERT_EQ(actual.colors().size(), expected.colors().size());
    ASSERT_EQ(actual.triangles().size(), expected.triangles().size());
    for (std::size_t i = 0; i < actual.vertexCount(); ++i) {
        ASSERT_EQ(actual.vertices()[i], expected.vertices()[i]) << "vertex " << i;
    }
    for (std::size_t i = 0; i < actual.colors().size(); ++i) {
        ASSERT_EQ(actual.colors()[i], expected.colors()[i]) << "colour " << i;
    }
    for (std::size_t i = 0; i < actual.triangles().size(); ++i) {
        ASSERT_EQ(actual.triangles()[i], expected.triangles()[i]) << "index " << i;
    }
}

struct CleanupCase {
    const char* name;
    Mesh mesh;
    float precision;
};

std::vector<CleanupCase> CleanupCases() {
    std::vector<CleanupCase> cases;
    for (const float precision : {0.1f, 0.01f, 0.5f}) {
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            cases.push_back(
                {"noisy soup", Testing::MakeNoisySoup(seed, 400, precision), precision});
        }
    }
    // No squared distance is below zero, so nothing welds here, and only the fixed collapse
    // tolerance and the repeat check can drop triangles.
    cases.push_back({"noisy soup, precision zero", Testing::MakeNoisySoup(7, 300, 0.05f), 0.0f});
    cases.push_back({"tiny precision", Testing::MakeNoisySoup(8, 200, 1e-6f), 1e-6f});
    cases.push_back({"huge precision", Testing::MakeNoisySoup(9, 100, 0.1f), 1e6f});
    cases.push_back({"rock surface", Testing::MakeRockSoup(800, 1.0f), 0.1f});
    cases.push_back({"rock surface, fine weld", Testing::MakeRockSoup(800, 1.0f), 1e-4f});
    // Points on cell borders: a lattice of spacing equal to the precision, each point nudged.
    std::vector<Vector3> lattice;
    // The offsets fall just either side of the limit: 0.0999 is under the precision of 0.1 and
    // 0.1001 over it. Steps 0 and 35 land on the same lattice point, since 35 is a multiple of
    // both 7 and 5, but are nudged by -1e-7 and +1e-7, so they must weld although they straddle y
    // = 0.
    for (int i = 0; i < 60; ++i) {
        const float x = 0.1f * static_cast<float>(i % 7);
        const float y = 0.1f * static_cast<float>(i % 5) + ((i % 3) ? 1e-7f : -1e-7f);
        lattice.insert(lattice.end(), {{x, y, 0}, {x + 0.0999f, y, 0}, {x, y + 0.1001f, 0.05f}});
    }
    cases.push_back({"lattice at the precision", MakeSoup(lattice), 0.1f});
    cases.push_back({"empty", Mesh{}, 0.1f});
    return cases;
}

TEST(MeshCleanup, MatchesTheLinearSearchElementForElement) {
    for (const CleanupCase& c : CleanupCases()) {
        SCOPED_TRACE(::testing::Message() << c.name << ", precision " << c.precision);
        const Mesh fast = RockBaker::MeshCleanup(c.mesh, c.precision);
        const Mesh oracle = Testing::MeshCleanupOracle(c.mesh, c.precision);
        ExpectSameMesh(fast, oracle);
        // The empty mesh has nothing to weld and zero precision welds nothing, so both are left
        // out of this check.
        if (c.mesh.triangleCount() > 0 && c.precision > 0.0f) {
            // The table must actually weld and drop things, or it proves little.
            EXPECT_LT(fast.vertexCount(), c.mesh.vertexCount());
        }
    }
}

TEST(MeshCleanup, TheFirstPositionSeenWinsAndCollapsedTrianglesGo) {
    const Color red{1, 0, 0, 1};
    const Color blue{0, 0, 1, 1};
    // The second triangle's first corner is 0.05 from the first's: it takes position 0 and its
    // colour. The third triangle collapses when its two close corners weld.
    const Mesh soup = MakeSoup({{0, 0, 0},
                                {1, 0, 0},
                                {0, 1, 0},
                                {0.05f, 0, 0},
                                {0, 0, 2},
                                {2, 0, 0},
                                {5, 5, 5},
                                {5.02f, 5, 5},
                                {6, 5, 5}},
                               {red, red, red, blue, blue, blue, blue, blue, blue});
    // Nine corners come in and two weld, the fourth onto the first and the eighth onto the
    // seventh, which leaves seven positions. The second triangle becomes 0,3,4, so entry 3 of the
    // output index list is 0.
    const Mesh out = RockBaker::MeshCleanup(soup, 0.1f);

    ASSERT_EQ(out.triangleCount(), 2u);
    EXPECT_EQ(out.triangles()[3], 0u);
    EXPECT_EQ(out.vertices()[0], Vector3(0, 0, 0));
    EXPECT_EQ(out.colors()[0], red);
    // The collapsed triangle's positions stay in the list, unreferenced.
    EXPECT_EQ(out.vertexCount(), 7u);
}

TEST(MeshCleanup, ARepeatedTriangleGoesButARotatedOneStays) {
    const std::vector<Vector3> abc{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Vector3 &a = abc[0], &b = abc[1], &c = abc[2];
    const Mesh repeated = MakeSoup({a, b, c, a, b, c});
    EXPECT_EQ(RockBaker::MeshCleanup(repeated, 0.1f).triangleCount(), 1u);
    // Welding maps these to 0,1,2 and 1,2,0. The surface is the same but the first corner differs,
    // so it is not counted as a repeat. The reversed one below, 0,2,1, faces the other way and
    // also stays.
    const Mesh rotated = MakeSoup({a, b, c, b, c, a});
    EXPECT_EQ(RockBaker::MeshCleanup(rotated, 0.1f).triangleCount(), 2u);
    const Mesh reversed = MakeSoup({a, b, c, a, c, b});
    EXPECT_EQ(RockBaker::MeshCleanup(reversed, 0.1f).triangleCount(), 2u);
}

TEST(MeshCleanup, RefusesABadPrecisionOrBadArrays) {
    const Mesh soup = MakeSoup({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_THROW(RockBaker::MeshCleanup(soup, -0.1f), std::invalid_argument);
    // NaN compares false with everything, so a plain test for below zero would let it through.
    EXPECT_THROW(RockBaker::MeshCleanup(soup, std::numeric_limits<float>::quiet_NaN()),
                 std::invalid_argument);
    const std::vector<Vector3> positions{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<std::uint32_t> pastTheEnd{0, 1, 3};
    EXPECT_THROW(RockBaker::MeshCleanup(positions, {}, pastTheEnd, 0.1f), std::invalid_argument);
    const std::vector<std::uint32_t> partial{0, 1};
    EXPECT_THROW(RockBaker::MeshCleanup(positions, {}, partial, 0.1f), std::invalid_argument);
}

TEST(SeparateTriangles, GivesEveryTriangleThreeVerticesWithItsFaceNormal) {
    // The 36 corners of the box weld to its 8 corner points; separating must then copy each corner
    // back out, 12 triangles times 3.
    const Mesh welded = RockBaker::MeshCleanup(Testing::MakeBoxSoup({0, 0, 0}, {2, 2, 2}), 0.1f);
    ASSERT_EQ(welded.vertexCount(), 8u);

    const Mesh separated = RockBaker::SeparateTriangles(welded);

    ASSERT_EQ(separated.triangleCount(), 12u);
    ASSERT_EQ(separated.vertexCount(), 36u);
    ASSERT_EQ(separated.colors().size(), 36u);
    for (std::size_t i = 0; i < 36; ++i) {
        EXPECT_EQ(separated.triangles()[i], i);
        EXPECT_EQ(separated.vertices()[i], welded.vertices()[welded.triangles()[i]]);
        EXPECT_EQ(separated.colors()[i], welded.colors()[welded.triangles()[i]]);
    }
    for (std::size_t t = 0; t < 12; ++t) {
        const auto v = separated.vertices().subspan(3 * t, 3);
        const Vector3 face = glm::normalize(glm::cross(v[1] - v[0], v[2] - v[0]));
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(glm::distance(separated.normals()[3 * t + k], face), 0.0f, 1e-6f);
        }
        // A box face normal points along one axis.
        EXPECT_NEAR(std::abs(face.x) + std::abs(face.y) + std::abs(face.z), 1.0f, 1e-6f);
    }
    EXPECT_EQ(RockBaker::SeparateTriangles(Mesh{}).vertexCount(), 0u);
}

}  // namespace
}  // namespace RockTools
