// The coarser makes of primitives drawn far away: their counts, how deep their faces lie, the
// level picked for a size on screen, and which mesh a holder hands the renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneApi.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// Builds a description from the few fields these tests vary. Fields not passed, such as the
// height, keep the defaults of PrimitiveDesc. A count of 0 asks for the shape's own default, so a
// sphere given 0 and 0 resolves to 12 segments and 8 rings.
PrimitiveDesc Desc(PrimitiveShape shape, int segments, int rings, float radius = 0.5f) {
    PrimitiveDesc desc;
    desc.shape = shape;
    desc.radius = radius;
    desc.segments = segments;
    desc.rings = rings;
    return desc;
}

// Levels run from 0, the full mesh, up to this one. Tests use it instead of a fixed number so they
// still hold if the count of levels changes.
constexpr int kCoarsest = kPrimitiveDetailLevels - 1;

// One description, the level asked for, and the counts that must come out. The fields are filled
// by position, so their order matters to the cases below.
struct CoarserCase {
    const char* name;
    PrimitiveDesc desc;
    int level;
    int segments;
    int rings;
};

class CoarserPrimitiveTest : public ::testing::TestWithParam<CoarserCase> {};

// Only the counts may change with the level. Shape and radius must come through exactly, hence the
// plain equality on a float.
TEST_P(CoarserPrimitiveTest, HasTheCountsOfItsLevel) {
    const CoarserCase& c = GetParam();
    const PrimitiveDesc coarser = CoarserPrimitive(c.desc, c.level);
    EXPECT_EQ(coarser.shape, c.desc.shape);
    EXPECT_EQ(coarser.radius, c.desc.radius);
    EXPECT_EQ(coarser.segments, c.segments);
    EXPECT_EQ(coarser.rings, c.rings);
}

// A level cuts both counts: at level 1 a 9 by 6 sphere becomes 7 by 5, and a default capsule goes
// from 12 segments to 9. The cases also fix the limits: a sphere stops at 4 segments and 2 rings
// unless it began with fewer, a capsule keeps at least one ring, and a level outside the range is
// clamped, so -1 acts as 0 and 7 as the coarsest.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CoarserPrimitiveTest,
    ::testing::Values(
        CoarserCase{"full level resolves default counts", Desc(PrimitiveShape::Sphere, 0, 0), 0, 12,
                    8},
        CoarserCase{"sphere one level down", Desc(PrimitiveShape::Sphere, 9, 6), 1, 7, 5},
        CoarserCase{"sphere at the coarsest is an octahedron", Desc(PrimitiveShape::Sphere, 9, 6),
                    kCoarsest, 4, 2},
        CoarserCase{"no level adds segments to a sphere made with fewer",
                    Desc(PrimitiveShape::Sphere, 3, 2), kCoarsest, 3, 2},
        CoarserCase{"capsule keeps a ring on each cap", Desc(PrimitiveShape::Capsule, 5, 1),
                    kCoarsest, 3, 1},
        CoarserCase{"default capsule", Desc(PrimitiveShape::Capsule, 0, 0), 1, 9, 2},
        CoarserCase{"cylinder halfway", Desc(PrimitiveShape::Cylinder, 12, 0), 2, 6, 0},
        CoarserCase{"plane keeps its subdivisions", Desc(PrimitiveShape::Plane, 0, 0), kCoarsest, 0,
                    10},
        CoarserCase{"levels below the range are the full one", Desc(PrimitiveShape::Sphere, 9, 6),
                    -1, 9, 6},
        CoarserCase{"levels above the range are the coarsest", Desc(PrimitiveShape::Sphere, 9, 6),
                    7, 4, 2}),
    [](const auto& info) {
        // GoogleTest rejects parameter names with spaces or punctuation. Only spaces are replaced
        // here, so case names may hold just letters, digits and spaces, and must be unique.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Every rounded shape at a few counts, and the stickman's own parts.
std::vector<PrimitiveDesc> RoundShapes() {
    std::vector<PrimitiveDesc> shapes;
    for (const PrimitiveShape shape :
         {PrimitiveShape::Sphere, PrimitiveShape::Capsule, PrimitiveShape::Cylinder}) {
        // The pairs cover the defaults (0, 0), counts already close to the minimum (5, 1), and two
        // finer ones, so that both the clamping and the reduction are exercised.
        for (const auto& [segments, rings] : {std::pair{0, 0}, {5, 1}, {9, 6}, {16, 5}}) {
            PrimitiveDesc desc = Desc(shape, segments, rings, 0.3f);
            // Taller than twice the radius (0.6), so the capsule has a straight part between its
            // caps.
            desc.height = 1.4f;
            shapes.push_back(desc);
        }
    }
    return shapes;
}

TEST(PrimitiveDetailTest, CoarserLevelsHaveNoMoreTrianglesAndStayInsideTheFullBounds) {
    for (const PrimitiveDesc& desc : RoundShapes()) {
        const Mesh full = MakePrimitive(desc);
        std::size_t previous = full.triangleCount();
        for (int level = 1; level < kPrimitiveDetailLevels; ++level) {
            const Mesh coarser = MakePrimitive(CoarserPrimitive(desc, level));
            // Not strictly fewer: a shape already at its minimum counts has nothing left to lose,
            // so two neighbouring levels may be equal.
            EXPECT_LE(coarser.triangleCount(), previous) << level;
            EXPECT_GT(coarser.triangleCount(), 0u);
            previous = coarser.triangleCount();
            // The renderer culls every level with the sphere around the full mesh's bounds.
            const Bounds bounds = full.bounds();
            for (const Vector3& vertex : coarser.vertices()) {
                // The radius of that culling sphere is half the diagonal of the bounds. A vertex
                // beyond it could make a visible object vanish at the screen's edge; the small
                // slack only absorbs float rounding.
                EXPECT_LE(glm::length(vertex - bounds.center), glm::length(bounds.extents) + 1e-5f);
            }
        }
    }
}

// The deepest a face's centre lies inside the sphere it stands for, measured on the mesh.
float DeepestFaceOfSphere(const Mesh& mesh, float radius) {
    // Takes the sphere to be centred on the origin, so a face centre's depth is the radius minus
    // its distance from there. For an octahedron of radius 2, the face through (2,0,0), (0,2,0)
    // and (0,0,2) has its centre at (2/3, 2/3, 2/3), about 1.155 from the origin, so it lies about
    // 0.845 deep.
    float deepest = 0.0f;
    const auto vertices = mesh.vertices();
    const auto triangles = mesh.triangles();
    // The index list is flat, with three entries for each triangle.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector3 centre =
            (vertices[triangles[i]] + vertices[triangles[i + 1]] + vertices[triangles[i + 2]]) /
            3.0f;
        deepest = std::max(deepest, radius - glm::length(centre));
    }
    return deepest;
}

// The estimate must never be below the measured depth, or a level could be picked whose error is
// larger than allowed. It must also stay within twice the measured depth, or full detail would be
// kept for longer than needed. For the 4 by 2 sphere that leaves roughly 0.845 to 1.69.
TEST(PrimitiveDetailTest, FacetDepthBoundsHowDeepTheFacesOfASphereLie) {
    for (const auto& [segments, rings] : {std::pair{4, 2}, {6, 4}, {9, 6}, {12, 8}, {24, 16}}) {
        const PrimitiveDesc desc = Desc(PrimitiveShape::Sphere, segments, rings, 2.0f);
        const float measured = DeepestFaceOfSphere(MakePrimitive(desc), desc.radius);
        const float estimate = PrimitiveFacetDepth(desc);
        EXPECT_GE(estimate, measured) << segments << "x" << rings;
        EXPECT_LE(estimate, 2.0f * measured) << segments << "x" << rings;  // and not far above
    }
}

TEST(PrimitiveDetailTest, FacetDepthGrowsWithEachCoarserLevelAndIsZeroForFlatShapes) {
    for (const PrimitiveDesc& desc : RoundShapes()) {
        float previous = PrimitiveFacetDepth(desc);
        EXPECT_GT(previous, 0.0f);
        for (int level = 1; level < kPrimitiveDetailLevels; ++level) {
            const float depth = PrimitiveFacetDepth(CoarserPrimitive(desc, level));
            // Equality is allowed because clamped counts can make two levels identical. Level
            // selection relies on depths that never shrink as the level rises.
            EXPECT_GE(depth, previous);
            previous = depth;
        }
    }
    const float radius = 1.0f;
    // With 4 segments the cross-section is a square, and the middle of a side lies cos(45°) of the
    // radius from the axis: 1 - 0.707 gives a depth of about 0.293.
    EXPECT_NEAR(PrimitiveFacetDepth(Desc(PrimitiveShape::Cylinder, 4, 0, radius)),
                radius * (1.0f - std::cos(std::numbers::pi_v<float> / 4.0f)), 1e-6f);
    EXPECT_EQ(PrimitiveFacetDepth(Desc(PrimitiveShape::Box, 0, 0)), 0.0f);
    EXPECT_EQ(PrimitiveFacetDepth(Desc(PrimitiveShape::Plane, 0, 0)), 0.0f);
}

