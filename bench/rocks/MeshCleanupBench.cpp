// Welding and cleaning a baked rock of 20k triangles: the grid-backed step the baker runs, and the
// linear search it reproduces element for element.
#include <benchmark/benchmark.h>

#include "MeshCleanupOracle.h"
#include "RockTestMeshes.h"
#include "rocks/RockBaker.h"

namespace {

constexpr std::size_t kTriangles = 20000;
constexpr float kPrecision = 0.1f;  // what the generator bakes with

const engine::Mesh& RockMesh() {
    static const engine::Mesh mesh = RockTools::Testing::MakeRockSoup(kTriangles, 5.0f);
    return mesh;
}

void BM_MeshCleanup(benchmark::State& state) {
    const engine::Mesh& mesh = RockMesh();
    std::size_t kept = 0;
    for (auto _ : state) {
        const engine::Mesh cleaned = RockTools::RockBaker::MeshCleanup(mesh, kPrecision);
        kept = cleaned.triangleCount();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["triangles_in"] = static_cast<double>(mesh.triangleCount());
    state.counters["triangles_out"] = static_cast<double>(kept);
}
BENCHMARK(BM_MeshCleanup)->Unit(benchmark::kMillisecond);

void BM_MeshCleanupLinearSearch(benchmark::State& state) {
    const engine::Mesh& mesh = RockMesh();
    std::size_t kept = 0;
    for (auto _ : state) {
        const engine::Mesh cleaned = RockTools::Testing::MeshCleanupOracle(mesh, kPrecision);
        kept = cleaned.triangleCount();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["triangles_in"] = static_cast<double>(mesh.triangleCount());
    state.counters["triangles_out"] = static_cast<double>(kept);
}
BENCHMARK(BM_MeshCleanupLinearSearch)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
