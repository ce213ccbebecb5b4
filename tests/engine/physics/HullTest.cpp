// Convex hull colliders: points that span a volume make a solid, however small; points that
// lie in one plane or along one line (relative to how far they spread) make no shape, which
// the log reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTestWorld.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneApi.h"

namespace engine::testing {
namespace {

constexpr const char* kNoVolume = "do not span a volume";

// The corners of a box of `size` centred on `center`.
std::vector<Vector3> Corners(Vector3 center, Vector3 size) {
    std::vector<Vector3> points;
    for (int i = 0; i < 8; ++i) {
        points.push_back(center + 0.5f * size *
                                      Vector3((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                                              (i & 4) ? 1.0f : -1.0f));
    }
    return points;
}

// A tetrahedron of edge about `size` standing on `base`.
std::vector<Vector3> Tetrahedron(Vector3 base, float size) {
    return {base, base + Vector3(size, 0, 0), base + Vector3(0, 0, size),
            base + Vector3(0.3f * size, size, 0.3f * size)};
}

// `count` points along the segment from `from` to `to`, each pushed `jitter` off it sideways.
std::vector<Vector3> Along(Vector3 from, Vector3 to, int count, float jitter) {
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        const float side = (i % 2 == 0 ? 1.0f : -1.0f) * jitter;
        points.push_back(glm::mix(from, to, t) + Vector3(0, side, (i % 3 - 1) * jitter));
    }
    return points;
}

struct HullCase {
    const char* name;
    std::vector<Vector3> points;
    bool solid;
};

std::vector<HullCase> Cases() {
    std::vector<Vector3> repeatedFirst = Tetrahedron(Vector3(0), 0.03f);
    repeatedFirst.insert(repeatedFirst.begin(), 3, repeatedFirst.front());
    std::vector<Vector3> flatPebble = Corners(Vector3(0), Vector3(0.04f, 0.0f, 0.03f));
    flatPebble.push_back(Vector3(0.01f, 0.000001f, 0.005f));  // float noise off the plane
    return {
        {"metre cube", Corners(Vector3(0), Vector3(1.0f)), true},
        {"three-centimetre pebble", Corners(Vector3(0), Vector3(0.03f, 0.02f, 0.025f)), true},
        {"pebble far from its object's origin",
         Corners(Vector3(40.0f, 3.0f, -25.0f), Vector3(0.03f, 0.02f, 0.025f)), true},
        {"two-millimetre tetrahedron", Tetrahedron(Vector3(0), 0.002f), true},
        {"millimetre-thick sheet", Corners(Vector3(0), Vector3(1.0f, 0.001f, 1.0f)), true},
        {"first point repeated", repeatedFirst, true},
        {"flat square", Corners(Vector3(0), Vector3(2.0f, 0.0f, 2.0f)), false},
        {"flat pebble", flatPebble, false},
        {"sheet thinner than a ten-thousandth of its width",
         Corners(Vector3(0), Vector3(1.0f, 0.00005f, 1.0f)), false},
        {"points along a line", Along(Vector3(-1, 0, 0), Vector3(1, 0, 0), 8, 0.0f), false},
        {"short line with float noise",
         Along(Vector3(0, 0, 0), Vector3(0.03f, 0.01f, 0), 6, 0.000001f), false},
        {"one place", std::vector<Vector3>(5, Vector3(0.2f, 0.1f, 0.0f)), false},
        {"three points", {Vector3(0), Vector3(1, 0, 0), Vector3(0, 1, 0)}, false},
    };
}

class HullTest : public PhysicsTestWorld {};

TEST_F(HullTest, SolidWhenThePointsSpanAVolumeForTheirSize) {
    for (const HullCase& hull : Cases()) {
        SCOPED_TRACE(hull.name);
        GameObject& object = Spawn(hull.name, Vector3(0, 10, 0));
        object.AddComponent<MeshCollider>().SetPoints(hull.points);
        LogCapture logged;
        physics_.SyncTransforms();
        EXPECT_EQ(logged.ContainsError(kNoVolume), !hull.solid) << logged.Joined();

        // A ray down through the middle of the points finds the hull only when it is solid.
        Vector3 middle(0.0f);
        for (const Vector3& p : hull.points) {
            middle += p / static_cast<float>(hull.points.size());
        }
        const Vector3 above = object.transform().position() + middle + Vector3(0, 5, 0);
        const std::optional<RaycastHit> hit = physics_.Raycast(above, Vector3(0, -1, 0), 10.0f);
        EXPECT_EQ(hit.has_value(), hull.solid);
        if (hit && hull.solid) {
            EXPECT_EQ(hit->collider->name(), hull.name);
        }
        Destroy(object);
        Step();
    }
}

TEST_F(HullTest, ClosestPointOfASmallHullIsOnItsSurface) {
    auto& pebble = Spawn("Pebble", Vector3(2, 0, 0)).AddComponent<MeshCollider>();
    pebble.SetPoints(Corners(Vector3(0), Vector3(0.04f)));
    physics_.SyncTransforms();
    const Vector3 nearest = physics_.ClosestPoint(pebble, Vector3(3, 0, 0));
    EXPECT_NEAR(nearest.x, 2.02f, 1e-3f);
    EXPECT_NEAR(nearest.y, 0.0f, 1e-3f);
    EXPECT_NEAR(nearest.z, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
