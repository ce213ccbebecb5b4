/*
 * Builds each primitive shape from a description and checks the resulting mesh against hand-worked
 * triangle counts and bounds. A table of cases feeds one parameterized test, which also checks
 * that vertices are not shared and that there is a normal for each. The cases include sizes and
 * counts that have to be clamped or replaced by defaults. Two separate tests cover the direction
 * of a plane's normals and the shape names that content may use.
 */
#include <gtest/gtest.h>

#include "engine/render/Primitives.h"

namespace engine {
namespace {

struct PrimitiveCase {
    const char* name;
    PrimitiveDesc desc;
    std::size_t triangles;
    Vector3 size;  // of the bounds
    Vector3 centre = Vector3(0.0f);
};

// Takes each field explicitly, so a case shows its whole input; those a shape does not use are
// passed as 0 or {}. A count of 0 selects the default, which for a plane is 10 by 10 cells, or 200
// triangles.
PrimitiveDesc Desc(PrimitiveShape shape, Vector3 size, float radius, float height, int segments,
                   int rings) {
    PrimitiveDesc desc;
    desc.shape = shape;
    desc.size = size;
    desc.radius = radius;
    desc.height = height;
    desc.segments = segments;
    desc.rings = rings;
    return desc;
}

class PrimitivesTest : public ::testing::TestWithParam<PrimitiveCase> {};

// A sphere's end rings have one triangle per segment and the others two, giving 2 * segments *
// (rings - 1): 12 by 8 makes 168. Counts of 1 and 1 are raised to 3 and 2, giving 6 triangles;
// corners at 0, 120 and 240 degrees then span x from -0.5 to 1, hence the width of 1.5 and the
// centre at 0.25. A capsule shorter than its width loses its straight band, 2 * 8 triangles in the
// case here.
TEST_P(PrimitivesTest, HasTheTriangleCountAndBoundsItsSizesGive) {
    const PrimitiveCase& c = GetParam();
    const Mesh mesh = MakePrimitive(c.desc);
    EXPECT_EQ(mesh.triangleCount(), c.triangles);
    EXPECT_EQ(mesh.vertexCount(), c.triangles * 3);  // flat shaded: no shared corners
    EXPECT_EQ(mesh.normals().size(), mesh.vertexCount());
    const Bounds bounds = mesh.bounds();
    EXPECT_NEAR(glm::length(bounds.center - c.centre), 0.0f, 1e-5f);
    EXPECT_NEAR(bounds.size().x, c.size.x, 1e-4f);
    EXPECT_NEAR(bounds.size().y, c.size.y, 1e-4f);
    EXPECT_NEAR(bounds.size().z, c.size.z, 1e-4f);
}

// Segment counts divisible by 4 put vertices on the x and z extremes, so those bounds are exact.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitivesTest,
    ::testing::Values(
        PrimitiveCase{"box", Desc(PrimitiveShape::Box, {1, 2, 3}, 0, 0, 0, 0), 12, {1, 2, 3}},
        PrimitiveCase{
            "sphere", Desc(PrimitiveShape::Sphere, {}, 0.5f, 0, 12, 8), 2 * 12 * 7, {1, 1, 1}},
        PrimitiveCase{"sphere at its minimum counts",
                      Desc(PrimitiveShape::Sphere, {}, 1.0f, 0, 1, 1),
                      2 * 3 * 1,
                      {1.5f, 2.0f, 1.7320508f},
                      {0.25f, 0, 0}},
        PrimitiveCase{"capsule",
                      Desc(PrimitiveShape::Capsule, {}, 0.25f, 2.0f, 8, 3),
                      4 * 8 * 3,
                      {0.5f, 2.0f, 0.5f}},
        PrimitiveCase{"capsule shorter than its width is a sphere",
                      Desc(PrimitiveShape::Capsule, {}, 0.5f, 0.2f, 8, 2),
                      4 * 8 * 2 - 2 * 8,
                      {1, 1, 1}},
        PrimitiveCase{
            "cylinder", Desc(PrimitiveShape::Cylinder, {}, 1.0f, 3.0f, 16, 0), 4 * 16, {2, 3, 2}},
        PrimitiveCase{
            "plane", Desc(PrimitiveShape::Plane, {4, 9, 6}, 0, 0, 0, 3), 2 * 3 * 3, {4, 0, 6}},
        PrimitiveCase{"default plane subdivisions",
                      Desc(PrimitiveShape::Plane, {10, 0, 10}, 0, 0, 0, 0),
                      200,
                      {10, 0, 10}},
        PrimitiveCase{
            "negative size", Desc(PrimitiveShape::Box, {-1, 1, 1}, 0, 0, 0, 0), 12, {0, 1, 1}},
        PrimitiveCase{"none", Desc(PrimitiveShape::None, {1, 1, 1}, 1, 1, 1, 1), 0, {0, 0, 0}}),
    [](const auto& info) {
        std::string name = info.param.name;
        // The cast matters because std::isalnum is undefined for negative char values.
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(PrimitivesTest, PlaneFacesUp) {
    const Mesh plane = MakePlane({2, 2}, 2);
    for (const Vector3& normal : plane.normals()) {
        // The length of the difference checks direction and unit length at once.
        EXPECT_NEAR(glm::length(normal - kUp), 0.0f, 1e-6f);
    }
}

TEST(PrimitivesTest, ShapeNamesAsContentWritesThem) {
    // Starts as None so that the first check proves the lookup wrote the value. Names are
    // case-sensitive, and content says "Cube" for what the code calls Box.
    PrimitiveShape shape = PrimitiveShape::None;
    EXPECT_TRUE(EnumFromName("Capsule", shape));
    EXPECT_EQ(shape, PrimitiveShape::Capsule);
    EXPECT_TRUE(EnumFromName("Cube", shape));
    EXPECT_EQ(shape, PrimitiveShape::Box);
    EXPECT_FALSE(EnumFromName("capsule", shape));
}

}  // namespace
}  // namespace engine