TEST(PrimitiveDetailTest, PicksTheCoarsestLevelWhoseDifferenceStaysWithinThePixelError) {
    // Entry 0 belongs to level 1 and entry 1 to level 2; level 0 needs none. A level qualifies
    // when its depth times the pixels per unit is at most the allowed error: 0.05 * 20 is exactly
    // 1 pixel, so level 2 is taken, while 0.05 * 21 is 1.05 and falls back to level 1. Infinity
    // and NaN must end at full detail.
    const std::vector<float> extraDepths{0.01f, 0.05f};
    const struct {
        float pixelsPerUnit;
        int level;
    } cases[] = {
        {1000.0f, 0},  // up close: full detail
        {101.0f, 0},
        {100.0f, 1},  // exactly at the error
        {21.0f, 1},
        {20.0f, 2},
        {0.0f, 2},
        {std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DetailLevelFor(extraDepths, c.pixelsPerUnit, 1.0f), c.level) << c.pixelsPerUnit;
    }
    EXPECT_EQ(DetailLevelFor(extraDepths, 100.0f, 5.0f), 2);  // a looser error goes coarser
    // With no coarser levels to choose from, even a size of zero on screen gives level 0.
    EXPECT_EQ(DetailLevelFor({}, 0.0f, 1.0f), 0);
}

class MeshForDetailTest : public ::testing::Test {
protected:
    // GoogleTest builds the fixture anew for each test, so meshes replaced in one test do not
    // reach the next.
    testing::TestEngine engine_{DELVE_RENDER_FIXTURES, RegisterRenderTypes};
};

TEST_F(MeshForDetailTest, APrimitiveAndItsCopiesShareCoarserMeshesFarAway) {
    Scene& scene = engine_.Load("Figure");
    MeshFilter& head = *scene.Find("Head")->GetComponent<MeshFilter>();
    const std::shared_ptr<Mesh>& full = head.sharedMesh();
    // The comparisons here are between pointers: the very same mesh object must come back, not an
    // equal one.
    EXPECT_EQ(head.MeshForDetail(1e6f, 1.0f), full);
    const std::shared_ptr<Mesh> far = head.MeshForDetail(1.0f, 1.0f);
    ASSERT_NE(far, nullptr);
    EXPECT_LT(far->triangleCount(), full->triangleCount());

    GameObject& copy = Instantiate(head.gameObject());
    // The copy must get the coarse mesh already made for the original, so that many copies cost no
    // extra meshes.
    EXPECT_EQ(copy.GetComponent<MeshFilter>()->MeshForDetail(1.0f, 1.0f), far);

    // A box looks the same at every level.
    MeshFilter& crate = *scene.Find("CrateLeft")->GetComponent<MeshFilter>();
    EXPECT_EQ(crate.MeshForDetail(0.0f, 1.0f), crate.sharedMesh());
}

TEST_F(MeshForDetailTest, MeshesSetByCodeOrOwnCopiesAreDrawnAsTheyAre) {
    Scene& scene = engine_.Load("Figure");
    MeshFilter& head = *scene.Find("Head")->GetComponent<MeshFilter>();
    // Fine enough that a coarser version would be possible. It must still be drawn as given, since
    // a mesh set by code has no primitive description to rebuild it from.
    auto baked = std::make_shared<Mesh>(MakeSphere(0.3f, 16, 12));
    head.SetSharedMesh(baked);
    EXPECT_EQ(head.MeshForDetail(0.0f, 1.0f), baked);
    GameObject& copy = Instantiate(head.gameObject());
    EXPECT_EQ(copy.GetComponent<MeshFilter>()->MeshForDetail(0.0f, 1.0f), baked);

    MeshFilter& torso = *scene.Find("Torso")->GetComponent<MeshFilter>();
    // Asking for mesh() gives the filter a mesh of its own that the caller may edit. A coarser
    // primitive would hide such edits, so the same address must come back even at zero pixels per
    // unit.
    Mesh& own = torso.mesh();
    EXPECT_EQ(torso.MeshForDetail(0.0f, 1.0f).get(), &own);
}

}  // namespace
}  // namespace engine
