// Agents in a running scene: walking to a destination around an obstacle, stopping short by the
// stopping distance, unreachable destinations, warps, hand moves, stopping, and keeping apart.
#include <gtest/gtest.h>

#include <cmath>

#include "NavSceneFixture.h"
#include "NavTestGeometry.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {
namespace {

using testing::FlatDistance;
using testing::kPillar;
using testing::NavSceneTest;

// Returns one scene object as JSON, ending in a comma so that several can be joined with +. The
// doubled braces are how fmt writes a single one. Tests rely on the numbers set here: the speed of
// 4 is the cap checked while walking, and two radii of 0.4 make the 0.8 that agents are pushed
// apart.
std::string Walker(const char* name, Vector3 at, float stoppingDistance = 0.0f) {
    return fmt::format(R"(
        {{"name": "{}", "position": [{}, {}, {}], "components": [
            {{"type": "NavMeshAgent", "fields": {{"speed": 4, "acceleration": 10,
                "stoppingDistance": {}, "radius": 0.4}}}}]}},)",
                       name, at.x, at.y, at.z, stoppingDistance);
}

// NavSceneTest carries no parameter of its own, so WithParamInterface adds one, the stopping
// distance, and lets TEST_P use the scene fixture.
class NavMeshAgentWalkTest : public NavSceneTest, public ::testing::WithParamInterface<float> {};

TEST_P(NavMeshAgentWalkTest, WalksAroundTheObstacleAndStopsWithinTheStoppingDistance) {
    const float stoppingDistance = GetParam();
    LoadFloor(kPillar + Walker("Walker", {-6, 0, 0.5f}, stoppingDistance));
    NavMeshAgent& agent = Agent("Walker");
    Transform& body = agent.transform();
    const Vector3 goal(6, 0, 0.5f);
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Complete);
    // Start and goal are 12 apart along X, so a longer path shows that it was planned round the
    // pillar.
    EXPECT_GT(agent.remainingDistance(), 12.0f) << "the way round is longer than the straight line";

    bool facedItsWay = false;
    for (int frame = 0; frame < 300; ++frame) {
        engine_.Step();
        // The agent starts from rest, so zero velocity in the first frames may just mean it has
        // not set off. After them it is taken as arrival.
        if (frame > 5 && agent.velocity() == Vector3(0)) {
            break;
        }
        const Vector3 p = body.position();
        // Both coordinates must be under 2.4 for a point to be in the square round the pillar; one
        // alone is simply passing beside it.
        ASSERT_FALSE(std::abs(p.x) < 2.4f && std::abs(p.z) < 2.4f) << "walked into the pillar";
        ASSERT_LE(glm::length(agent.velocity()), 4.0f + 1e-3f);
        // Facing is judged near the top speed of 4, which also keeps normalize away from a zero
        // vector. A dot product above 0.99 means within about 8 degrees, and one such frame is
        // enough.
        if (glm::length(agent.velocity()) > 3.5f) {
            facedItsWay =
                facedItsWay || glm::dot(body.forward(), glm::normalize(agent.velocity())) > 0.99f;
        }
    }
    EXPECT_TRUE(facedItsWay) << "the agent turns towards where it goes";
    EXPECT_EQ(agent.velocity(), Vector3(0));
    const float left = FlatDistance(body.position(), goal);
    // Together the two bounds pin the gap: for a stopping distance of 1.5 it must lie between 1.49
    // and 1.51.
    EXPECT_LE(left, stoppingDistance + 0.01f);
    EXPECT_GE(left, stoppingDistance - 0.01f) << "it halts at the stopping distance, not past it";
    EXPECT_NEAR(agent.remainingDistance(), stoppingDistance, 0.01f);
    EXPECT_NEAR(body.position().y, 0.0f, 0.15f) << "it stays on the floor";
    // Arriving does not drop the path; ResetPath or a refused destination does.
    EXPECT_TRUE(agent.hasPath());
}

INSTANTIATE_TEST_SUITE_P(StoppingDistances, NavMeshAgentWalkTest, ::testing::Values(0.0f, 1.5f));

TEST_F(NavSceneTest, AnAgentSentToAnIslandSaysSoAndWaitsAtTheNearestShore) {
    LoadFloor(Walker("Walker", {-6, 0, 0}) + R"(
        {"name": "Island", "position": [0, -0.1, 30], "components": [
            {"type": "NavMeshBox", "fields": {"size": [6, 0.2, 6]}}]},)");
    NavMeshAgent& agent = Agent("Walker");
    EXPECT_FALSE(agent.SetDestination({0, 0, 30}));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Partial);
    EXPECT_TRUE(agent.hasPath());
    engine_.Step(250);
    const Vector3 p = agent.transform().position();
    // The floor ends at z 10 and its walkable part 0.45 before that, so the agent should wait near
    // z 9.55, in line with the island.
    EXPECT_NEAR(p.z, 10.0f - 0.45f, 0.2f) << "it goes as near as the floor allows";
    EXPECT_NEAR(p.x, 0.0f, 0.2f);
    // The distance is counted to the end of the partial path, not to the island beyond it.
    EXPECT_LT(agent.remainingDistance(), 0.01f);

    // A destination with no mesh near it also clears the partial path left by the call before.
    EXPECT_FALSE(agent.SetDestination({0, 0, 60})) << "far from every mesh";
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Invalid);
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
}

