// Frame time of the renderer at 1280x720 on the machine's GL (llvmpipe here): 1,000 stickman-like
// figures of ten primitive parts each, walked and swung every frame, drawn with the sky, the
// shadow map and fog. Every torso has a colour of its own to show that colours do not split
// batches. Run with the figure's usual detail and with a coarser one (software GL pays mostly per
// triangle). Reports the draw calls, the CPU milliseconds spent outside GL (animation, and the
// renderer's gathering, culling and packing of instances) and the milliseconds until the frame's
// draw calls return, before the GL finishes drawing.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/app/Window.h"
#include "engine/base/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Renderer.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFigures = 1000;

struct Figure {
    Transform* root;
    std::vector<Transform*> limbs;  // shoulders and elbows, hips and knees
};

PrimitiveDesc Capsule(float radius, float height, int segments, int rings) {
    PrimitiveDesc desc;
    desc.shape = PrimitiveShape::Capsule;
    desc.radius = radius;
    desc.height = height;
    desc.segments = segments;
    desc.rings = rings;
    return desc;
}

class CrowdScene {
public:
    explicit CrowdScene(bool coarse) {
        scene_.Activate();
        ground_.color = {0.45f, 0.75f, 0.35f, 1.0f};
        GameObject& eye = scene_.CreateGameObject("Camera");
        eye.transform().SetPosition({0.0f, 14.0f, -26.0f});
        eye.transform().SetEulerAngles({28.0f, 0.0f, 0.0f});
        eye.AddComponent<Camera>().isMainCamera = true;
        GameObject& sun = scene_.CreateGameObject("Sun");
        sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
        sun.AddComponent<Light>();
        AddRenderer(scene_.CreateGameObject("Floor"), Plane(), ground_);

        const Color levels[] = {{0.9f, 0.3f, 0.25f, 1},
                                {0.25f, 0.6f, 0.95f, 1},
                                {0.95f, 0.8f, 0.2f, 1},
                                {0.5f, 0.85f, 0.35f, 1}};
        PrimitiveDesc head;
        head.shape = PrimitiveShape::Sphere;
        head.radius = 0.25f;
        head.segments = coarse ? 8 : 10;
        head.rings = coarse ? 4 : 6;
        const PrimitiveDesc torso = Capsule(0.22f, 0.8f, coarse ? 6 : 8, 2);
        const PrimitiveDesc limb = Capsule(0.07f, 0.45f, coarse ? 4 : 6, 1);
        for (int i = 0; i < kFigures; ++i) {
            Figure figure;
            GameObject& root = scene_.CreateGameObject("Figure");
            figure.root = &root.transform();
            figure.root->SetPosition({static_cast<float>(i % 40) * 1.2f - 24.0f, 0.0f,
                                      static_cast<float>(i / 40) * 1.4f});
            AddPart(*figure.root, head, {0, 1.75f, 0}, skin_);
            MeshRenderer& body = AddPart(*figure.root, torso, {0, 1.15f, 0}, skin_);
            body.material().color = levels[i % 4];
            body.material().color.g += static_cast<float>(i % 7) * 0.02f;
            for (const float side : {-1.0f, 1.0f}) {
                for (const Vector3 joint :
                     {Vector3(0.3f * side, 1.45f, 0), Vector3(0.12f * side, 0.75f, 0)}) {
                    GameObject& upper = scene_.CreateGameObject("Upper", figure.root);
                    upper.transform().SetLocalPosition(joint);
                    AddPart(upper.transform(), limb, {0, -0.2f, 0}, skin_);
                    GameObject& lower = scene_.CreateGameObject("Lower", &upper.transform());
                    lower.transform().SetLocalPosition({0, -0.4f, 0});
                    AddPart(lower.transform(), limb, {0, -0.2f, 0}, skin_);
                    figure.limbs.push_back(&upper.transform());
                    figure.limbs.push_back(&lower.transform());
                }
            }
            figures_.push_back(std::move(figure));
        }
    }

    void Animate(float time) {
        for (std::size_t i = 0; i < figures_.size(); ++i) {
            Figure& figure = figures_[i];
            const float phase = time * 6.0f + static_cast<float>(i) * 0.37f;
            Vector3 position = figure.root->localPosition();
            position.z = static_cast<float>(i / 40) * 1.4f + std::fmod(time, 4.0f);
            figure.root->SetLocalPosition(position);
            figure.root->SetLocalEulerAngles({0.0f, 10.0f * std::sin(phase * 0.3f), 0.0f});
            for (std::size_t j = 0; j < figure.limbs.size(); ++j) {
                const float swing = 35.0f * std::sin(phase + (j % 4 < 2 ? 0.0f : 3.14f));
                figure.limbs[j]->SetLocalEulerAngles({j % 2 == 0 ? swing : std::abs(swing), 0, 0});
            }
        }
    }

private:
    static PrimitiveDesc Plane() {
        PrimitiveDesc desc;
        desc.shape = PrimitiveShape::Plane;
        desc.size = {120, 1, 120};
        desc.rings = 4;
        return desc;
    }

    // A part is a child object carrying the mesh, so a joint turns its part about the joint.
    MeshRenderer& AddPart(Transform& parent, const PrimitiveDesc& desc, Vector3 at,
                          Material& material) {
        GameObject& part = scene_.CreateGameObject("Part", &parent);
        part.transform().SetLocalPosition(at);
        return AddRenderer(part, desc, material);
    }

    static MeshRenderer& AddRenderer(GameObject& object, const PrimitiveDesc& desc,
                                     Material& material) {
        object.AddComponent<MeshFilter>().primitive = desc;
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(&material);
        return renderer;
    }

    Scene scene_{"Crowd", 0};
    Material skin_;
    Material ground_;
    std::vector<Figure> figures_;
};

void BM_CrowdFrame(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Screen screen;
    screen.SetSize(kWidth, kHeight);
    WindowDesc desc;
    desc.hidden = true;
    desc.width = kWidth;
    desc.height = kHeight;
    Window window(desc);
    {
        Renderer renderer;
        gl::RenderTarget target(kWidth, kHeight);
        renderer.SetOutput(kWidth, kHeight, target.framebuffer());
        CrowdScene crowd(state.range(0) == 0);
        float time = 0.0f;
        double cpuMilliseconds = 0.0;
        double submitMilliseconds = 0.0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            crowd.Animate(time);
            cpuMilliseconds +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            const auto submit = std::chrono::steady_clock::now();
            renderer.RenderFrame();
            const auto finish = std::chrono::steady_clock::now();
            glFinish();  // count the drawing, not just the queueing
            submitMilliseconds +=
                std::chrono::duration<double, std::milli>(finish - submit).count();
            cpuMilliseconds += renderer.lastFrameStats().gatherMilliseconds;
            time += 1.0f / 60.0f;
        }
        const RenderStats& stats = renderer.lastFrameStats();
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["instances"] = stats.instances;
        state.counters["shadow_casters"] = stats.shadowCasters;
        state.counters["submit_ms"] = submitMilliseconds / static_cast<double>(state.iterations());
        state.counters["cpu_ms_outside_gl"] =
            cpuMilliseconds / static_cast<double>(state.iterations());
    }
    Log::SetStderrEnabled(true);
}
// Argument: 1 for the usual figure (356 triangles), 0 for the coarse one (224).
BENCHMARK(BM_CrowdFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
