/*
 * Checks a mesh's data from input to derived values: normals, combined meshes, bounds, and the id
 * and revision that tell one state of a mesh from another. Small meshes are built by hand so that
 * the expected numbers can be worked out on paper, and two helpers compare vectors within a
 * tolerance and check flat normals face by face. Positions are set before colours and triangles
 * throughout, because those are checked against the vertex count, and normals are recalculated
 * last, from the finished triangles.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace engine {
namespace {

constexpr float kTolerance = 1e-5f;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// The corners run clockwise seen from -Z, so the recalculated normal is (0, 0, -1), which the
// combine test relies on.
Mesh Triangle(Color color) {
    Mesh mesh;
    const std::vector<Vector3> positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh.SetVertices(positions);
    mesh.SetColors(std::vector<Color>(3, color));
    mesh.SetTriangles(std::vector<std::uint32_t>{0, 1, 2});
    mesh.RecalculateNormals();
    return mesh;
}

// Every face normal of a closed convex shape about the origin is a unit vector pointing out of it,
// and each corner of a flat-shaded face carries the same normal.
void ExpectOutwardFlatNormals(const Mesh& mesh) {
    // The loop reads vertices by corner number, which works only when no vertex is shared. A
    // failed ASSERT leaves this helper alone, and the calling test carries on.
    ASSERT_EQ(mesh.vertexCount(), mesh.triangles().size());
    const auto v = mesh.vertices();
    const auto n = mesh.normals();
    for (std::size_t i = 0; i < mesh.triangles().size(); i += 3) {
        const Vector3 centroid = (v[i] + v[i + 1] + v[i + 2]) / 3.0f;
        // The order of the cross product sets which side is out. For the cube's face 0, 2, 3 it is
        // (0, 2, 0) x (2, 2, 0) = (0, 0, -4), which points along -Z as it should.
        const Vector3 face = glm::normalize(glm::cross(v[i + 1] - v[i], v[i + 2] - v[i]));
        for (std::size_t corner = i; corner < i + 3; ++corner) {
            EXPECT_NEAR(glm::length(n[corner]), 1.0f, kTolerance);
            ExpectNear(n[corner], face);
        }
        // With the origin inside a convex shape, an outward normal and the centre of its face lie
        // on the same side, so their dot product is positive.
        EXPECT_GT(glm::dot(face, centroid), 0.0f) << "face " << i / 3 << " points inwards";
    }
}

TEST(MeshTest, FlatNormalsOfACubeSplitSharedCornersIntoOneVertexPerCorner) {
    // A cube of 8 shared corners, wound clockwise seen from outside.
    Mesh cube;
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs of x, y and z in that order: corner 5 is binary 101 and
        // lies at (1, -1, 1).
        corners.push_back({(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f});
    }
    cube.SetVertices(corners);
    cube.SetColors(std::vector<Color>(8, Color{0.5f, 0.25f, 1.0f, 1.0f}));
    const std::vector<std::uint32_t> faces = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6,   // -z, +z
                                              0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5,   // -x, +x
                                              0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3};  // -y, +y
    cube.SetTriangles(faces);
    cube.RecalculateFlatNormals();

    // Twelve triangles of three corners each. No vertex is shared any more, so the triangle list
    // simply counts up from 0 and colours are repeated for each new vertex.
    EXPECT_EQ(cube.vertexCount(), 36u);
    EXPECT_EQ(cube.triangleCount(), 12u);
    ExpectOutwardFlatNormals(cube);
    for (std::size_t i = 0; i < cube.triangles().size(); ++i) {
        EXPECT_EQ(cube.triangles()[i], i);
        EXPECT_EQ(cube.colors()[i], (Color{0.5f, 0.25f, 1.0f, 1.0f}));
    }
    // Six distinct axis normals, six corners each.
    for (const Vector3 axis : {kRight, -kRight, kUp, -kUp, kForward, -kForward}) {
        int count = 0;
        for (const Vector3& normal : cube.normals()) {
            count += glm::length(normal - axis) < kTolerance ? 1 : 0;
        }
        EXPECT_EQ(count, 6);
    }
}

TEST(MeshTest, FlatNormalsOfASpherePointOutOfEveryFace) {
    Mesh sphere = MakeSphere(2.0f, 9, 7);
    sphere.RecalculateFlatNormals();
    ExpectOutwardFlatNormals(sphere);
}

TEST(MeshTest, SmoothNormalsAverageTheFacesAroundASharedVertex) {
    // Two faces meeting at a right angle along the x axis: the shared edge gets the diagonal.
    Mesh mesh;
    mesh.SetVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}});
    mesh.SetTriangles(std::vector<std::uint32_t>{0, 2, 1, 0, 1, 3});
    mesh.RecalculateNormals();
    ExpectNear(mesh.normals()[2], kUp);
    ExpectNear(mesh.normals()[3], -kForward);
    // The faces are equal in area and contribute (0, 1, 0) and (0, 0, -1), so their sum points
    // halfway between them.
    ExpectNear(mesh.normals()[0], glm::normalize(Vector3(0, 1, -1)));
}

TEST(MeshTest, CombineMovesPositionsTurnsNormalsAndFillsMissingColours) {
    const Mesh red = Triangle({1, 0, 0, 1});
    Mesh plain;
    plain.SetVertices(std::vector<Vector3>{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    plain.SetTriangles(std::vector<std::uint32_t>{0, 1, 2});

    const Matrix4x4 moved = TRS({10, 0, 0}, AngleAxis(90.0f, kUp), Vector3(2.0f));
    // The entry without a mesh is skipped and adds neither vertices nor triangles.
    const CombineInstance parts[] = {{&red, Matrix4x4(1.0f)}, {nullptr, moved}, {&plain, moved}};
    const Mesh combined = Mesh::Combine(parts);

    ASSERT_EQ(combined.vertexCount(), 6u);
    ASSERT_EQ(combined.triangleCount(), 2u);
    // The plain part's indices are shifted by the three vertices of the red part before it, so its
    // corner 0 becomes 3.
    EXPECT_EQ(combined.triangles()[3], 3u);
    // Turned 90 degrees about Y, +Z goes to +X; scaled by 2; moved by 10 along X.
    ExpectNear(combined.vertices()[4], {12, 0, 0});
    // The same turn takes +X to -Z: (1, 0, 0) becomes (0, 0, -1), then (0, 0, -2) when scaled,
    // then (10, 0, -2) when moved.
    ExpectNear(combined.vertices()[5], {10, 0, -2});
    ExpectNear(combined.normals()[0], -kForward);
    ExpectNear(combined.normals()[3], Vector3(0.0f));  // the plain part had no normals
    EXPECT_EQ(combined.colors()[0], (Color{1, 0, 0, 1}));
    EXPECT_EQ(combined.colors()[3], (Color{1, 1, 1, 1}));
    ExpectNear(combined.bounds().min(), {0, 0, -2});
    ExpectNear(combined.bounds().max(), {12, 1, 0});
}

TEST(MeshTest, CombineWithAMirroringMatrixKeepsFacesPointingOut) {
    const Mesh box = MakeBox();
    // A scale of -1 on one axis reverses the winding of every triangle, so Combine has to turn
    // them back. Normals are then recalculated from the winding alone, so that normals carried
    // over from the box cannot hide a face left the wrong way round.
    const CombineInstance mirrored[] = {{&box, TRS({0, 0, 0}, kIdentityRotation, {-1, 1, 1})}};
    Mesh combined = Mesh::Combine(mirrored);
    combined.RecalculateFlatNormals();
    ExpectOutwardFlatNormals(combined);
}

TEST(MeshTest, CombineOfNothingIsEmpty) {
    const Mesh combined = Mesh::Combine({});
    EXPECT_EQ(combined.vertexCount(), 0u);
    EXPECT_EQ(combined.triangleCount(), 0u);
    EXPECT_EQ(combined.bounds(), Bounds{});
}

TEST(MeshTest, BadInputIsRefusedAndLeavesTheMeshAsItWas) {
    Mesh mesh = Triangle({1, 1, 1, 1});
    const std::uint32_t revision = mesh.revision();
    // The refusals in turn: an index past the last vertex, a count that is no multiple of three, a
    // negative index, too few normals, and too few positions for triangles that still use vertex
    // 2.
    EXPECT_THROW(mesh.SetTriangles(std::vector<std::uint32_t>{0, 1, 3}), std::invalid_argument);
    EXPECT_THROW(mesh.SetTriangles(std::vector<std::uint32_t>{0, 1}), std::invalid_argument);
    EXPECT_THROW(mesh.SetTriangles(std::vector<std::int32_t>{0, -1, 2}), std::invalid_argument);
    EXPECT_THROW(mesh.SetNormals(std::vector<Vector3>(2)), std::invalid_argument);
    EXPECT_THROW(mesh.SetVertices(std::vector<Vector3>(2)), std::invalid_argument);
    // Buffers handed over are not taken when refused.
    MeshBuffer<Vector3> tooFew(2, Vector3(0.0f));
    EXPECT_THROW(mesh.SetVertices(std::move(tooFew)), std::invalid_argument);
    // Reading the buffer after std::move is deliberate. The move only offers it, and a call that
    // throws must leave its contents with the caller.
    EXPECT_EQ(tooFew.size(), 2u);
    MeshBuffer<std::uint32_t> pastTheEnd{0, 1, 3};
    EXPECT_THROW(mesh.SetTriangles(std::move(pastTheEnd)), std::invalid_argument);
    EXPECT_EQ(pastTheEnd.size(), 3u);
    EXPECT_THROW(mesh.SetColors(MeshBuffer<Color>(4)), std::invalid_argument);
    EXPECT_EQ(mesh.triangleCount(), 1u);
    EXPECT_EQ(mesh.vertexCount(), 3u);
    // An unchanged revision shows that no refused call counted as a change.
    EXPECT_EQ(mesh.revision(), revision);
}

TEST(MeshTest, NewPositionsOfAnotherCountDropTheOldAttributes) {
    Mesh mesh;
    mesh.SetVertices(std::vector<Vector3>(3));
    mesh.SetColors(std::vector<Color>(3));
    // Allowed here because no triangles refer to the old vertices. Three colours cannot serve four
    // positions, so they are dropped, while the later swap of four for four keeps them.
    mesh.SetVertices(std::vector<Vector3>(4));
    EXPECT_FALSE(mesh.HasColors());
    mesh.SetColors(std::vector<Color>(4));
    mesh.SetVertices(std::vector<Vector3>(4, Vector3(1.0f)));
    EXPECT_TRUE(mesh.HasColors());
}

// The box is worked out four points at a time: every count around those blocks, with each axis's
// extremes anywhere, gives what taking the points one at a time gives.
TEST(MeshTest, BoundsHoldEveryPointWhateverTheCount) {
    // A fixed seed repeats the same points on each run, so a failure can be reproduced.
    std::mt19937 random(20261223);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    // Counts 1 to 14 cover no full block up to three full blocks, with every possible remainder of
    // zero to three points.
    for (std::size_t count = 1; count <= 14; ++count) {
        for (int round = 0; round < 20; ++round) {
            std::vector<Vector3> points(count);
            for (Vector3& point : points) {
                point = {coordinate(random), coordinate(random), coordinate(random)};
            }
            // Starting from a real point matters: starting from zero would pull the origin into
            // every box.
            Vector3 low = points.front();
            Vector3 high = points.front();
            for (const Vector3& point : points) {
                low = glm::min(low, point);
                high = glm::max(high, point);
            }
            // Compared exactly. Minimum and maximum do not round, so only the last step can
            // differ, and Enclosing must work out centre and half size with matching arithmetic.
            EXPECT_EQ(Bounds::Enclosing(points), (Bounds{(low + high) * 0.5f, (high - low) * 0.5f}))
                << count << " points";
        }
    }
}

TEST(MeshTest, ACopyIsIndependentAndNamedApartForTheGpuCache) {
    const Mesh original = Triangle({1, 1, 1, 1});
    Mesh copy = original;
    // With equal ids a cache could take the two for one mesh and draw the copy with the original's
    // data.
    EXPECT_NE(copy.id(), original.id());
    copy.SetVertices(std::vector<Vector3>{{5, 5, 5}, {6, 5, 5}, {5, 6, 5}});
    ExpectNear(original.vertices()[0], {0, 0, 0});
    // Read after SetVertices, so that the difference below comes from RecalculateNormals alone.
    const std::uint32_t before = copy.revision();
    copy.RecalculateNormals();
    EXPECT_NE(copy.revision(), before);
}

}  // namespace
}  // namespace engine
