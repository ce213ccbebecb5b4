// The crowd on the track of a small level: the first touch starts the run, the crowd advances
// along the track and follows the finger sideways within the track, a loss stops it, and at the
// finish every stickman lands on the merge grid while the ones never picked up are cleared away.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RunScene.h"
#include "game/crowd/RunnerFinish.h"
#include "game/phases/GridCell.h"
#include "game/phases/MergeGrid.h"

namespace Velk::Testing {
namespace {

using engine::Vector3;
using nlohmann::json;

// Seconds in one frame of the test engine, so a second is 50 steps. The expected steering below is
// computed from it.
constexpr float kFrame = 0.02f;
constexpr float kSensitivity = 0.7f;  // the game's stickmansSpeedHorizontal
// Five members stand at lateral -4 to 4: within the track's 7.5 less the 0.3 margin.
constexpr float kLimit = 7.5f - 0.3f - 4.0f;

TEST(CrowdMovementTest, StandsUntilTheFirstTouchThenRunsAlongTheTrack) {
    RunWorld world(RunSceneDesc::Crowd(5, 5));
    int started = 0;
    const engine::Subscription listening =
        world.movement().OnGameStarted.Subscribe([&] { ++started; });
    // Ten frames without input: neither the state, the place nor the animation may change by
    // itself.
    world.Step(10);
    EXPECT_EQ(world.phases().gameState, StateManager::GameState::Idle);
    EXPECT_EQ(world.Object("Crowd").transform().position(), Vector3(0.0f));
    EXPECT_FALSE(world.Member(0)._animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));

