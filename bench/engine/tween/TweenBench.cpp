// The tween engine's two budgets: a frame of 10,000 running position tweens (at most 1 ms), and
// making and starting a tween (at most 1 us, without allocating once the pool is warm).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "support/AllocationHook.h"
#include "support/EmptySceneSource.h"

namespace engine {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// A running scene with `count` objects and the tween engine hooked into its frame.
class TweenWorld {
public:
    explicit TweenWorld(int count) : scenes_(source_, time_), tweens_(time_) {
        scenes_.LoadSceneNow("Bench");
        tweens_.Attach(scenes_);
        for (int i = 0; i < count; ++i) {
            GameObject& object = scenes_.activeScene()->CreateGameObject("Mover");
            object.transform().SetPosition(Vector3(static_cast<float>(i), 0.0f, 0.0f));
            transforms_.push_back(&object.transform());
        }
    }

    // Only the Tweens stage of a frame, so that the scene's own work is not measured.
    void TweenStage() {
        time_.BeginFrame(kFrameSeconds);
        scenes_.Stage(FrameStage::Tweens).Invoke();
    }

    Tweens& tweens() { return tweens_; }
    const std::vector<Transform*>& transforms() const { return transforms_; }

private:
    Time time_;
    bench::EmptySceneSource source_;
    SceneManager scenes_;
    Tweens tweens_;
    std::vector<Transform*> transforms_;
};

// range(0): tweens; range(1): 0 for plain moves (long enough to outlast the run), 1 for endless
// yoyo loops of one second, which also pay for the loop arithmetic.
void TenThousandMovesInOneFrame(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const bool looping = state.range(1) != 0;
    TweenWorld world(count);
    for (Transform* transform : world.transforms()) {
        const Vector3 end = transform->position() + Vector3(0.0f, 5.0f, 0.0f);
        if (looping) {
            world.tweens().Move(*transform, end, 1.0f).SetLoops(-1, LoopType::Yoyo);
        } else {
            world.tweens().Move(*transform, end, 1.0e6f);
        }
    }
    world.TweenStage();  // every tween reads its start
    const std::size_t allocationsBefore = testing::AllocationCount();
    for (auto _ : state) {
        world.TweenStage();
    }
    const std::size_t allocations = testing::AllocationCount() - allocationsBefore;
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

BENCHMARK(TenThousandMovesInOneFrame)
    ->ArgNames({"tweens", "yoyo"})
    ->Args({10'000, 0})
    ->Args({10'000, 1})
    ->Unit(benchmark::kMicrosecond);

// Each iteration makes a batch of tweens, gives them their first step (reading their start and
// writing their first value) and kills them, which returns their slots to the pool.
void MakeAndStartTweens(benchmark::State& state) {
    constexpr int kBatch = 1000;
    const bool withCallback = state.range(0) != 0;
    TweenWorld world(kBatch);
    int completions = 0;
    const auto batch = [&] {
        for (Transform* transform : world.transforms()) {
            const Tween tween = world.tweens().Move(*transform, Vector3(1.0f), 0.5f);
            if (withCallback) {
                tween.OnComplete([&completions] { ++completions; });
            }
        }
        world.TweenStage();
        world.tweens().KillAll();
    };
    // Warm-up: the pool and the engine's lists reach their size (killed slots alternate between
    // two lists, so both need one round).
    batch();
    batch();
    const std::size_t allocationsBefore = testing::AllocationCount();
    for (auto _ : state) {
        batch();
    }
    const std::size_t allocations = testing::AllocationCount() - allocationsBefore;
    const auto made = static_cast<double>(state.iterations()) * kBatch;
    state.SetItemsProcessed(static_cast<std::int64_t>(made));
    state.counters["seconds/tween"] =
        benchmark::Counter(made, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations/tween"] = static_cast<double>(allocations) / made;
    state.counters["pool"] = static_cast<double>(world.tweens().Capacity());
    benchmark::DoNotOptimize(completions);
}

BENCHMARK(MakeAndStartTweens)
    ->ArgName("withCallback")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
