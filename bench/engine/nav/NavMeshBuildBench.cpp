// Building a level's walkable mesh at load: a square floor of the given size with pillars.
#include <benchmark/benchmark.h>

#include <array>

#include "engine/nav/NavMesh.h"

namespace engine {
namespace {

// Each bit of a corner's index picks low or high on one axis: bit 0 for x, bit 1 for y, bit 2 for
// z. Corner 5 is thus high x, low y, high z.
void AddBox(NavMeshGeometry& geometry, Vector3 low, Vector3 high, NavArea area) {
    std::array<Vector3, 8> corners{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        corners[i] = Vector3((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y,
                             (i & 4) ? high.z : low.z);
    }
    // Two triangles a side, in the order top, bottom, low z, high z, low x, high x. They are wound
    // so that the cross product of their edges points out of the box; keep that when editing.
    const std::array<std::uint32_t, 36> faces{2, 6, 7, 2, 7, 3, 0, 1, 5, 0, 5, 4, 0, 2, 3, 0, 3, 1,
                                              4, 5, 7, 4, 7, 6, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    geometry.AddTriangles(corners, faces, area);
}

NavMeshGeometry Level(float size) {
    NavMeshGeometry geometry;
    const float half = size * 0.5f;
    AddBox(geometry, {-half, -0.2f, -half}, {half, 0, half}, NavArea::Walkable);
    // Pillars stand on the floor's top at y = 0, 6 units apart. For size 20, x takes -6, 0 and 6,
    // which gives 9 pillars; size 50 gives 8 by 8.
    for (float x = -half + 4; x < half - 2; x += 6) {
        for (float z = -half + 4; z < half - 2; z += 6) {
            AddBox(geometry, {x, 0, z}, {x + 1.5f, 2.5f, z + 1.5f}, NavArea::Obstacle);
        }
    }
    return geometry;
}

void BM_BuildLevel(benchmark::State& state) {
    const NavMeshGeometry geometry = Level(static_cast<float>(state.range(0)));
    int polygons = 0;
    for (auto _ : state) {
        NavMeshBuildResult built = NavMesh::Build(geometry, {});
        // A count of -1 marks a build that returned no mesh.
        polygons = built.mesh ? built.mesh->polygonCount() : -1;
        benchmark::DoNotOptimize(built.mesh);
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BuildLevel)->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// The mesh is built once, outside the timed loop. The ends at -23 and 23 lie on the floor, which
// reaches 25, and outside the pillars, which span -21 to 22.5.
void BM_PathAcrossLevel(benchmark::State& state) {
    const NavMeshBuildResult built = NavMesh::Build(Level(50), {});
    NavMeshPath path;
    for (auto _ : state) {
        built.mesh->CalculatePath({-23, 0, -23}, {23, 0, 23}, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
}
BENCHMARK(BM_PathAcrossLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
