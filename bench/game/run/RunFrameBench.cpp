// One frame of the run with the game's own stickmen: a crowd of 250, 1,000 or 4,000 copies of the
// stickman template in its formation, running along a straight track spline while a finger
// steers it from side to side. The frame is the headless game's whole frame without drawing:
// input, the physics step (every member's body and its ragdoll's kinematic bones following the
// animation), the crowd's and the stickmen's updates, the animation of every rig and the tweens.
// A second benchmark times the same frame without the animation system, to show its share.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "GameSetup.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputStage.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsSettings.h"
#include "game/crowd/CrowdGenerator.h"
#include "game/crowd/CrowdMovement.h"
#include "game/phases/StateManager.h"
#include "support/TestEngine.h"

namespace {

using nlohmann::json;

constexpr int kWarmUpFrames = 10;
// More frames than any run of the benchmark steps.
constexpr std::int64_t kScriptedFrames = 20000;

// The phase controller, a running state machine, a floor, the track, and the crowd: members in
// the formation's slots under the crowd parent, all of them in the generator's pool.
std::string RunScene(int members) {
    json crowd = json::array();
    json pool = json::array();
    for (int i = 0; i < members; ++i) {
        const int row = i / CrowdGenerator::kFormationColumns;
        const int column = i % CrowdGenerator::kFormationColumns;
        crowd.push_back({{"template", "Stickman"},
                         {"id", 100 + i},
                         {"position", {3.0f * row, 0, 2.0f * (column - 2)}},
                         {"rotation", {0, 90, 0}}});
        pool.push_back({{"ref", 100 + i}});
    }
    const float trackLength = 3.0f * members + 1000.0f;
    json objects = {
        {{"name", "Phases"}, {"components", {{{"type", "StateManager"}}}}},
        {{"name", "States"},
         {"components", {{{"type", "GameStateMachine"}, {"fields", {{"_startState", 1}}}}}}},
        {{"name", "Floor"},
         {"position", {0, -0.6f, 0}},
         {"components",
          {{{"type", "BoxCollider"}, {"fields", {{"size", {60, 1, 2 * trackLength}}}}}}}},
        {{"name", "Track"},
         {"components",
          {{{"type", "Spline"},
            {"id", 3},
            {"fields", {{"points", {{0, 0, 0}, {0, 0, trackLength}}}}}}}}},
        {{"name", "Crowd"},
         {"rotation", {0, 90, 0}},
         {"components",
          {{{"type", "CrowdMovement"},
            {"fields", {{"_crowdParent", {{"ref", 2}}}, {"_spline", {{"ref", 3}}}}}}}},
         {"children",
          {{{"name", "CrowdParent"},
            {"id", 2},
            {"components",
             {{{"type", "CrowdGenerator"},
               {"fields", {{"_stickmanAmount", members}, {"allStickmen", pool}}}}}},
            {"children", crowd}}}}}};
    return json{{"objects", objects}}.dump();
}

// The finger comes down and then sweeps left and right across the screen, one sweep a second.
engine::InputScript Steering(std::int64_t frames) {
    engine::InputScript script;
    script.PressMouse(2, {270.0f, 480.0f});
    for (std::int64_t frame = 3; frame < frames; ++frame) {
        const float phase = static_cast<float>(frame % 50) / 50.0f;
        const float x =
            270.0f + 200.0f * (phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase);
        script.MoveMouse(frame, {x, 480.0f});
    }
    return script;
}

void RunFrame(benchmark::State& state, bool animate) {
    engine::Log::SetStderrEnabled(false);
    const int members = static_cast<int>(state.range(0));
    engine::testing::TestEngine engine(DELVE_CONTENT_DIR, RegisterGameTypes);
    engine.physics().ApplySettings(engine.content().LoadSettings<engine::PhysicsSettings>());
    engine::Screen screen;
    screen.SetSize(540, 960);
    engine::Input input;
    engine.LoadText(RunScene(members));
    const engine::Subscription stage = engine::SubscribeInputStage(
        engine.scenes(), input, engine.time(), Steering(kScriptedFrames));
    engine.Step(kWarmUpFrames);
    if (!animate) {
        engine.animation().Detach();
    }
    for (auto _ : state) {
        engine.Step();
    }
    const auto* movement = engine.scene().FindObjectOfType<CrowdMovement>();
    state.counters["members"] = members;
    state.counters["bodies"] = engine.physics().BodyCount();
    state.counters["running"] =
        StateManager::instance && StateManager::instance->gameState == StateManager::GameState::Run
            ? 1
            : 0;
    benchmark::DoNotOptimize(movement->transform().position());
}

void BM_RunFrame(benchmark::State& state) {
    RunFrame(state, true);
}
void BM_RunFrameWithoutAnimation(benchmark::State& state) {
    RunFrame(state, false);
}

// The crowd sizes of a small, a usual and a huge level; a fixed number of frames, since each
// frame moves the crowd on and no two frames are alike.
BENCHMARK(BM_RunFrame)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunFrameWithoutAnimation)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

}  // namespace
