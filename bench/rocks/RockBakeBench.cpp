// The rock pipeline's heavy steps on the data they really see: decoding a library file of 32
// rocks, and a whole bake of a generated 150-piece cluster (combine, cut, buried triangles
// against every active piece's collider, weld and clean, flat faces).
#include <benchmark/benchmark.h>

#include "RockLibraryContent.h"
#include "engine/base/Log.h"
#include "rocks/RockBinary.h"
#include "rocks/RockGenerator.h"
#include "rocks/RockShapes.h"

namespace {

using RockTools::RockGenerator;

void BM_DecodeRockLibrary(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes =
        engine::nrbf::Encode(RockTools::MakeRockLibraryMeshes(32, 1u));
    std::size_t meshes = 0;
    for (auto _ : state) {
        meshes = RockTools::RockBinary::DecodeMeshes(bytes).size();
        benchmark::DoNotOptimize(meshes);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["meshes"] = static_cast<double>(meshes);
}
BENCHMARK(BM_DecodeRockLibrary)->Unit(benchmark::kMillisecond);

void BM_BakeGeneratedCluster(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    RockTools::Testing::RockLibraryContent content;
    content.WriteRockLibrary(32, 1u);
    engine::Random::Instance().InitState(3);
    RockGenerator& generator =
        content.engine().scene().CreateGameObject("Rocks").AddComponent<RockGenerator>();
    generator.Setup();
    generator.density = RockGenerator::kPieceCount;
    generator.UpdateDensities();
    std::size_t triangles = 0;
    for (auto _ : state) {
        const RockGenerator::BakeJob job = generator.Bake("");
        // The bake waits a tenth of a second of game time with the pieces shrunk.
        content.engine().Step(6);
        triangles = job.target.Get()->sharedMesh()->triangleCount();
        benchmark::DoNotOptimize(triangles);
        state.PauseTiming();
        content.engine().scene().Destroy(job.target.Get()->gameObject());
        content.engine().Step();
        state.ResumeTiming();
    }
    int active = 0;
    for (const engine::Transform* piece : generator.root.Get()->transform().children()) {
        active += piece->gameObject().activeSelf() ? 1 : 0;
    }
    state.counters["active_pieces"] = active;
    state.counters["baked_triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_BakeGeneratedCluster)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
