// Ping-pong loops: passes and pauses, when a looped animation signals completion, and stopping.
#include <gtest/gtest.h>

#include <algorithm>

#include "AnimationScene.h"

namespace Velk::Animations::testing {
namespace {

// Runs a Box with a looping NudgeAnimation through game time in 0.02 s frames, then checks its
// local x, the hooks it wrote down and whether it still exists. LoopScene builds the scene text:
// the given JSON members land inside Box's fields, and fmt turns the doubled braces into single
// ones. Box plays on load unless its fields say otherwise. Next waits to be played, so a build
// there shows that Box's completion chain reached it. With the default fields a pass takes 0.5 s
// and moves x between 0 and 1.
std::string LoopScene(std::string_view fields) {
    return fmt::format(R"({{"objects": [
        {{"name": "Box", "components": [{{"type": "NudgeAnimation", "fields": {{{}}}}}]}},
        {{"name": "Next", "id": 7, "components": [{{"type": "NudgeAnimation", "fields": {{"_playMode": 1}}}}]}}]}})",
                       fields);
}

int Count(const std::vector<std::string>& hooks, std::string_view hook) {
    return static_cast<int>(std::count(hooks.begin(), hooks.end(), hook));
}

// A cycle is a forward and a backward pass of half a second each, so backwardPasses is also the
// playing time in seconds. The completions value is expected twice: of Box's signal and of Next's
// builds.
struct LoopCase {
    int loops;
    bool destroyOnFinish;
    int backwardPasses;
    int completions;
};

class VelkAnimationLoopTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(VelkAnimationLoopTest, PassesAndTheCompletionSignal) {
    const LoopCase c = GetParam();
    // fmt writes a bool as true or false, which is valid JSON as it stands; ref 7 is the id of
    // Next.
    AnimationScene scene(LoopScene(
        fmt::format(R"("_loops": {}, "_destroyOnFinish": {}, "_onComplete": [{{"ref": 7}}])",
                    c.loops, c.destroyOnFinish)));
    int completions = 0;
    engine::Subscription counting =
        scene.Nudge("Box").Completed().Subscribe([&] { ++completions; });
    NudgeAnimation& next = scene.Nudge("Next");

    // All passes, half a second each, and a little more: not yet the kill delay after them.
    scene.Seconds(static_cast<float>(c.backwardPasses) + 0.3f);
    EXPECT_EQ(Count(scene.Nudge("Box").hooks, "loop"), c.backwardPasses);
    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(next.builds, c.completions) << "the chain follows the completion signal";
    EXPECT_FLOAT_EQ(scene.X("Box"), 0.0f) << "every cycle ends where it began";

    // Box may be destroyed during this wait, and Object and Nudge throw for a missing name, so its
    // hooks and x are read before it and only Exists is asked after it.
    scene.Seconds(3.0f);
    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(scene.Exists("Box"), c.completions == 0) << "completion kills the object";
}

INSTANTIATE_TEST_SUITE_P(Loops, VelkAnimationLoopTest,
                         ::testing::Values(LoopCase{2, false, 1, 0},  //
                                           LoopCase{2, true, 1, 1},   //
                                           LoopCase{3, false, 2, 0},  // rounded up to four passes
                                           LoopCase{3, true, 2, 0},   // and never equal to 3
                                           LoopCase{4, true, 2, 1}));

// The forward pass runs to 0.5 s, the pause to 0.8 s and the way back to 1.3 s; the checks fall at
// 0.6, 0.8, 1.0 and 1.5 s.
TEST(VelkAnimationLoopsTest, ACycleReachesTheEndPausesAndComesBack) {
    AnimationScene scene(LoopScene(R"("_loops": 2, "delayBetweenYoyo": 0.3)"));
    scene.Seconds(0.6f);
    EXPECT_FLOAT_EQ(scene.X("Box"), 1.0f) << "the forward pass ends at the end value";
    scene.Seconds(0.2f);
    EXPECT_FLOAT_EQ(scene.X("Box"), 1.0f) << "still waiting between the passes";
    scene.Seconds(0.2f);
    EXPECT_LT(scene.X("Box"), 1.0f) << "on the way back";
    scene.Seconds(0.5f);
    EXPECT_FLOAT_EQ(scene.X("Box"), 0.0f);
}

TEST(VelkAnimationLoopsTest, WithoutPausesTheForwardPassStillReachesItsEnd) {
    AnimationScene scene(LoopScene(R"("_loops": -1)"));
    // Sixty frames are 1.2 s, a whole cycle and a bit. The maximum is taken frame by frame
    // because, without a pause, x may hold the end value for a single frame.
    float highest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        scene.engine().Step();
        highest = std::max(highest, scene.X("Box"));
    }
    EXPECT_FLOAT_EQ(highest, 1.0f);
}

TEST(VelkAnimationLoopsTest, EndlessLoopsKeepGoing) {
    AnimationScene scene(LoopScene(R"("_loops": -1, "_destroyOnFinish": true)"));
    scene.Seconds(10.0f);
    // Ten seconds hold about ten one-second cycles with a backward pass in each; the bound leaves
    // one to spare.
    EXPECT_GE(Count(scene.Nudge("Box").hooks, "loop"), 9);
    EXPECT_FALSE(scene.Object("Box").IsDestroying()) << "an endless loop never finishes";
}

TEST(VelkAnimationLoopsTest, StopWithoutACyclePauseFreezesAtOnce) {
    AnimationScene scene(LoopScene(R"("_loops": -1)"));
    scene.Seconds(0.2f);
    EXPECT_EQ(scene.Nudge("Box").Stop(), &scene.Nudge("Box"));
    // Taken 0.2 s into a 0.5 s pass, so x is part of the way. The later comparison is exact, since
    // nothing may write x again.
    const float frozen = scene.X("Box");
    EXPECT_GT(frozen, 0.0f);
    scene.Seconds(2.0f);
    EXPECT_EQ(scene.X("Box"), frozen) << "and no later pass wakes it";
}

TEST(VelkAnimationLoopsTest, StopWithACyclePauseLetsTheRunningPassFinish) {
    AnimationScene scene(LoopScene(R"("_loops": -1, "delayBetweenCycles": 0.2)"));
    scene.Seconds(0.2f);
    scene.Nudge("Box").Stop();
    // Brings the time to 0.7 s, past the end of the forward pass at 0.5 s.
    scene.Seconds(0.5f);
    EXPECT_FLOAT_EQ(scene.X("Box"), 1.0f);
    scene.Seconds(2.0f);
    EXPECT_FLOAT_EQ(scene.X("Box"), 1.0f) << "no backward pass, no further cycle";
    EXPECT_EQ(Count(scene.Nudge("Box").hooks, "loop"), 0);
}

TEST(VelkAnimationLoopsTest, StopWithoutATweenReturnsNothing) {
    // Play mode 1 waits for a call that never comes here, so no tween exists to stop.
    AnimationScene scene(LoopScene(R"("_playMode": 1)"));
    EXPECT_EQ(scene.Nudge("Box").Stop(), nullptr);
}

TEST(VelkAnimationLoopsTest, IncrementalLoopsCarryOnFromWhereTheyEnded) {
    AnimationScene scene(LoopScene(R"("isIncremental": true, "_ease": 0)"));
    // Three passes of 0.5 s, each adding 1 to where the last one ended: 1, 2, 3.
    scene.Seconds(1.5f);
    EXPECT_NEAR(scene.X("Box"), 3.0f, 1e-4f);
}

}  // namespace
}  // namespace Velk::Animations::testing
