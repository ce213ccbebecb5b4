// The surface: gathering its sources' triangles and code's, rebuilding when the level changes,
// keeping its mesh when a build fails, and the service's queries over it.
#include <gtest/gtest.h>

#include "NavSceneFixture.h"
#include "NavTestGeometry.h"
#include "engine/nav/NavMeshBox.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {
namespace {

using testing::NavSceneTest;

// A wall across the floor at z 0, from one side to the other.
constexpr const char* kWall = R"(
    {"name": "Wall", "position": [0, 1, 0], "components": [
        {"type": "NavMeshBox", "fields": {"size": [20, 2, 1], "walkable": false}}]},
    {"name": "Walker", "position": [0, 0, -6], "components": [{"type": "NavMeshAgent"}]},)";

TEST_F(NavSceneTest, RebuildingAfterTheLevelChangesOpensTheWay) {
    LoadFloor(kWall);
    // The wall is as wide as the floor, from x -10 to 10, so there is no way round its ends.
    NavMeshAgent& agent = Agent("Walker");
    EXPECT_FALSE(agent.SetDestination({0, 0, 6})) << "the wall cuts the floor in two";
    NavMeshPath path;
    EXPECT_FALSE(navigation_.CalculatePath({0, 0, -6}, {0, 0, 6}, path));

    Find("Wall").SetActive(false);
    // Read just before the rebuild, so builds made while the scene loaded do not matter.
    const std::uint64_t builds = Surface().buildCount();
    ASSERT_TRUE(Surface().BuildNavMesh());
    EXPECT_EQ(Surface().buildCount(), builds + 1);
    EXPECT_TRUE(navigation_.CalculatePath({0, 0, -6}, {0, 0, 6}, path));
    // The agent is given no new destination. It still holds the one that was out of reach, and a
    // single step must be enough for it to notice the new mesh.
    engine_.Step();
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Complete)
        << "a walking agent plans again on the new mesh";
    engine_.Step(250);
    EXPECT_NEAR(testing::FlatDistance(agent.transform().position(), {0, 0, 6}), 0.0f, 0.01f);
}

TEST_F(NavSceneTest, AFailedRebuildIsLoggedAndKeepsTheOldMesh) {
    LoadFloor("");
    ASSERT_NE(Surface().navMesh(), nullptr);
    // The floor is the one walkable source in this scene, so the next build has nothing to work
    // with.
    Find("Floor").SetActive(false);
    LogCapture log;
    EXPECT_FALSE(Surface().BuildNavMesh());
    EXPECT_TRUE(log.ContainsError("Surface: navigation mesh: there is no walkable geometry"))
        << log.Joined();
    EXPECT_TRUE(log.ContainsError("the previous mesh stays in use"));
    NavMeshHit hit;
    // The point is still found, although the floor that the mesh was built from is now inactive.
    EXPECT_TRUE(navigation_.SamplePosition({3, 0, 3}, 0.5f, hit));
}

TEST_F(NavSceneTest, CodeGivenTrianglesAndChildrenOnlySurfaces) {
    engine_.LoadText(R"({"objects": [
        {"name": "Surface", "components": [
            {"type": "NavMeshSurface", "fields": {"childrenOnly": true}}],
         "children": [{"name": "Near", "position": [0, -0.1, 0], "components": [
            {"type": "NavMeshBox", "fields": {"size": [6, 0.2, 6]}}]}]},
        {"name": "Elsewhere", "position": [0, -0.1, 20], "components": [
            {"type": "NavMeshBox", "fields": {"size": [6, 0.2, 6]}}]}]})");
    NavMeshHit hit;
    EXPECT_TRUE(navigation_.SamplePosition({0, 0, 0}, 0.5f, hit));
    // The second box has the same size and differs in its place in the hierarchy: it is a sibling
    // of the surface, not a child.
    EXPECT_FALSE(navigation_.SamplePosition({0, 0, 20}, 0.5f, hit)) << "not under the surface";

    NavMeshGeometry extra;
    testing::AddGround(extra, {20, -3}, {26, 3});
    // The triangles join the mesh at the next build, together with the box under the surface. They
    // cover x 20 to 26, so the sample at x 23 falls in their middle.
    Surface().SetGeometry(extra);
    ASSERT_TRUE(Surface().BuildNavMesh());
    EXPECT_TRUE(navigation_.SamplePosition({23, 0, 0}, 0.5f, hit));
    EXPECT_TRUE(navigation_.SamplePosition({0, 0, 0}, 0.5f, hit)) << "sources still count";
}

TEST_F(NavSceneTest, DisabledSurfacesAndSourcesTakeNoPart) {
    LoadFloor(R"(
        {"name": "Pad", "position": [0, -0.1, 30], "components": [
            {"type": "NavMeshBox", "enabled": false, "fields": {"size": [6, 0.2, 6]}}]},)");
    NavMeshHit hit;
    EXPECT_TRUE(navigation_.SamplePosition({0, 0, 0}, 0.5f, hit));
    EXPECT_FALSE(navigation_.SamplePosition({0, 0, 30}, 0.5f, hit)) << "a disabled source";
    Surface().SetEnabled(false);
    // Disabling the surface takes its mesh out of the queries at once, with neither a step nor a
    // rebuild between.
    EXPECT_FALSE(navigation_.SamplePosition({0, 0, 0}, 0.5f, hit)) << "a disabled surface";
    // True means blocked, so a caller that has no mesh does not mistake the way for open.
    EXPECT_TRUE(navigation_.Raycast({0, 0, 0}, {3, 0, 0}, hit)) << "no mesh: blocked at once";
}

}  // namespace
}  // namespace engine
