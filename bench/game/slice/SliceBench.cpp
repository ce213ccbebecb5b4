// How fast the headless game plays the slice: one whole level played by the autoplay (the run, the
// merge phase, the dig button) in the headless application with its fixed frame step, reported as
// game time per wall second, a multiple of real time, and as wall time per frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "Autoplay.h"
#include "GameSetup.h"
#include "engine/app/Application.h"
#include "engine/input/Screen.h"
#include "support/TempDirectory.h"

namespace {

void BM_AutoplayedLevel(benchmark::State& state) {
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine::testing::TempDirectory save;
        engine::ApplicationDesc desc;
        desc.mode = engine::RunMode::Headless;
        desc.contentRoot = DELVE_CONTENT_DIR;
        desc.savePath = save.path() / "save.db";
        desc.registerTypes = RegisterGameTypes;
        engine::Application* running = nullptr;
        std::unique_ptr<Autoplay> player;
        desc.afterFrame = [&](std::int64_t) {
            player->AfterFrame(running->scenes().activeScene());
            if (player->finished()) {
                running->RequestStop();
            }
        };
        engine::Application application(std::move(desc));
        InstallLaunchSteps(application.scenes(), 1u);
        running = &application;
        player =
            std::make_unique<Autoplay>(application.input(), engine::Screen::Instance(),
                                       application.time(), AutoplayDesc{.levels = 1, .print = {}});
        const auto start = std::chrono::steady_clock::now();
        application.Run();
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += application.time().time();
        frames += application.time().frameCount();
        if (player->exitCode() != 0 || player->report().reachedMerge != 1) {
            state.SkipWithError("the autoplay did not play the level through");
            break;
        }
    }
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["x_realtime"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["ms_per_frame"] = frames > 0 ? 1000.0 * wallSeconds / frames : 0.0;
}
BENCHMARK(BM_AutoplayedLevel)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace
