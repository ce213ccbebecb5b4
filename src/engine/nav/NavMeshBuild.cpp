// NavMesh::Build: voxelises the triangles, keeps the ground an agent fits on, and turns it into
// Detour's polygon mesh. One tile covers the whole level.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavMeshDetour.h"

namespace engine {
namespace {

// A grid side longer than this would take hundreds of megabytes; such a level wants a coarser grid.
constexpr int kMaxGridCells = 4096;
// Detour accepts no more than six corners a polygon, so this is its upper limit.
constexpr int kMaxVerticesPerPolygon = 6;
// Size of the node pool of one path search; a search that fills it stops with the best partial
// route found.
constexpr int kQueryNodes = 4096;
// Detour's default filter skips polygons whose flags are all zero, so each polygon needs at least
// one bit set.
constexpr unsigned short kWalkableFlag = 1;
// Patches of ground smaller than this many cells (about a square metre at the default grid) are
// dropped as noise; bigger ones are kept even when nothing connects them.
constexpr int kMinRegionCells = 8 * 8;
// Regions under 400 cells, 9 square units at the default grid, are joined to a neighbour where one
// fits.
constexpr int kMergeRegionCells = 20 * 20;
// In world units; MakeConfig turns it into cells, about 80 at the default grid.
constexpr float kMaxEdgeLength = 12.0f;
constexpr float kMaxSimplificationError = 1.3f;

// The free function is a template argument, so the deleter holds no state and an early return in
// Build releases the Recast objects held so far.
template <class T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* object) const { Free(object); }
};
template <class T, void (*Free)(T*)>
using RecastPtr = std::unique_ptr<T, RecastDeleter<T, Free>>;

using Heightfield = RecastPtr<rcHeightfield, rcFreeHeightField>;
using CompactHeightfield = RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield>;
using ContourSet = RecastPtr<rcContourSet, rcFreeContourSet>;
using PolyMesh = RecastPtr<rcPolyMesh, rcFreePolyMesh>;
using PolyMeshDetail = RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail>;

bool Positive(float value) {
    return std::isfinite(value) && value > 0.0f;
}

// Returns a message for the first bad setting, or an empty string when all pass. Must run before
// MakeConfig, which divides by both cell sizes and casts the results to int.
std::string CheckSettings(const NavMeshBuildSettings& s) {
    if (!std::isfinite(s.agentRadius) || s.agentRadius < 0.0f) {
        return fmt::format("agentRadius {} must be zero or more", s.agentRadius);
    }
    if (!Positive(s.agentHeight)) {
        return fmt::format("agentHeight {} must be more than zero", s.agentHeight);
    }
    if (!std::isfinite(s.agentMaxClimb) || s.agentMaxClimb < 0.0f) {
        return fmt::format("agentMaxClimb {} must be zero or more", s.agentMaxClimb);
    }
    // Recast compares the upward part of a triangle's normal with this angle's cosine, which would
    // fall to zero at 90 degrees and let near-vertical walls count as ground.
    if (!std::isfinite(s.agentMaxSlope) || s.agentMaxSlope < 0.0f || s.agentMaxSlope >= 90.0f) {
        return fmt::format("agentMaxSlope {} must be from 0 up to (not including) 90 degrees",
                           s.agentMaxSlope);
    }
    if (!Positive(s.cellSize) || !Positive(s.cellHeight)) {
        return fmt::format("cellSize {} and cellHeight {} must be more than zero", s.cellSize,
                           s.cellHeight);
    }
    return {};
}

// Across: the walkable triangles. Up: from the lowest ground to the agent's height over the
// highest, or to the top of the highest obstacle, which must not be cut off to block its columns.
void BuildBounds(const NavMeshGeometry& geometry, float agentHeight, float* bmin, float* bmax) {
    const std::vector<Vector3>& vertices = geometry.vertices();
    // Needs at least one walkable triangle, which Build checks first.
    Vector3 low = vertices[static_cast<std::size_t>(geometry.walkableTriangles().front())];
    Vector3 high = low;
    for (const int index : geometry.walkableTriangles()) {
        low = glm::min(low, vertices[static_cast<std::size_t>(index)]);
        high = glm::max(high, vertices[static_cast<std::size_t>(index)]);
    }
    // Headroom is added to the ground before obstacles are looked at. With ground up to 2 and an
    // agent of 1.8 the top is 3.8; an obstacle reaching 3 leaves that alone, one reaching 5 raises
    // it to 5.
    high.y += agentHeight;
    for (const int index : geometry.obstacleTriangles()) {
        high.y = std::max(high.y, vertices[static_cast<std::size_t>(index)].y);
    }
    std::copy_n(&low.x, 3, bmin);
    std::copy_n(&high.x, 3, bmax);
}

