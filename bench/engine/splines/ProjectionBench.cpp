// 1,000 nearest-point projections onto a winding track spline (a crowd of followers asking where
// they are), for tracks of several lengths.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/splines/SplineCurve.h"

namespace engine {
namespace {

SplineCurve WindingTrack(int points) {
    std::vector<Vector3> track;
    for (int i = 0; i < points; ++i) {
        const float z = 10.0f * static_cast<float>(i);
        track.emplace_back(6.0f * std::sin(0.7f * static_cast<float>(i)), 0.0f, z);
    }
    return SplineCurve(track, false);
}

void BM_ThousandProjections(benchmark::State& state) {
    const SplineCurve curve = WindingTrack(static_cast<int>(state.range(0)));
    std::vector<Vector3> queries;
    for (int i = 0; i < 1000; ++i) {
        const float along = curve.length() * static_cast<float>(i) / 1000.0f;
        queries.push_back(curve.At(along).position + Vector3(1.5f, 0.5f, 0.0f));
    }
    for (auto _ : state) {
        float sum = 0.0f;
        for (const Vector3& query : queries) {
            sum += curve.Project(query);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ThousandProjections)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
