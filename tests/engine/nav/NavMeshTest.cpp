// The mesh on its own: building from triangles, paths, nearest walkable points, rays, errors.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "NavTestGeometry.h"
#include "engine/base/Log.h"
#include "engine/nav/NavMesh.h"

namespace engine {
namespace {

using testing::AddBox;
using testing::AddGround;
using testing::FlatDistance;

// Floor from -10 to 10 with a 4 x 4 pillar in the middle.
NavMeshGeometry FloorWithPillar() {
    NavMeshGeometry geometry;
    // The corners are given as X and Z, with the ground lying at height 0.
    AddGround(geometry, {-10, -10}, {10, 10});
    AddBox(geometry, {-2, 0, -2}, {2, 3, 2}, NavArea::Obstacle);
    return geometry;
}

std::unique_ptr<NavMesh> Build(const NavMeshGeometry& geometry,
                               const NavMeshBuildSettings& settings = {}) {
    // A failed build is noted here with the builder's reason, and null is returned. ASSERT cannot
    // be used in a function that returns a value, so callers must check the pointer before using
    // it.
    NavMeshBuildResult built = NavMesh::Build(geometry, settings);
    EXPECT_TRUE(built.mesh) << built.error;
    // The mesh is a member of a local and not the local itself, so it is not moved implicitly, and
    // a unique_ptr cannot be copied.
    return std::move(built.mesh);
}

// Height is ignored, and a point exactly on a side counts as outside.
bool InsidePillar(Vector3 p) {
    return std::abs(p.x) < 2.0f && std::abs(p.z) < 2.0f;
}

TEST(NavMeshTest, PathBendsAroundAnObstacleWithoutCrossingIt) {
    const std::unique_ptr<NavMesh> mesh = Build(FloorWithPillar());
    ASSERT_TRUE(mesh);
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({-6, 0, 0.5f}, {6, 0, 0.5f}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // Going round takes at least one corner between the start and the end.
    ASSERT_GE(path.corners.size(), 3u) << "a straight line would go through the pillar";
    EXPECT_NEAR(FlatDistance(path.corners.front(), {-6, 0, 0.5f}), 0.0f, 1e-3f);
    EXPECT_NEAR(FlatDistance(path.corners.back(), {6, 0, 0.5f}), 0.0f, 1e-3f);
    for (std::size_t i = 0; i + 1 < path.corners.size(); ++i) {
        // Each segment is walked in hundredths. Rounding may make t miss exactly 1, but that point
        // is where the next segment starts, and the last corner has been checked against the goal
        // above.
        for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
            const Vector3 p = glm::mix(path.corners[i], path.corners[i + 1], t);
            ASSERT_FALSE(InsidePillar(p)) << "segment " << i << " crosses the pillar at t " << t;
            // The agent's radius keeps it off the pillar's sides too.
            EXPECT_GE(std::max(std::abs(p.x), std::abs(p.z)), 2.0f + 0.35f);
        }
    }
}

struct SampleCase {
    const char* what;
    Vector3 point;
    // Measured to the walkable edge. From x 12 that edge, at 9.55, is 2.45 away: within 3 but not
    // within 2. From z 1 inside the pillar the edge at 2.45 is 1.45 away: within 2.6 but not
    // within 1.2.
    float maxDistance;
    bool found;
    Vector3 expected;  // where it lands, when found
};

class NavMeshSampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(NavMeshSampleTest, FindsTheNearestWalkablePointOnlyWithinTheRadius) {
    // Being static, the mesh is built once, by the first case to run, and shared by the rest.
    static const std::unique_ptr<NavMesh> mesh = Build(FloorWithPillar());
    ASSERT_TRUE(mesh);
    const SampleCase& c = GetParam();
    NavMeshHit hit;
    EXPECT_EQ(mesh->SamplePosition(c.point, c.maxDistance, hit), c.found);
    // The flag in the hit has to agree with the returned value, on a miss as well.
    EXPECT_EQ(hit.hit, c.found);
    if (c.found) {
        EXPECT_NEAR(hit.position.x, c.expected.x, 0.2f);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.15f);
        EXPECT_NEAR(hit.position.z, c.expected.z, 0.2f);
        // The distance is the full one in space, height included: from {5, 1, 5} down to the floor
        // it is about 1.
        EXPECT_NEAR(hit.distance, glm::distance(hit.position, c.point), 1e-4f);
        EXPECT_LE(hit.distance, c.maxDistance);
    }
}

// The floor's walkable edge is the agent radius (0.4, on a 0.15 grid: 0.45) inside its border.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshSampleTest,
    ::testing::Values(
        SampleCase{"above the floor", {5, 1, 5}, 1.5f, true, {5, 0, 5}},
        SampleCase{"beside the floor, within reach", {12, 0, 0}, 3.0f, true, {9.55f, 0, 0}},
        SampleCase{"beside the floor, out of reach", {12, 0, 0}, 2.0f, false, {}},
        SampleCase{"in the pillar, within reach", {0, 0, 1}, 2.6f, true, {0, 0, 2.45f}},
        SampleCase{"in the pillar, out of reach", {0, 0, 1}, 1.2f, false, {}},
        // Inside the search box but not the sphere: 2.3 along X and Z is 3.25 away.
        SampleCase{"off a corner, in the box only", {11.85f, 0, 11.85f}, 2.5f, false, {}},
        SampleCase{"negative radius", {5, 0, 5}, -1.0f, false, {}},
        SampleCase{"not a number", {NAN, 0, 0}, 5.0f, false, {}}),
    [](const ::testing::TestParamInfo<SampleCase>& info) {
        // GoogleTest allows letters, digits and underscores in these names, so each other
        // character becomes an underscore: "above the floor" turns into above_the_floor. Two
        // descriptions that become equal this way would clash.
        std::string name = info.param.what;
        for (char& c : name) {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char may hold.
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(NavMeshTest, AnIslandIsReportedUnreachableAndThePathEndsAtTheNearestEdge) {
    NavMeshGeometry geometry;
    AddGround(geometry, {-10, -5}, {0, 5});
    AddGround(geometry, {4, -5}, {10, 5});  // a 4-unit gap of nothing
    const std::unique_ptr<NavMesh> mesh = Build(geometry);
    ASSERT_TRUE(mesh);
    NavMeshPath path;
    // False also covers a path that exists but falls short, so the status is what tells Partial
    // from Invalid.
    EXPECT_FALSE(mesh->CalculatePath({-5, 0, 0}, {7, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_NEAR(path.corners.back().x, -0.45f, 0.2f) << "as near the island as the mainland goes";
    EXPECT_NEAR(path.corners.back().z, 0.0f, 0.2f);

    // The path still holds the corners of the partial result, so this call must empty it and not
    // just set the status.
    EXPECT_FALSE(mesh->CalculatePath({-5, 0, 0}, {30, 0, 0}, path)) << "destination off any mesh";
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST(NavMeshTest, RaycastStopsAtTheObstacleAndPassesInTheOpen) {
    const std::unique_ptr<NavMesh> mesh = Build(FloorWithPillar());
    ASSERT_TRUE(mesh);
    NavMeshHit hit;
    // A raycast returns true when something is in the way. The ray stops at the walkable edge, x
    // -2.45, after 6 - 2.45 = 3.55 units, and the normal points back towards the start.
    EXPECT_TRUE(mesh->Raycast({-6, 0, 0}, {6, 0, 0}, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, -2.45f, 0.2f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.05f);
    EXPECT_NEAR(hit.distance, 6.0f - 2.45f, 0.2f);

    // At z -6 the ray passes clear of the pillar. The same hit is used again, so the flag from the
    // blocked ray must be reset, and the position becomes the end of the ray.
    EXPECT_FALSE(mesh->Raycast({-6, 0, -6}, {6, 0, -6}, hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_NEAR(FlatDistance(hit.position, {6, 0, -6}), 0.0f, 1e-3f);
}

TEST(NavMeshTest, SlopesUpToTheLimitAreWalkable) {
    for (const float degrees : {30.0f, 60.0f}) {
        NavMeshGeometry geometry;
        // This flat part is walkable at either angle, so the build succeeds even when the ramp is
        // too steep and the sample alone decides.
        AddGround(geometry, {-10, -10}, {10, 0});
        // A ramp rising along +Z from the floor's edge.
        const float rise = 10.0f * std::tan(glm::radians(degrees));
        // The ramp is 10 deep, so it rises about 5.8 at 30 degrees and 17.3 at 60.
        const std::array<Vector3, 4> ramp{
            {{-10, 0, 0}, {-10, rise, 10}, {10, rise, 10}, {10, 0, 0}}};
        // Two triangles share the diagonal from corner 0 to corner 2, both wound so that their
        // normals point upwards.
        const std::array<std::uint32_t, 6> triangles{0, 1, 2, 0, 2, 3};
        ASSERT_TRUE(geometry.AddTriangles(ramp, triangles, NavArea::Walkable));
        const std::unique_ptr<NavMesh> mesh = Build(geometry);
        ASSERT_TRUE(mesh);
        NavMeshHit hit;
        // The middle of the ramp. At 60 degrees it is about 8.7 above the flat part, so a radius
        // of 0.3 cannot find the floor instead.
        const Vector3 onRamp(0, rise * 0.5f, 5);
        EXPECT_EQ(mesh->SamplePosition(onRamp, 0.3f, hit), degrees < 45.0f) << degrees;
    }
}

struct BuildFailure {
    const char* what;
    NavMeshBuildSettings settings;
    // Zero adds no ground at all; any other size is centred on the origin.
    Vector2 floorSize;
    // A piece of the expected error, not its whole text.
    const char* message;
};

class NavMeshBuildFailureTest : public ::testing::TestWithParam<BuildFailure> {};

TEST_P(NavMeshBuildFailureTest, SaysWhyAndBuildsNothing) {
    const BuildFailure& c = GetParam();
    NavMeshGeometry geometry;
    if (c.floorSize.x > 0.0f) {
        AddGround(geometry, -c.floorSize * 0.5f, c.floorSize * 0.5f);
    }
    const NavMeshBuildResult built = NavMesh::Build(geometry, c.settings);
    EXPECT_FALSE(built.mesh);
    EXPECT_NE(built.error.find(c.message), std::string::npos) << built.error;
}

// Takes a pointer to a member, so each row of the table can spoil one setting and leave the others
// at their defaults. That way the error can be traced to the setting it names.
NavMeshBuildSettings With(float NavMeshBuildSettings::*field, float value) {
    NavMeshBuildSettings settings;
    settings.*field = value;
    return settings;
}

// The narrow floor shows geometry that is valid but leaves nothing: a radius of 2 takes 2 from
// each side, 4 in all, and the floor is 3 wide. These names already use underscores, so they serve
// as test names unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshBuildFailureTest,
    ::testing::Values(
        BuildFailure{"no_geometry", {}, {0, 0}, "no walkable geometry"},
        BuildFailure{
            "zero_height", With(&NavMeshBuildSettings::agentHeight, 0), {10, 10}, "agentHeight"},
        BuildFailure{"negative_radius",
                     With(&NavMeshBuildSettings::agentRadius, -1),
                     {10, 10},
                     "agentRadius"},
        BuildFailure{"vertical_slope",
                     With(&NavMeshBuildSettings::agentMaxSlope, 90),
                     {10, 10},
                     "agentMaxSlope"},
        BuildFailure{"zero_cell", With(&NavMeshBuildSettings::cellSize, 0), {10, 10}, "cellSize"},
        BuildFailure{"nan_climb",
                     With(&NavMeshBuildSettings::agentMaxClimb, NAN),
                     {10, 10},
                     "agentMaxClimb"},
        BuildFailure{"floor_narrower_than_agent",
                     With(&NavMeshBuildSettings::agentRadius, 2),
                     {3, 3},
                     "no walkable ground is left"},
        BuildFailure{"level_too_large", {}, {1000, 10}, "use a larger cellSize"}),
    [](const ::testing::TestParamInfo<BuildFailure>& info) { return info.param.what; });

TEST(NavMeshGeometryTest, RefusesBadTrianglesWhole) {
    LogCapture log;
    NavMeshGeometry geometry;
    const std::array<Vector3, 3> corners{{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}};
    // There are three corners, so index 3 is the first one past the end.
    const std::array<std::uint32_t, 3> outOfRange{0, 1, 3};
    const std::array<std::uint32_t, 2> notTriangles{0, 1};
    const std::array<Vector3, 3> notFinite{{{0, 0, 0}, {0, NAN, 1}, {1, 0, 0}}};
    const std::array<std::uint32_t, 3> triangle{0, 1, 2};
    EXPECT_FALSE(geometry.AddTriangles(corners, outOfRange, NavArea::Walkable));
    EXPECT_FALSE(geometry.AddTriangles(corners, notTriangles, NavArea::Walkable));
    EXPECT_FALSE(geometry.AddTriangles(notFinite, triangle, NavArea::Walkable));
    // A refused call must leave nothing behind, not even vertices, or the indices of later
    // triangles would be shifted.
    EXPECT_TRUE(geometry.vertices().empty());
    EXPECT_FALSE(geometry.HasWalkable());
    EXPECT_EQ(log.ErrorCount(), 3u);

    // This overload takes a matrix for the corners. Lifting by 2 turns corner 1 from {0, 0, 1}
    // into {0, 2, 1}.
    const Matrix4x4 lifted = TRS({0, 2, 0}, kIdentityRotation, Vector3(1));
    EXPECT_TRUE(geometry.AddTriangles(corners, triangle, lifted, NavArea::Obstacle));
    // Obstacle triangles alone do not count as something to walk on.
    EXPECT_FALSE(geometry.HasWalkable());
    // The list holds corner indices, so one triangle makes three entries.
    ASSERT_EQ(geometry.obstacleTriangles().size(), 3u);
    EXPECT_EQ(geometry.vertices()[1], Vector3(0, 2, 1));
}

}  // namespace
}  // namespace engine
