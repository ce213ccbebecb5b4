// Frame time at 1280x720 on the machine's GL (llvmpipe here) of the game's own stickman: the
// showcase scene with its crowd grown to 1,000 copies of the content template, every one posed
// by its Animator (run, mine, idle and jump at their own moments) and drawn instanced with the
// shadow map, sky and fog. Reports the milliseconds of the frame spent outside GL (the scene's
// frame with its animation, and the renderer's gathering and packing, also on its own) beside the
// whole frame, and the triangles submitted for the view and for the shadow map.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <array>
#include <chrono>
#include <string_view>

#include "GameSetup.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/app/Window.h"
#include "engine/base/Log.h"
#include "engine/content/ContentLibrary.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Renderer.h"
#include "engine/scene/SceneApi.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kStickmen = 1000;
constexpr int kColumns = 40;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// The showcase's own stickmen, and copies of the template up to kStickmen, in a block of
// kColumns columns that the main camera sees whole.
void GrowCrowd(Scene& scene, ContentLibrary& content) {
    constexpr std::array<std::string_view, 4> kStates{"Run", "Mine", "Idle", "Jump"};
    Random& random = Random::Instance();
    const GameObject& stickman = content.LoadTemplate("Stickman");
    int count = 0;
    for (const auto& object : scene.allObjects()) {
        count += object->GetComponent<Animator>() != nullptr ? 1 : 0;
    }
    for (int i = count; i < kStickmen; ++i) {
        const Vector3 at{static_cast<float>(i % kColumns) * 1.1f - 22.0f, 0.0f,
                         static_cast<float>(i / kColumns) * 1.3f - 4.0f};
        GameObject& copy = Instantiate(stickman, at, Euler({0.0f, 180.0f, 0.0f}));
        copy.GetComponent<Animator>()->Play(kStates[static_cast<std::size_t>(i) % kStates.size()],
                                            0, random.Range(0.0f, 1.0f));
    }
    for (Camera* camera : Camera::allCameras()) {
        camera->transform().SetPosition({0.0f, 16.0f, -24.0f});
        camera->transform().SetEulerAngles({32.0f, 0.0f, 0.0f});
    }
}

void BM_StickmanCrowdFrame(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Time time;
    Random random(7);
    Screen screen;
    screen.SetSize(kWidth, kHeight);
    TypeRegistry types;
    RegisterGameTypes(types);
    WindowDesc desc;
    desc.hidden = true;
    desc.width = kWidth;
    desc.height = kHeight;
    Window window(desc);
    {
        ContentLibrary content(DELVE_CONTENT_DIR, types);
        SceneManager scenes(content, time);
        AnimationSystem animation(time);
        animation.Attach(scenes);
        // Drawn after each frame by hand, so that the frame's own CPU time can be told apart.
        Renderer renderer;
        gl::RenderTarget target(kWidth, kHeight);
        renderer.SetOutput(kWidth, kHeight, target.framebuffer());
        if (!scenes.LoadSceneNow("Showcase")) {
            state.SkipWithError("the showcase scene did not load");
            return;
        }
        GrowCrowd(ActiveScene(), content);
        scenes.RunFrame(kFrameSeconds);
        double outsideGl = 0.0;
        double gathering = 0.0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            scenes.RunFrame(kFrameSeconds);
            const auto framed = std::chrono::steady_clock::now();
            renderer.RenderFrame();
            glFinish();  // count the drawing, not just the queueing
            gathering += renderer.lastFrameStats().gatherMilliseconds;
            outsideGl += std::chrono::duration<double, std::milli>(framed - start).count() +
                         renderer.lastFrameStats().gatherMilliseconds;
        }
        const RenderStats& stats = renderer.lastFrameStats();
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["instances"] = stats.instances;
        state.counters["triangles"] = static_cast<double>(stats.triangles);
        state.counters["shadow_triangles"] = static_cast<double>(stats.shadowTriangles);
        const auto iterations = static_cast<double>(state.iterations());
        state.counters["cpu_ms_outside_gl"] = outsideGl / iterations;
        state.counters["gather_ms"] = gathering / iterations;
        scenes.Shutdown();
    }
    Log::SetStderrEnabled(true);
}
BENCHMARK(BM_StickmanCrowdFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
