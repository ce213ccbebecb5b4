/*
 * Checks that a hint stays until the player gives some input, then disappears and asks the state
 * machine for the running state. Each test builds a scene from text with one machine and one hint,
 * and the machine's start state decides whether that request can succeed. The parameterised test
 * runs the same steps for mouse, touch and keyboard, while the last test covers a refused request.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameStateMachine.h"
#include "engine/base/Log.h"
#include "ui/VelkUiWorld.h"

namespace Velk::UI {
namespace {

using engine::InputScript;
using Testing::VelkUiWorld;

// Splices the number into the machine's _startState field. With 0 the machine stays empty until
// the hint acts; with 1 it already holds the running state after the first frame.
std::string SceneWithHint(int startState) {
    return R"({"objects": [
        { "name": "StateMachine", "components": [
            { "type": "GameStateMachine", "fields": { "_startState": )" +
           std::to_string(startState) + R"( } } ] },
        { "name": "Hint", "components": [ { "type": "Tutorial" } ] } ]})";
}

Core::GameStateMachine& Machine(VelkUiWorld& world) {
    return *world.Object("StateMachine").GetComponent<Core::GameStateMachine>();
}

struct ConfirmCase {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. The frame is a
    // parameter since it is known only once the world is running.
    InputScript (*input)(std::int64_t frame);
};

class TutorialConfirms : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(TutorialConfirms, PushesTheRunningStateAndRemovesTheHint) {
    VelkUiWorld world;
    world.LoadText(SceneWithHint(0));
    // Three frames without input show that the hint doesn't leave by itself.
    world.Step(3);
    EXPECT_TRUE(world.Has("Hint")) << "the hint waits for the player";
    EXPECT_TRUE(Machine(world).IsEmpty());

    world.Script(GetParam().input(world.NextFrame()));
    // Two frames cover both the press and the release of a tap.
    world.Step(2);
    EXPECT_FALSE(world.Has("Hint"));
    // Fatal on null, because the next line dereferences the result.
    ASSERT_NE(Machine(world).Last(), nullptr);
    EXPECT_TRUE(Machine(world).Last()->Is<Core::RunningState>());
    // A press and its release must count as one confirmation, not push the state twice.
    EXPECT_EQ(Machine(world).Count<Core::RunningState>(), 1);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialConfirms,
                         ::testing::Values(ConfirmCase{"Pointer",
                                                       [](std::int64_t f) {
                                                           return InputScript().Tap(f, {10, 10});
                                                       }},
                                           ConfirmCase{
                                               "Touch",
                                               [](std::int64_t f) {
                                                   return InputScript().TouchTap(f, 0, {50, 90});
                                               }},
                                           ConfirmCase{"Key",
                                                       [](std::int64_t f) {
                                                           return InputScript().Key(
                                                               f, engine::KeyCode::Space);
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tutorial, ARefusedRunningStateIsLoggedAndTheHintGoesAllTheSame) {
    VelkUiWorld world;
    world.LoadText(SceneWithHint(1));  // the machine pushes the running state by itself
    // Lets the machine push its own running state first; without this frame the tap would not meet
    // a state that refuses it.
    world.Step();
    engine::LogCapture log;
    world.Tap({10, 10});
    EXPECT_TRUE(log.ContainsError("RunningState can't go after RunningState")) << log.Joined();
    EXPECT_FALSE(world.Has("Hint"));
    // Still the machine's own state: the refused one was not added.
    EXPECT_EQ(Machine(world).Count<Core::RunningState>(), 1);
}

}  // namespace
}  // namespace Velk::UI