    // The touch is given for frame 12, after the idle frames above.
    world.StartRun(12);
    world.Step(3);
    EXPECT_EQ(world.phases().gameState, StateManager::GameState::Run);
    EXPECT_EQ(started, 1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(world.Member(i)._animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    }
    // Measured once the run is under way, so the frames before the touch do not shorten the
    // distance. The crowd then covers 8 units in one second.
    const float startZ = world.Object("Crowd").transform().position().z;
    world.StepSeconds(1.0f);
    EXPECT_NEAR(world.Object("Crowd").transform().position().z - startZ, 8.0f, 0.05f);
    EXPECT_NEAR(world.Object("Crowd").transform().position().x, 0.0f, 1e-4f);
    // The members ride along.
    EXPECT_NEAR(world.Member(0).transform().position().z,
                world.Object("Crowd").transform().position().z, 0.05f);
    world.StartRun(80);
    world.Step(5);
    EXPECT_EQ(started, 1) << "the run starts once";
}

// A finger's path and where the crowd should end up beside the middle of the track; negative is
// left.
struct SteerCase {
    const char* name;
    float from;  // pointer x while the finger moves, pixels
    float to;
    float expected;  // the crowd's lateral offset
};

class CrowdSteerTest : public ::testing::TestWithParam<SteerCase> {};

TEST_P(CrowdSteerTest, FollowsTheFingerWithinTheTrack) {
    const SteerCase& steer = GetParam();
    RunWorld world(RunSceneDesc::Crowd(5, 5));
    world.StartRun(2);
    world.Step(5);
    // The drag begins only after the run has started, so the touch that starts the run and the one
    // that steers are separate.
    world.Script(engine::InputScript().Drag(8, {steer.from, 480.0f}, {steer.to, 480.0f}, 10));
    world.Step(14);
    // Checks the wanted offset first; the two seconds that follow give the crowd time to reach it.
    EXPECT_NEAR(world.movement().leftRightMovement(), steer.expected, 1e-4f);
    world.StepSeconds(2.0f);
    // The offset is along z in the parent's own frame but along x in the world, because the
    // formation is turned to face down the track. Member 4 stands at lateral 4, so with an offset
    // of 1.4 it is at x = 5.4.
    EXPECT_NEAR(world.crowdParent().localPosition().z, steer.expected, 1e-3f);
    EXPECT_NEAR(world.Member(4).transform().position().x, 4.0f + steer.expected, 1e-3f)
        << "the crowd moves along the track's right";
}

// 100 pixels give 100 * 0.02 * 0.7 = 1.4, and 50 to the left give -0.7. A drag over 540 pixels
// would give 7.56, so it is held at the limit of 7.5 - 0.3 - 4 = 3.2 on either side.
INSTANTIATE_TEST_SUITE_P(
    Fingers, CrowdSteerTest,
    ::testing::Values(SteerCase{"ALittleRight", 200.0f, 300.0f, 100.0f * kFrame* kSensitivity},
                      SteerCase{"ALittleLeft", 300.0f, 250.0f, -50.0f * kFrame* kSensitivity},
                      SteerCase{"FarRightStopsAtTheEdge", 0.0f, 540.0f, kLimit},
                      SteerCase{"FarLeftStopsAtTheEdge", 540.0f, 0.0f, -kLimit}),
    [](const ::testing::TestParamInfo<SteerCase>& info) { return std::string(info.param.name); });

TEST(CrowdMovementTest, AFingerHeldFromBeforeTheStartDoesNotJumpTheCrowd) {
    RunWorld world(RunSceneDesc::Crowd(5, 5));
    // The pointer rests far right before the finger comes down there and stays.
    world.Script(
        engine::InputScript().MoveMouse(2, {500.0f, 480.0f}).PressMouse(5, {500.0f, 480.0f}));
    world.Step(30);
    EXPECT_EQ(world.phases().gameState, StateManager::GameState::Run);
    // Steering uses the movement since the finger came down, not its place on the screen. A finger
    // that stays at 500 therefore gives exactly zero.
    EXPECT_EQ(world.movement().leftRightMovement(), 0.0f);
    EXPECT_EQ(world.crowdParent().localPosition().z, 0.0f);
}

TEST(CrowdMovementTest, TheLimitsWidenWhenTheOutermostMemberFallsAway) {
    RunWorld world(RunSceneDesc::Crowd(5, 5, 0.0f));
    world.Step();
    // The width is stored as the leftmost and rightmost lateral place. Five members two units
    // apart span -4 to 4.
    EXPECT_EQ(world.movement().crowdWidth(), engine::Vector2(-4.0f, 4.0f));
    world.StartRun(3);
    world.Step(3);
    // An exploded member leaves the crowd, so the right edge passes to member 3 at lateral 2.
    world.Member(4).Explode({0.5f, 0.5f, 0.5f, 1.0f});
    // A switched-off member still counts.
    world.Member(0).gameObject().SetActive(false);
    // Leaves the movement time to measure the crowd again before the width is read and the finger
    // moves.
    world.StepSeconds(0.25f);
    EXPECT_EQ(world.movement().crowdWidth(), engine::Vector2(-4.0f, 2.0f));
    // Scheduled from the current frame count, so the input lies ahead however many frames have
    // passed.
    world.Script(engine::InputScript().Drag(world.engine().time().frameCount() + 2, {0.0f, 480.0f},
                                            {540.0f, 480.0f}, 5));
    world.Step(10);
    // The drag asks for 7.56, more than the new right limit of 7.5 - 0.3 - 2 = 5.2, so the crowd
    // stops exactly there.
    EXPECT_NEAR(world.movement().leftRightMovement(), 7.5f - 0.3f - 2.0f, 1e-4f);
}

TEST(CrowdMovementTest, AfterTheCrowdIsLostItStopsAndTheFingerNoLongerMovesIt) {
    // The only member stands in the first slot, at lateral -4, so the trap is placed at x = -4 and
    // the crowd meets it about half a second into the run.
    RunWorld world(RunSceneDesc::Crowd(1, 1).With(
        Box("Trap", "Trap", {-4.0f, 1.0f, 4.0f}, {3.0f, 2.0f, 0.5f})));
    int lost = 0;
    const engine::Subscription listening = world.phases().OnLose.Subscribe([&] { ++lost; });
    world.StartRun(2);
    world.StepSeconds(1.0f);
    // Stops the test here if the trap missed, since the checks below mean something only for a
    // lost crowd.
    ASSERT_TRUE(world.Member(0).isRagdolling());
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(world.movement().runningSpeed(), 0.0f);
    EXPECT_EQ(world.movement().speedHorizontal(), 0.0f);
    // Compared exactly after another second and a full drag: a stopped crowd may not creep
    // forwards or sideways.
    const Vector3 stoppedAt = world.Object("Crowd").transform().position();
    world.Script(engine::InputScript().Drag(world.engine().time().frameCount() + 2, {0.0f, 480.0f},
                                            {540.0f, 480.0f}, 10));
    world.StepSeconds(1.0f);
    EXPECT_EQ(world.Object("Crowd").transform().position(), stoppedAt);
    EXPECT_EQ(world.crowdParent().localPosition().z, 0.0f);
}

// A finish line across the track at z = 12 and a grid of three cells beside it.
RunSceneDesc FinishScene(int members) {
    RunSceneDesc desc = RunSceneDesc::Crowd(members, members);
    json finish = Box("Finish", "Default", {0.0f, 1.0f, 12.0f}, {30.0f, 4.0f, 1.0f}, true);
    finish["components"].push_back({{"type", "RunnerFinish"}});
    desc.With(finish);
    json cells = json::array();
    // Each cell gets an id from 600 up, which the grid's list refers to. The order of that list
    // matches the cells' names, so the tests can find a cell by its number.
    for (int i = 0; i < 3; ++i) {
        desc.With({{"name", "Cell " + std::to_string(i)},
                   {"id", 600 + i},
                   {"position", {20.0f + 2.0f * i, 0.0f, 30.0f}},
                   {"components", {{{"type", "GridCell"}}}}});
        cells.push_back({{"ref", 600 + i}});
    }
    desc.With({{"name", "Grid"},
               {"components", {{{"type", "MergeGrid"}, {"fields", {{"_gridCells", cells}}}}}}});
    // A stickman the crowd passes by and never picks up.
    desc.With(FreeStickman("Straggler", {15.0f, 0.0f, 5.0f}));
    return desc;
}

TEST(RunnerFinishTest, EveryStickmanLandsOnTheGridOnceAndTheFirstStartsTheMerge) {
    RunWorld world(FinishScene(3));
    int merges = 0;
    const engine::Subscription listening = world.phases().OnMerge.Subscribe([&] { ++merges; });
    // A Ref turns false once its object is destroyed, so it can be asked safely after the
    // straggler is gone. A plain reference could not.
    const engine::Ref<engine::GameObject> straggler(world.Object("Straggler"));
    engine::LogCapture log;
    world.StartRun(2);
    Stickman& first = world.Member(0);
    // At most 150 frames, or three seconds, while the line at z = 12 is about a second and a half
    // away. Stepping singly catches the very frame in which the first member arrives.
    for (int frame = 0; frame < 150; ++frame) {
        world.Step();
        if (first.addedToGrid) {
            break;
        }
        // Stands after the break, so it covers just the frames before the first arrival, when the
        // straggler still has to be there.
        ASSERT_TRUE(straggler) << "the straggler went before the finish";
    }
    ASSERT_TRUE(first.addedToGrid);
    // The removal is checked one frame later, when the destroyed object is gone from the scene.
    world.Step();
    EXPECT_FALSE(straggler) << "the straggler is cleared away at the first arrival";
    EXPECT_EQ(world.phases().gameState, StateManager::GameState::Merge);
    world.StepSeconds(2.0f);
    // Time for the other two to arrive as well: three arrivals must still start one merge.
    EXPECT_EQ(merges, 1);
    const auto arrivals =
        std::count_if(log.Lines().begin(), log.Lines().end(),
                      [](const auto& line) { return line.text == "Added to grid"; });
    EXPECT_EQ(arrivals, 3);
    for (int i = 0; i < 3; ++i) {
        const Stickman& member = world.Member(i);
        EXPECT_TRUE(member.addedToGrid);
        EXPECT_TRUE(member.rigidbody()->isKinematic());
        const GridCell& cell = *world.Object("Cell " + std::to_string(i)).GetComponent<GridCell>();
        // Three stickmen and three filled cells mean that no two were sent to the same one.
        EXPECT_TRUE(cell.stickman) << "cell " << i;
    }
}

TEST(RunnerFinishTest, AStickmanSentBackAtTheWinRunsToAFreeCell) {
    RunWorld world(FinishScene(1));
    world.Step();
    Stickman& member = world.Member(0);
    // Called without a run or a finish line being crossed, so it tests the way back to the grid
    // alone.
    member.AddToGridOnWin();
    world.StepSeconds(2.6f);
    // The grid is empty, so the first cell is the one taken. The cell must know the stickman, and
    // the stickman must stand on it.
    EXPECT_EQ(world.Object("Cell 0").GetComponent<GridCell>()->stickman.Get(), &member);
    EXPECT_LT(
        glm::distance(member.transform().position(), world.Object("Cell 0").transform().position()),
        1e-3f);
}

}  // namespace
}  // namespace Velk::Testing
