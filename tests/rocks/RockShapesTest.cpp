/*
 * Tests the rock shapes and the convex hull code without an engine. Rocks are generated from a
 * count and a seed and checked for closed, convex, flat-shaded geometry, for variety, and for
 * exact repeatability down to the encoded bytes. The hull tests use small point sets whose result
 * can be worked out by hand. Meshes are compared bit for bit or with ==, so even a tiny numeric
 * change in the generator shows up.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "engine/serialization/nrbf/MeshList.h"
#include "rocks/ConvexHull.h"
#include "rocks/RockShapes.h"

namespace RockTools {
namespace {

using engine::nrbf::Float3;
using engine::nrbf::SerializedMesh;

using PointKey = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;

// Uses the bit patterns, so two corners match only if they are identical; even 0.0 and -0.0 count
// as different. Neighbouring faces must therefore repeat a shared corner exactly.
PointKey KeyOf(const Float3& p) {
    return {std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(p.y),
            std::bit_cast<std::uint32_t>(p.z)};
}

// Closed and consistently wound: every edge, by exact position, is walked once each way.
bool IsClosed(const SerializedMesh& mesh) {
    std::map<std::pair<PointKey, PointKey>, int> edges;
    for (std::size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            // The remainder wraps the last corner back to the first, giving the directed edges
            // 0-1, 1-2 and 2-0.
            ++edges[{KeyOf(mesh.vertices[i + k]), KeyOf(mesh.vertices[i + (k + 1) % 3])}];
        }
    }
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        // A hole leaves an edge without its reverse, and a face wound the wrong way walks an edge
        // in the same direction as its neighbour, which makes the count 2.
        if (count != 1 || reverse == edges.end() || reverse->second != 1) {
            return false;
        }
    }
    // A mesh without triangles has no edges to fail on, so it is rejected here.
    return !edges.empty();
}

glm::vec3 Vec(const Float3& p) {
    return {p.x, p.y, p.z};
}

TEST(RockShapes, GivesDistinctClosedConvexRocksInSeparatedForm) {
    const std::vector<SerializedMesh> rocks = MakeRockLibraryMeshes(32, 7u);
    ASSERT_EQ(rocks.size(), 32u);
    std::set<std::vector<PointKey>> shapes;
    for (std::size_t r = 0; r < rocks.size(); ++r) {
        SCOPED_TRACE(r);
        const SerializedMesh& rock = rocks[r];
        ASSERT_GE(rock.vertices.size(), 3u * 20u);
        ASSERT_EQ(rock.vertices.size() % 3, 0u);
        ASSERT_EQ(rock.triangles.size(), rock.vertices.size());
        ASSERT_EQ(rock.colors.size(), rock.vertices.size());
        ASSERT_EQ(rock.normals.size(), rock.vertices.size());
        // Indices simply count up, so every three vertices in a row form one face. IsClosed and
        // the face loop below rely on this and never look at the indices.
        for (std::size_t i = 0; i < rock.triangles.size(); ++i) {
            ASSERT_EQ(rock.triangles[i], static_cast<std::int32_t>(i));
        }
        EXPECT_TRUE(IsClosed(rock));
        for (std::size_t i = 0; i < rock.vertices.size(); i += 3) {
            const glm::vec3 a = Vec(rock.vertices[i]);
            const glm::vec3 face =
                glm::cross(Vec(rock.vertices[i + 1]) - a, Vec(rock.vertices[i + 2]) - a);
            const glm::vec3 normal = Vec(rock.normals[i]);
            // Flat: one normal per face, along the face's own winding, pointing away from the
            // pivot (the rock is convex around it), and every face below every other corner.
            EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);
            EXPECT_GT(glm::dot(face, normal), 0.0f);
            EXPECT_GT(glm::dot(normal, a), 0.0f);
            EXPECT_EQ(Vec(rock.normals[i + 1]), normal);
            EXPECT_EQ(rock.colors[i], rock.colors[i + 2]);
            for (const Float3& corner : rock.vertices) {
                ASSERT_LE(glm::dot(normal, Vec(corner) - a), 1e-5f);
            }
        }
        // The limits are on the sum of three channels, so the average channel lies between 0.1 and
        // 0.8.
        for (const auto& color : rock.colors) {
            EXPECT_EQ(color.a, 1.0f);
            EXPECT_GT(color.r + color.g + color.b, 0.3f);
            EXPECT_LT(color.r + color.g + color.b, 2.4f);
        }
        // The key is the full corner list in order, so two rocks count as the same shape only if
        // every corner matches bit for bit.
        std::vector<PointKey> corners;
        for (const Float3& p : rock.vertices) {
            corners.push_back(KeyOf(p));
        }
        shapes.insert(corners);
    }
    EXPECT_EQ(shapes.size(), rocks.size());
}

TEST(RockShapes, RocksVaryInSizeToneAndFacetCount) {
    const std::vector<SerializedMesh> rocks = MakeRockLibraryMeshes(24, 3u);
    std::set<std::size_t> facetCounts;
    std::set<std::tuple<float, float, float>> tones;
    for (const SerializedMesh& rock : rocks) {
        facetCounts.insert(rock.vertices.size() / 3);
        // The first vertex stands for the whole rock, and the final check wants a different colour
        // there for each of the 24 rocks.
        tones.insert({rock.colors[0].r, rock.colors[0].g, rock.colors[0].b});
        // The extent is the distance from the pivot to the farthest corner.
        float extent = 0.0f;
        for (const Float3& p : rock.vertices) {
            extent = std::max(extent, glm::length(Vec(p)));
        }
        EXPECT_GT(extent, 0.25f);
        EXPECT_LT(extent, 1.0f);
    }
    EXPECT_GE(facetCounts.size(), 6u);
    EXPECT_EQ(tones.size(), rocks.size());
}

TEST(RockShapes, SameSeedSameRocksOtherSeedOtherRocks) {
    EXPECT_EQ(MakeRockLibraryMeshes(6, 11u), MakeRockLibraryMeshes(6, 11u));
    EXPECT_NE(MakeRockLibraryMeshes(6, 11u), MakeRockLibraryMeshes(6, 12u));
    // A longer library starts with the rocks of a shorter one, so adding rocks keeps the old.
    const std::vector<SerializedMesh> four = MakeRockLibraryMeshes(4, 11u);
    const std::vector<SerializedMesh> six = MakeRockLibraryMeshes(6, 11u);
    EXPECT_TRUE(std::equal(four.begin(), four.end(), six.begin()));
    // A count of zero or below gives an empty library instead of an error.
    EXPECT_TRUE(MakeRockLibraryMeshes(0, 1u).empty());
    EXPECT_TRUE(MakeRockLibraryMeshes(-3, 1u).empty());
}

TEST(RockShapes, EncodesAndDecodesBackIdentically) {
    const std::vector<SerializedMesh> rocks = MakeRockLibraryMeshes(24, 5u);
    const std::vector<std::uint8_t> bytes = engine::nrbf::Encode(rocks);
    // Compared with ==, so the format has to carry every float without rounding.
    EXPECT_EQ(engine::nrbf::DecodeMeshLibrary(bytes), rocks);
}

// The bytes of a library pinned by their hash: the same seed must give the same file on every
// compiler and machine, so a change here is a change of the shipped rocks.
TEST(RockShapes, LibraryBytesAreStableAcrossBuilds) {
    // The hash covers the encoder as well as the shapes, so a change in either one alters it.
    const std::vector<std::uint8_t> bytes = engine::nrbf::Encode(MakeRockLibraryMeshes(3, 1u));
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t byte : bytes) {
        // Each byte is mixed in before the multiplication, so the order of bytes matters as well
        // as their values. Overflow wraps, which is well defined for unsigned integers.
        hash = (hash ^ byte) * 1099511628211ull;
    }
    EXPECT_EQ(hash, 14196725970010697753ull);
}

TEST(ConvexHull, DropsInnerPointsAndClosesTheHull) {
    // Point 4 lies inside and the other five are corners. A closed triangle hull with V corners
    // has 2V - 4 faces, so five corners give 6.
    const std::vector<glm::dvec3> points = {{0, 0, 0}, {1, 0, 0},       {0, 1, 0},
                                            {0, 0, 1}, {0.1, 0.1, 0.1}, {1, 1, 1}};
    const std::vector<HullTriangle> hull = ConvexHullTriangles(points);
    EXPECT_EQ(hull.size(), 6u);
    for (const HullTriangle& t : hull) {
        EXPECT_NE(t[0], 4u);
        EXPECT_NE(t[1], 4u);
        EXPECT_NE(t[2], 4u);
        const glm::dvec3 normal =
            glm::cross(points[t[1]] - points[t[0]], points[t[2]] - points[t[0]]);
        // Strictly negative means the inner point is behind the face, so the winding makes normals
        // point outwards. For the face in the plane z = 0 the normal is (0, 0, -1) and the product
        // is -0.1.
        EXPECT_LT(glm::dot(normal, points[4] - points[t[0]]), 0.0);
    }
}

TEST(ConvexHull, RefusesFlatOrTooFewPoints) {
    // None of these sets encloses a volume: the first lies in the plane y = 0, the second on one
    // line, and the third has only three points. The first two have enough points, so a check on
    // the count alone would let them through.
    const std::vector<glm::dvec3> flat = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 3}};
    const std::vector<glm::dvec3> line = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    const std::vector<glm::dvec3> three = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    EXPECT_THROW(ConvexHullTriangles(flat), std::invalid_argument);
    EXPECT_THROW(ConvexHullTriangles(line), std::invalid_argument);
    EXPECT_THROW(ConvexHullTriangles(three), std::invalid_argument);
}

}  // namespace
}  // namespace RockTools