// Turns world units into cells, rounding against the agent: height and radius up, climb down. With
// the defaults, height is 18 cells, climb 4, and a radius of 0.4 / 0.15 = 2.67 becomes 3 cells, or
// 0.45 units. Bounds and grid size stay zero until Build fills them in.
rcConfig MakeConfig(const NavMeshBuildSettings& s) {
    rcConfig config{};
    config.cs = s.cellSize;
    config.ch = s.cellHeight;
    config.walkableSlopeAngle = s.agentMaxSlope;
    config.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    config.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    config.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    config.maxEdgeLen = static_cast<int>(kMaxEdgeLength / s.cellSize);
    config.maxSimplificationError = kMaxSimplificationError;
    config.minRegionArea = kMinRegionCells;
    config.mergeRegionArea = kMergeRegionCells;
    config.maxVertsPerPoly = kMaxVerticesPerPolygon;
    config.detailSampleDist = s.cellSize * 6.0f;
    config.detailSampleMaxError = s.cellHeight;
    return config;
}

bool RasterizeWalkable(rcContext& context, const NavMeshGeometry& geometry, const rcConfig& config,
                       rcHeightfield& solid) {
    const float* vertices = &geometry.vertices().front().x;
    const std::vector<int>& walkable = geometry.walkableTriangles();
    const int count = static_cast<int>(walkable.size() / 3);
    // Marking raises only triangles within the slope limit to walkable. Steeper ones keep the null
    // area but are still rasterised, so they take up space.
    std::vector<unsigned char> areas(static_cast<std::size_t>(count), RC_NULL_AREA);
    const int vertexCount = static_cast<int>(geometry.vertices().size());
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount,
                            walkable.data(), count, areas.data());
    return rcRasterizeTriangles(&context, vertices, vertexCount, walkable.data(), areas.data(),
                                count, solid, config.walkableClimb);
}

// Triangles only leave voxels on their surfaces, so a box obstacle alone would enclose a room of
// ground. Obstacles are taken as closed shapes instead: each column they cover is blocked from
// their lowest to their highest surface in it. Where that block meets the ground, the merged span
// is unwalkable unless the obstacle ends within a climb of the ground's top (then it is a step).
bool CarveObstacles(rcContext& context, const NavMeshGeometry& geometry, const rcConfig& config,
                    rcHeightfield& solid) {
    const std::vector<int>& obstacles = geometry.obstacleTriangles();
    const int count = static_cast<int>(obstacles.size() / 3);
    if (count == 0) {
        return true;
    }
    // Obstacles get a grid of their own, so that the ground's spans don't mix into the lowest and
    // highest heights read from it. Bounds and cell size match those of the solid grid, so the
    // same x and z name the same column in both.
    Heightfield shapes(rcAllocHeightfield());
    if (!shapes || !rcCreateHeightfield(&context, *shapes, config.width, config.height, config.bmin,
                                        config.bmax, config.cs, config.ch)) {
        return false;
    }
    const std::vector<unsigned char> areas(static_cast<std::size_t>(count), RC_NULL_AREA);
    if (!rcRasterizeTriangles(&context, &geometry.vertices().front().x,
                              static_cast<int>(geometry.vertices().size()), obstacles.data(),
                              areas.data(), count, *shapes, 0)) {
        return false;
    }
    for (int z = 0; z < config.height; ++z) {
        for (int x = 0; x < config.width; ++x) {
            const rcSpan* span = shapes->spans[x + z * config.width];
            if (span == nullptr) {
                continue;
            }
            // Spans at 10 to 11 and 30 to 31, the floor and lid of a hollow box, become one block
            // from 10 to 31. The whole column counts together, whichever obstacle its spans came
            // from.
            unsigned int low = span->smin;
            unsigned int high = span->smax;
            for (; span != nullptr; span = span->next) {
                low = std::min<unsigned int>(low, span->smin);
                high = std::max<unsigned int>(high, span->smax);
            }
            if (!rcAddSpan(&context, solid, x, z, static_cast<unsigned short>(low),
                           static_cast<unsigned short>(high), RC_NULL_AREA, config.walkableClimb)) {
                return false;
            }
        }
    }
    return true;
}