TEST_F(NavSceneTest, MovesAreDeterministic) {
    auto run = [this] {
        // Loading the scene again puts both agents back at their start. Their goals swap sides in
        // z, so their ways cross and the steering between agents is part of what must repeat.
        LoadFloor(kPillar + Walker("A", {-6, 0, 1}) + Walker("B", {-6, 0, -1}));
        Agent("A").SetDestination({6, 0, -1});
        Agent("B").SetDestination({6, 0, 1});
        engine_.Step(120);
        return std::make_pair(Agent("A").transform().position(), Agent("B").transform().position());
    };
    const auto first = run();
    const auto second = run();
    // Compared exactly, without a tolerance: the smallest difference in rounding counts as a
    // failure.
    EXPECT_EQ(first, second);
}

TEST_F(NavSceneTest, StoppedAgentsStandStillAndKeepTheirPath) {
    LoadFloor(Walker("Walker", {-6, 0, -6}));
    NavMeshAgent& agent = Agent("Walker");
    ASSERT_TRUE(agent.SetDestination({6, 0, -6}));
    engine_.Step(25);
    const Vector3 stoppedAt = agent.transform().position();
    agent.SetIsStopped(true);
    engine_.Step(25);
    // Exact again, since stopping takes hold at once, with no braking distance.
    EXPECT_EQ(agent.transform().position(), stoppedAt);
    EXPECT_EQ(agent.velocity(), Vector3(0));
    EXPECT_TRUE(agent.hasPath());
    // Clearing the flag is enough to walk on along the kept path; no new SetDestination is needed.
    agent.SetIsStopped(false);
    engine_.Step(200);
    EXPECT_NEAR(FlatDistance(agent.transform().position(), {6, 0, -6}), 0.0f, 0.01f);
}

TEST_F(NavSceneTest, WarpAndHandMovesPutTheAgentOnTheMeshAndPlanAgain) {
    LoadFloor(kPillar + Walker("Walker", {-6, 0.5f, -6}));
    NavMeshAgent& agent = Agent("Walker");
    Transform& body = agent.transform();
    ASSERT_TRUE(agent.SetDestination({6, 0, -6}));
    EXPECT_NEAR(body.position().y, 0.0f, 0.15f) << "placed on the floor it stood above";

    EXPECT_FALSE(agent.Warp({40, 0, 0})) << "no mesh there";
    // A refused warp leaves the agent where it was.
    EXPECT_NEAR(body.position().x, -6.0f, 1e-3f);
    EXPECT_TRUE(agent.Warp({6, 0, 6}));
    EXPECT_NEAR(FlatDistance(body.position(), {6, 0, 6}), 0.0f, 0.1f);
    // The destination {6, 0, -6} survives the warp. From {6, 0, 6} the way there runs straight
    // along x 6, clear of the pillar, which makes 12.
    EXPECT_NEAR(agent.remainingDistance(), 12.0f, 0.2f) << "planned again from the new place";

    body.SetPosition({0, 0, 2.2f});  // inside the pillar's margin
    // The position was set on the transform and not through the agent, so the correction is looked
    // for after a step.
    engine_.Step();
    EXPECT_GE(body.position().z, 2.4f) << "put back on the walkable ground";
    engine_.Step(300);
    EXPECT_NEAR(FlatDistance(body.position(), {6, 0, -6}), 0.0f, 0.01f);

    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
}

TEST_F(NavSceneTest, AgentsOnTheSameSpotArePushedApart) {
    LoadFloor(Walker("A", {0, 0, 0}) + Walker("B", {0, 0, 0}));
    engine_.Step();
    const Vector3 a = Agent("A").transform().position();
    const Vector3 b = Agent("B").transform().position();
    EXPECT_NEAR(glm::distance(a, b), 0.8f, 1e-3f);
    // Agents on one spot have no direction between them to be pushed along, so a fixed one must be
    // chosen: A ends up on the lower X side.
    EXPECT_LT(a.x, b.x);
}

TEST_F(NavSceneTest, AnAgentOffEveryMeshRefusesDestinationsOnce) {
    LoadFloor(Walker("Lost", {0, 0, 50}));
    LogCapture log;
    NavMeshAgent& agent = Agent("Lost");
    EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
    EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
    EXPECT_FALSE(agent.isOnNavMesh());
    // Two refusals share a single error, so code that asks again and again does not flood the log.
    EXPECT_EQ(log.ErrorCount(), 1u) << log.Joined();
    EXPECT_TRUE(log.ContainsError("Lost"));
    engine_.Step(10);
    // With no mesh under it the agent is left exactly where it was placed.
    EXPECT_EQ(agent.transform().position(), Vector3(0, 0, 50));
}

}  // namespace
}  // namespace engine
