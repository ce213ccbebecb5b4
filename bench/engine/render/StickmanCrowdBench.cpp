// Frame time at 1280x720 on the machine's GL (llvmpipe here) of the game's own stickman: the
// showcase scene with its crowd grown to 1,000 copies of the content template, every one posed
// by its Animator (run, mine, idle and jump at their own moments) and drawn with the shadow map,
// sky and fog. Every figure has an Impostor (added here when the template lacks one), so figures
// small on screen are drawn as cards; the pictures they need are taken during the warm-up frames,
// which are not timed. Two views: the whole crowd from afar (every figure a card), and close over
// its front rows (the nearest ones are meshes). Reports the milliseconds of the frame spent
// outside GL (the scene's frame with its animation, and the renderer's gathering and packing,
// also on its own) beside the whole frame, the triangles submitted for the view and for the
// shadow map, and the cards drawn.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "GameSetup.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/app/Window.h"
#include "engine/base/Log.h"
#include "engine/content/ContentLibrary.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Impostor.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Screenshot.h"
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
// Enough for every picture the crowd needs at the renderer's pace of pictures per frame.
constexpr int kWarmUpFrames = 90;

double CpuMilliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Where to write the last frame of each view, when asked for with --png=PREFIX: PREFIX-NAME.png.
std::string gPicture;

struct CameraPlace {
    const char* name;
    Vector3 position;
    Vector3 angles;
};
constexpr CameraPlace kWholeCrowd{"crowd", {0.0f, 16.0f, -24.0f}, {32.0f, 0.0f, 0.0f}};
constexpr CameraPlace kFrontRows{"front", {0.0f, 4.0f, -11.0f}, {14.0f, 0.0f, 0.0f}};

// The showcase's own stickmen, and copies of the template up to kStickmen, in a block of
// kColumns columns in front of the main camera.
void GrowCrowd(Scene& scene, ContentLibrary& content, const CameraPlace& place) {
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
    for (const auto& object : scene.allObjects()) {
        if (object->GetComponent<Animator>() != nullptr &&
            object->GetComponent<Impostor>() == nullptr) {
            object->AddComponent<Impostor>();
        }
    }
    for (Camera* camera : Camera::allCameras()) {
        camera->transform().SetPosition(place.position);
        camera->transform().SetEulerAngles(place.angles);
    }
}

void RunCrowd(benchmark::State& state, const CameraPlace& place) {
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
        GrowCrowd(ActiveScene(), content, place);
        for (int frame = 0; frame < kWarmUpFrames; ++frame) {
            scenes.RunFrame(kFrameSeconds);
            renderer.RenderFrame();
        }
        double outsideGl = 0.0;
        double gathering = 0.0;
        double pictures = 0.0;
        // The GL's drawing threads as well as this one: what a frame costs the machine, which a
        // busy machine stretches in wall time but not in CPU time.
        const double processStart = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const double threadStart = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            scenes.RunFrame(kFrameSeconds);
            const auto framed = std::chrono::steady_clock::now();
            renderer.RenderFrame();
            glFinish();  // count the drawing, not just the queueing
            gathering += renderer.lastFrameStats().gatherMilliseconds;
            pictures += renderer.lastFrameStats().cardPictures;
            outsideGl += std::chrono::duration<double, std::milli>(framed - start).count() +
                         renderer.lastFrameStats().gatherMilliseconds;
        }
        const double process = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
        const double thread = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;
        const RenderStats& stats = renderer.lastFrameStats();
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["instances"] = stats.instances;
        state.counters["triangles"] = static_cast<double>(stats.triangles);
        state.counters["shadow_triangles"] = static_cast<double>(stats.shadowTriangles);
        state.counters["cards"] = stats.cards;
        state.counters["particles"] = stats.particles;
        const auto iterations = static_cast<double>(state.iterations());
        state.counters["cpu_ms_outside_gl"] = outsideGl / iterations;
        state.counters["gather_ms"] = gathering / iterations;
        state.counters["gl_threads_cpu_ms"] = (process - thread) / iterations;
        state.counters["pictures_per_frame"] = pictures / iterations;
        if (!gPicture.empty()) {
            WritePng(gPicture + "-" + place.name + ".png", kWidth, kHeight, target.ReadRgb());
        }
        scenes.Shutdown();
    }
    Log::SetStderrEnabled(true);
}
void BM_StickmanCrowdFrame(benchmark::State& state) {
    RunCrowd(state, kWholeCrowd);
}
void BM_StickmanCrowdFrontRows(benchmark::State& state) {
    RunCrowd(state, kFrontRows);
}
BENCHMARK(BM_StickmanCrowdFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_StickmanCrowdFrontRows)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace engine

int main(int argc, char** argv) {
    constexpr std::string_view kPictureFlag = "--png=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(kPictureFlag)) {
            engine::gPicture = std::string(argument.substr(kPictureFlag.size()));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
