// Emission shapes: where each one puts particles and which way it sends them, and how the
// object's scale stretches them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/particles/ParticleShape.h"
#include "engine/time/Random.h"

namespace engine {
namespace {

// Enough samples for the `sometimes` condition of each case to be met with the fixed seed; a much
// smaller number could miss the outer part of a shape.
constexpr int kSamples = 300;

// Rounding can leave the z of a unit vector slightly above 1, where acos gives NaN, hence the
// clamp. The direction has to be of unit length for z to be the cosine of the angle.
float DegreesFromForward(Vector3 direction) {
    return glm::degrees(std::acos(std::clamp(direction.z, -1.0f, 1.0f)));
}

// `always` alone would also accept a shape that puts every particle at its centre, so `sometimes`
// asks for a sample near the edge.
struct ShapeCase {
    const char* name;
    ParticleShape shape;
    Vector3 scale;
    // Holds for every sample.
    std::function<bool(const ParticleSpawn&)> always;
    // Holds for at least one: the shape really spreads out as far as it should.
    std::function<bool(const ParticleSpawn&)> sometimes;
};

// Fills in a shape in one expression for the case table. Sizes that a shape type does not use can
// be left at their defaults.
ParticleShape Shape(EmitterShape type, float radius, float angle = 0.0f,
                    Vector3 box = Vector3(1.0f)) {
    ParticleShape shape;
    shape.shapeType = type;
    shape.radius = radius;
    shape.angle = angle;
    shape.boxSize = box;
    return shape;
}

class ParticleShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ParticleShapeTest, PlacesAndAimsParticles) {
    const ShapeCase& c = GetParam();
    // The fixed seed gives each run the same samples, so a failing case fails again in the same
    // way.
    Random random(3);
    bool seen = false;
    for (int i = 0; i < kSamples; ++i) {
        const ParticleSpawn spawn = c.shape.Sample(c.scale, random);
        // Unit length is asked for in the scaled case too: scale may stretch where particles
        // start, but must not lengthen their direction.
        ASSERT_NEAR(glm::length(spawn.direction), 1.0f, 1e-4f);
        ASSERT_TRUE(c.always(spawn))
            << "position " << spawn.position.x << ", " << spawn.position.y << ", "
            << spawn.position.z << " direction " << spawn.direction.x << ", " << spawn.direction.y
            << ", " << spawn.direction.z;
        // One hit is enough; after it the condition is no longer evaluated.
        seen = seen || c.sometimes(spawn);
    }
    EXPECT_TRUE(seen);
}

const Vector3 kUnit{1.0f};

INSTANTIATE_TEST_SUITE_P(
    Shapes, ParticleShapeTest,
    ::testing::Values(
        ShapeCase{"SphereOutwardFromCentre", Shape(EmitterShape::Sphere, 2.0f), kUnit,
                  [](const ParticleSpawn& s) {
                      // Within a thousandth of the centre the position gives no dependable
                      // direction, and at zero the division would fail, so the outward check is
                      // skipped there. Elsewhere a dot product above 0.9999 allows less than one
                      // degree between the direction and the line from the centre.
                      const float distance = glm::length(s.position);
                      return distance <= 2.0f + 1e-4f &&
                             (distance < 1e-3f ||
                              glm::dot(s.direction, s.position / distance) > 0.9999f);
                  },
                  [](const ParticleSpawn& s) { return glm::length(s.position) > 1.8f; }},
        ShapeCase{"HemisphereAlongForward", Shape(EmitterShape::Hemisphere, 1.0f), kUnit,
                  [](const ParticleSpawn& s) {
                      // Only the half in front of the object is used, for positions and directions
                      // alike. The condition below asks for z under 0.2, a direction more than 78
                      // degrees off forward, so the spread reaches almost to the side.
                      return s.position.z >= 0.0f && s.direction.z >= 0.0f &&
                             glm::length(s.position) <= 1.0f + 1e-4f;
                  },
                  [](const ParticleSpawn& s) { return s.direction.z < 0.2f; }},
        ShapeCase{"ConeWithinItsAngle", Shape(EmitterShape::Cone, 0.5f, 30.0f), kUnit,
                  [](const ParticleSpawn& s) {
                      // The cone starts from a flat disc at z 0, so z is compared exactly. The
                      // angle is measured from the forward axis to the side, so 30 degrees opens
                      // the cone by 60 in all.
                      return s.position.z == 0.0f &&
                             glm::length(Vector2(s.position)) <= 0.5f + 1e-4f &&
                             DegreesFromForward(s.direction) <= 30.0f + 1e-3f;
                  },
                  [](const ParticleSpawn& s) { return DegreesFromForward(s.direction) > 25.0f; }},
        ShapeCase{"NarrowConeStraightAhead", Shape(EmitterShape::Cone, 0.0f, 0.0f), kUnit,
                  [](const ParticleSpawn& s) {
                      // Zero radius and zero angle must give a clean straight line from the
                      // origin, without NaN from a vanishing disc. There is no spread to look for,
                      // so the second condition is simply true.
                      return s.position == Vector3(0.0f) && s.direction.z > 0.99999f;
                  },
                  [](const ParticleSpawn&) { return true; }},
        ShapeCase{"BoxInsideAlongForward",
                  Shape(EmitterShape::Box, 0.0f, 0.0f, Vector3(2.0f, 4.0f, 6.0f)), kUnit,
                  [](const ParticleSpawn& s) {
                      // `boxSize` is the full edge length, so a box of 2 x 4 x 6 reaches 1, 2 and
                      // 3 from its centre. The direction is not spread at all and can be compared
                      // exactly.
                      return std::fabs(s.position.x) <= 1.0f && std::fabs(s.position.y) <= 2.0f &&
                             std::fabs(s.position.z) <= 3.0f && s.direction == kForward;
                  },
                  [](const ParticleSpawn& s) { return std::fabs(s.position.z) > 2.5f; }},
        ShapeCase{"ScaleStretchesTheShape", Shape(EmitterShape::Sphere, 1.0f),
                  Vector3(3.0f, 1.0f, 1.0f),
                  [](const ParticleSpawn& s) {
                      // Scale works per axis: x may reach 3 while y still ends at 1. The condition
                      // below wants an x beyond 2, which an unscaled sphere of radius 1 could not
                      // give.
                      return std::fabs(s.position.x) <= 3.0f + 1e-4f &&
                             std::fabs(s.position.y) <= 1.0f + 1e-4f;
                  },
                  [](const ParticleSpawn& s) { return std::fabs(s.position.x) > 2.0f; }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine
