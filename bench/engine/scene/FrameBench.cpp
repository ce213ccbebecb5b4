// The cost of the frame loop itself: one SceneManager frame over a scene whose active components
// all do nothing.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "engine/scene/Reflection.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

class Idle : public Component {
    DELVE_TYPE(Idle)

protected:
    void Update() override {}
};

// Serves one scene, built by code rather than read from content.
class BuiltScene final : public SceneSource {
public:
    explicit BuiltScene(std::function<void(Scene&)> build) : build_(std::move(build)) {}

    std::vector<std::string> SceneNames() const override { return {"Bench"}; }
    std::unique_ptr<Scene> BuildScene(std::string_view name, int buildIndex) override {
        auto scene = std::make_unique<Scene>(std::string(name), buildIndex);
        build_(*scene);
        return scene;
    }

private:
    std::function<void(Scene&)> build_;
};

// range(0): components in the scene; range(1): components per object.
void FrameOfIdleComponents(benchmark::State& state) {
    const auto components = state.range(0);
    const auto perObject = state.range(1);
    Time time;
    BuiltScene source([&](Scene& scene) {
        for (std::int64_t i = 0; i < components / perObject; ++i) {
            GameObject& object = scene.CreateGameObject("Idle");
            for (std::int64_t j = 0; j < perObject; ++j) {
                object.AddComponent<Idle>();
            }
        }
    });
    SceneManager scenes(source, time);
    scenes.LoadSceneNow("Bench");
    constexpr float kFrameSeconds = 1.0f / 60.0f;
    scenes.RunFrame(kFrameSeconds);  // the first frame runs every Start

    for (auto _ : state) {
        scenes.RunFrame(kFrameSeconds);
    }
    state.counters["components"] = static_cast<double>(components);
}

BENCHMARK(FrameOfIdleComponents)
    ->ArgNames({"components", "perObject"})
    ->Args({10'000, 1})
    ->Args({10'000, 10})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
