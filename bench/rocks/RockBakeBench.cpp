// The rock pipeline's heavy steps on the data they really see: decoding a library file of 200
// rocks into meshes as the game loads it, in one pass (against a plain copy of the same bytes, the
// ceiling of any decoder), and into the general object graph alone, with and without reading runs
// of value records in one go; the weld and clean
// step on a generated 150-piece cluster (against the linear search it reproduces), and a whole
// bake of such a cluster (combine, cut, buried triangles against every active piece's collider,
// weld and clean, flat faces).
#include <benchmark/benchmark.h>

#include <cstring>

#include "MeshCleanupOracle.h"
#include "RockLibraryContent.h"
#include "engine/base/Log.h"
#include "engine/serialization/nrbf/Decoder.h"
#include "rocks/RockBaker.h"
#include "rocks/RockBinary.h"
#include "rocks/RockGenerator.h"
#include "rocks/RockShapes.h"

namespace {

using RockTools::RockGenerator;

constexpr int kLibraryRocks = 200;
constexpr float kPrecision = 0.1f;  // what the generator bakes with

const std::vector<std::uint8_t>& LibraryBytes() {
    static const std::vector<std::uint8_t> bytes =
        engine::nrbf::Encode(RockTools::MakeRockLibraryMeshes(kLibraryRocks, 1u));
    return bytes;
}

void BM_DecodeRockLibrary(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = LibraryBytes();
    std::size_t meshes = 0;
    for (auto _ : state) {
        meshes = RockTools::RockBinary::DecodeMeshes(bytes).size();
        benchmark::DoNotOptimize(meshes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["meshes"] = static_cast<double>(meshes);
}
BENCHMARK(BM_DecodeRockLibrary)->Unit(benchmark::kMillisecond);

// Arg 1: runs of value records read in one go; arg 0: every record read on its own.
void BM_DecodeRockLibraryGraph(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = LibraryBytes();
    const engine::nrbf::DecodeOptions options{.recordRuns = state.range(0) != 0};
    std::size_t objects = 0;
    for (auto _ : state) {
        objects = engine::nrbf::Decode(bytes, options).size();
        benchmark::DoNotOptimize(objects);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_DecodeRockLibraryGraph)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_CopyRockLibraryBytes(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = LibraryBytes();
    std::vector<std::uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_CopyRockLibraryBytes)->Unit(benchmark::kMillisecond);

// A generated 150-piece cluster from a 32-rock library, with fixed seeds, in a scene of its own.
struct GeneratedCluster {
    RockTools::Testing::RockLibraryContent content;
    RockGenerator* generator = nullptr;

    GeneratedCluster() {
        engine::Log::SetStderrEnabled(false);
        content.WriteRockLibrary(32, 1u);
        engine::Random::Instance().InitState(3);
        generator =
            &content.engine().scene().CreateGameObject("Rocks").AddComponent<RockGenerator>();
        generator->Setup();
        generator->density = RockGenerator::kPieceCount;
        generator->UpdateDensities();
    }
};

// The combined mesh of every piece of a generated cluster: what the weld takes in.
const engine::Mesh& CombinedCluster() {
    static const engine::Mesh mesh = [] {
        GeneratedCluster cluster;
        return RockTools::RockBaker::CombineAllMeshes(*cluster.generator->root.Get());
    }();
    return mesh;
}

void BM_MeshCleanupOnCluster(benchmark::State& state) {
    const engine::Mesh& mesh = CombinedCluster();
    for (auto _ : state) {
        benchmark::DoNotOptimize(RockTools::RockBaker::MeshCleanup(mesh, kPrecision));
    }
    state.counters["triangles_in"] = static_cast<double>(mesh.triangleCount());
}
BENCHMARK(BM_MeshCleanupOnCluster)->Unit(benchmark::kMillisecond);

void BM_MeshCleanupLinearSearchOnCluster(benchmark::State& state) {
    const engine::Mesh& mesh = CombinedCluster();
    for (auto _ : state) {
        benchmark::DoNotOptimize(RockTools::Testing::MeshCleanupOracle(mesh, kPrecision));
    }
    state.counters["triangles_in"] = static_cast<double>(mesh.triangleCount());
}
BENCHMARK(BM_MeshCleanupLinearSearchOnCluster)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_BakeGeneratedCluster(benchmark::State& state) {
    GeneratedCluster cluster;
    RockTools::Testing::RockLibraryContent& content = cluster.content;
    RockGenerator& generator = *cluster.generator;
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