NavMeshBuildResult Failure(std::string error) {
    return NavMeshBuildResult{nullptr, "navigation mesh: " + std::move(error)};
}

}  // namespace

// Runs the Recast stages in order, then packs the polygons for Detour. Input is checked before any
// grid is allocated, and a stage that fails ends the build with a null mesh and a reason.
NavMeshBuildResult NavMesh::Build(const NavMeshGeometry& geometry,
                                  const NavMeshBuildSettings& settings) {
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "Recast reads positions as float triples");
    if (std::string error = CheckSettings(settings); !error.empty()) {
        return Failure(std::move(error));
    }
    if (!geometry.HasWalkable()) {
        return Failure("there is no walkable geometry to build from");
    }
    rcConfig config = MakeConfig(settings);
    BuildBounds(geometry, settings.agentHeight, config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    // The grid's height is its extent along z, not up. At the default 0.15 cell, 4096 cells reach
    // 614.4 units.
    if (config.width > kMaxGridCells || config.height > kMaxGridCells) {
        return Failure(fmt::format(
            "the walkable ground spans {:.0f} x {:.0f} units, over {} cells of {} a side; "
            "use a larger cellSize",
            config.bmax[0] - config.bmin[0], config.bmax[2] - config.bmin[2], kMaxGridCells,
            config.cs));
    }

    rcContext context(false);
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch)) {
        return Failure("out of memory for the voxel grid");
    }
    if (!RasterizeWalkable(context, geometry, config, *solid) ||
        !CarveObstacles(context, geometry, config, *solid)) {
        return Failure("the triangles could not be voxelised");
    }
    // The filters judge finished columns, so ground and obstacles must both be in. The low-hanging
    // one goes first: it makes spans within a climb above walkable ground walkable, and run later
    // it would bring back ledges the second filter removed. The last drops ground with too little
    // clearance.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    CompactHeightfield compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight,
                                               config.walkableClimb, *solid, *compact)) {
        return Failure("out of memory for the walkable cells");
    }
    // The compact field holds its own copy of what later stages need, so the voxels can be freed
    // early to lower peak memory.
    solid.reset();
    // Erosion pulls the ground back from walls and drops by the agent's radius, so that a path for
    // the agent's centre keeps its body clear. It has to precede the distance field, which the
    // region split reads.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
        return Failure("the walkable cells could not be split into regions");
    }
    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError,
                                      config.maxEdgeLen, *contours)) {
        return Failure("the outlines of the walkable regions could not be traced");
    }
    PolyMesh polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons)) {
        return Failure("the walkable regions could not be made into polygons");
    }
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail)) {
        return Failure("the heights of the walkable polygons could not be sampled");
    }
    // Checked before dtCreateNavMeshData, which also refuses an empty mesh and would have it
    // reported as too many vertices.
    if (polygons->npolys == 0) {
        return Failure(
            "no walkable ground is left once the agents' radius, height and slope are taken "
            "into account");
    }
    for (int i = 0; i < polygons->npolys; ++i) {
        polygons->flags[i] = kWalkableFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // World units here, not the cell counts held in config.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    std::copy_n(polygons->bmin, 3, params.bmin);
    std::copy_n(polygons->bmax, 3, params.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return Failure(
            fmt::format("the mesh has {} vertices, more than one mesh holds; use a larger cellSize",
                        polygons->nverts));
    }
    auto detour = std::make_unique<Detour>();
    detour->mesh.reset(dtAllocNavMesh());
    // DT_TILE_FREE_DATA makes the mesh own the buffer once init succeeds, so the later failure
    // path must not free it.
    if (!detour->mesh || dtStatusFailed(detour->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);  // not yet owned by the mesh
        return Failure("the polygon data could not be loaded");
    }
    // The query keeps a plain pointer to the mesh. The members of the Detour struct are destroyed
    // in reverse order, query before mesh, which keeps that pointer valid.
    detour->query.reset(dtAllocNavMeshQuery());
    if (!detour->query || dtStatusFailed(detour->query->init(detour->mesh.get(), kQueryNodes))) {
        return Failure("out of memory for path searches");
    }
    return NavMeshBuildResult{std::unique_ptr<NavMesh>(new NavMesh(std::move(detour), settings)),
                              {}};
}

}  // namespace engine
