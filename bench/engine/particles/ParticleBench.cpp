// A frame of particle effects at full pools: `systems` systems of `particles` each, stepped by
// the scene and read by the renderer as it would, with the allocations a frame makes (none once
// the pools are full).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "support/AllocationHook.h"
#include "support/EmptySceneSource.h"

namespace engine {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

class EffectWorld {
public:
    EffectWorld(int systems, int particles) : scenes_(source_, time_) {
        scenes_.LoadSceneNow("Bench");
        for (int i = 0; i < systems; ++i) {
            GameObject& object = scenes_.activeScene()->CreateGameObject("Effect");
            ParticleSystem& system = object.AddComponent<ParticleSystem>();
            system.main.maxParticles = particles;
            system.main.startLifetime = FloatRange(1.0f, 2.0f);
            system.main.startSpeed = FloatRange(1.0f, 3.0f);
            system.main.gravityModifier = 0.5f;
            system.main.simulationSpace =
                i % 2 == 0 ? SimulationSpace::World : SimulationSpace::Local;
            system.emission.rateOverTime = static_cast<float>(particles) * 2.0f;
            system.shape.shapeType = EmitterShape::Sphere;
            system.sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
            system.colorOverLifetime = Gradient({}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
            system.drag = 0.3f;
            system.Play();
            systems_.push_back(&system);
        }
    }

    // One frame: the scene steps every system, then the renderer reads each one.
    std::size_t Frame() {
        scenes_.RunFrame(kFrameSeconds);
        std::size_t drawn = 0;
        for (const ParticleSystem* system : systems_) {
            drawn += system->RenderParticles().size();
        }
        return drawn;
    }

private:
    Time time_;
    Random random_{1};
    bench::EmptySceneSource source_;
    SceneManager scenes_;
    std::vector<ParticleSystem*> systems_;
};

// range(0): systems; range(1): particles per system.
void FullPoolsFrame(benchmark::State& state) {
    EffectWorld world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (int i = 0; i < 60; ++i) {
        world.Frame();  // fill the pools
    }
    std::size_t drawn = 0;
    const std::size_t allocationsBefore = testing::AllocationCount();
    for (auto _ : state) {
        drawn = world.Frame();
        benchmark::DoNotOptimize(drawn);
    }
    const std::size_t allocations = testing::AllocationCount() - allocationsBefore;
    state.counters["particles"] = static_cast<double>(drawn);
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(FullPoolsFrame)->Args({1, 1000})->Args({20, 500})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
