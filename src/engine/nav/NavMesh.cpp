/*
 * Answers questions about the walkable mesh by way of Detour. A free point first goes through
 * Locate, which pairs it with the polygon it lies nearest; the path search, the surface slide and
 * the ray all start from such a pair, because Detour needs a polygon to begin from. The queries
 * share the mesh, query object and filter held in detour_. Detour works on coarse polygons, so
 * results get their height from getPolyHeight before they are handed back.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "engine/math/Math.h"
#include "engine/nav/NavMeshDetour.h"

namespace engine {
namespace {

// Longest run of polygons kept for one search. A longer route loses its tail, so its last polygon
// is not the goal's and FindCorners reports it as Partial.
constexpr int kMaxPathPolygons = 1024;
constexpr int kMaxCorners = 256;
constexpr int kMaxVisited = 16;
// How far CalculatePath and agents look sideways for the mesh around a point they are given.
constexpr float kSearchReach = 3.0f;

// Detour takes points as three consecutive floats; this relies on x, y and z lying side by side in
// the vector. The pointer is good only while the vector lives.
const float* Raw(const Vector3& v) {
    return &v.x;
}
float* Raw(Vector3& v) {
    return &v.x;
}

// Keeps the polygon whose closest point lies nearest (in 3D) to the query point.
class NearestPolygon final : public dtPolyQuery {
public:
    NearestPolygon(const dtNavMeshQuery& query, Vector3 point) : query_(query), point_(point) {}

    // Detour may hand over the candidates in several batches, so the best one so far is kept in
    // members between calls.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            Vector3 closest;
            if (dtStatusFailed(
                    query_.closestPointOnPoly(refs[i], Raw(point_), Raw(closest), nullptr))) {
                continue;
            }
            const float distance = glm::distance(closest, point_);
            // Polygon 0 is Detour's null reference and means nothing has been found yet. The
            // strict comparison keeps the first of two equally near polygons.
            if (best_.polygon == 0 || distance < bestDistance_) {
                best_ = NavLocation{refs[i], closest};
                bestDistance_ = distance;
            }
        }
    }

    const NavLocation& best() const { return best_; }
    float bestDistance() const { return bestDistance_; }

private:
    const dtNavMeshQuery& query_;
    Vector3 point_;
    NavLocation best_;
    float bestDistance_ = FLT_MAX;
};

// NavLocation stores 64 bits so that its header needs no Detour types. Narrowing loses nothing, as
// the stored value came from a dtPolyRef.
dtPolyRef PolyRef(std::uint64_t polygon) {
    return static_cast<dtPolyRef>(polygon);
}

}  // namespace

NavMesh::NavMesh(std::unique_ptr<Detour> detour, const NavMeshBuildSettings& settings)
    : detour_(std::move(detour)), settings_(settings) {}

// Defined here, where Detour is a complete type, because unique_ptr needs that to delete it.
NavMesh::~NavMesh() = default;

int NavMesh::polygonCount() const {
    const dtNavMesh& mesh = *detour_->mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // Tile slots that hold no data have a null header and add nothing to the count.
        if (tile != nullptr && tile->header != nullptr) {
            count += tile->header->polyCount;
        }
    }
    return count;
}

// With an agent height of 2 the box reaches 3 units to each side and 2 up and down, which limits
// how far above or below a floor may be picked.
Vector3 NavMesh::SearchExtents() const {
    return Vector3(kSearchReach, settings_.agentHeight, kSearchReach);
}

std::optional<NavLocation> NavMesh::Locate(Vector3 point, Vector3 halfExtents) const {
    if (!IsFinite(point) || !IsFinite(halfExtents)) {
        return std::nullopt;
    }
    NearestPolygon nearest(*detour_->query, point);
    detour_->query->queryPolygons(Raw(point), Raw(halfExtents), &detour_->filter, &nearest);
    // The query's status needs no check: if no polygon was processed, the reference is still 0.
    if (nearest.best().polygon == 0) {
        return std::nullopt;
    }
    return nearest.best();
}

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    // Written as a negation so that NaN is turned away along with negative distances. Zero is
    // allowed.
    if (!(maxDistance >= 0.0f) || !std::isfinite(maxDistance)) {
        return false;
    }
    const std::optional<NavLocation> found = Locate(point, Vector3(maxDistance));
    if (!found) {
        return false;
    }
    // The search box reaches into its corners; only points within the sphere count.
    const float distance = glm::distance(found->position, point);
    // With maxDistance 2, a point offset by 1.5 along both X and Z is inside the box but about
    // 2.12 away, so it is refused.
    if (distance > maxDistance) {
        return false;
    }
    hit.position = found->position;
    hit.distance = distance;
    hit.hit = true;
    return true;
}

// A false result does not mean an empty path: a Partial one still fills the corners, and
// path.status tells the two apart.
bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
    path.Clear();
    const std::optional<NavLocation> start = Locate(from, SearchExtents());
    const std::optional<NavLocation> end = Locate(to, SearchExtents());
    if (!start || !end) {
        return false;
    }
    path.status = FindCorners(*start, *end, path.corners);
    return path.status == NavMeshPathStatus::Complete;
}

// Works in two stages: findPath gives the chain of polygons to cross, then findStraightPath pulls
// a string through it to get the corners. Both locations must come from this mesh.
NavMeshPathStatus NavMesh::FindCorners(const NavLocation& from, const NavLocation& to,
                                       std::vector<Vector3>& corners) const {
    corners.clear();
    const dtNavMeshQuery& query = *detour_->query;
    std::array<dtPolyRef, kMaxPathPolygons> polygons{};
    int polygonCount = 0;
    const dtStatus found = query.findPath(PolyRef(from.polygon), PolyRef(to.polygon),
                                          Raw(from.position), Raw(to.position), &detour_->filter,
                                          polygons.data(), &polygonCount, kMaxPathPolygons);
    if (dtStatusFailed(found) || polygonCount == 0) {
        return NavMeshPathStatus::Invalid;
    }
    const dtPolyRef last = polygons[static_cast<std::size_t>(polygonCount - 1)];
    // Either sign is enough: Detour says it gave up early, or the chain ends in a polygon other
    // than the goal's.
    bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || last != PolyRef(to.polygon);
    Vector3 end = to.position;
    if (partial) {
        // The search stopped short: head for the point of the last polygon nearest the goal.
        query.closestPointOnPoly(last, Raw(to.position), Raw(end), nullptr);
    }
    std::array<Vector3, kMaxCorners> points{};
    std::array<dtPolyRef, kMaxCorners> cornerPolygons{};
    int pointCount = 0;
    const dtStatus straight = query.findStraightPath(
        Raw(from.position), Raw(end), polygons.data(), polygonCount, Raw(points[0]), nullptr,
        cornerPolygons.data(), &pointCount, kMaxCorners);
    if (dtStatusFailed(straight) || pointCount == 0) {
        return NavMeshPathStatus::Invalid;
    }
    // A route with too many corners is cut off at the buffer's end, so it cannot count as Complete
    // even if the polygons reached the goal.
    partial = partial || dtStatusDetail(straight, DT_BUFFER_TOO_SMALL);
    // Corners come at the polygons' coarse heights; put them on the ground the agents stand on.
    for (int i = 0; i < pointCount; ++i) {
        Vector3& corner = points[static_cast<std::size_t>(i)];
        const dtPolyRef polygon = cornerPolygons[static_cast<std::size_t>(i)];
        float height = corner.y;
        // The end point comes with polygon 0 and keeps the height it has; so does a corner whose
        // height lookup fails.
        if (polygon != 0 && dtStatusSucceed(query.getPolyHeight(polygon, Raw(corner), &height))) {
            corner.y = height;
        }
    }
    corners.assign(points.begin(), points.begin() + pointCount);
    return partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
}

// Detour slides the point in the horizontal plane and leaves its height unsettled. The last
// polygon visited is the one the move ended in, so it supplies the height and goes into the new
// location. On failure the agent's old location is returned unchanged.
NavLocation NavMesh::MoveAlongSurface(const NavLocation& from, Vector3 target) const {
    const dtNavMeshQuery& query = *detour_->query;
    Vector3 result = from.position;
    std::array<dtPolyRef, kMaxVisited> visited{};
    int visitedCount = 0;
    if (dtStatusFailed(query.moveAlongSurface(PolyRef(from.polygon), Raw(from.position),
                                              Raw(target), &detour_->filter, Raw(result),
                                              visited.data(), &visitedCount, kMaxVisited)) ||
        visitedCount == 0) {
        return from;
    }
    const dtPolyRef polygon = visited[static_cast<std::size_t>(visitedCount - 1)];
    float height = result.y;
    if (dtStatusSucceed(query.getPolyHeight(polygon, Raw(result), &height))) {
        result.y = height;
    }
    return NavLocation{polygon, result};
}

bool NavMesh::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    // The box is only the agent's radius wide, narrower than for paths, so that a ray does not
    // begin at some distant piece of mesh.
    const std::optional<NavLocation> start =
        Locate(from, Vector3(settings_.agentRadius, settings_.agentHeight, settings_.agentRadius));
    if (!start || !IsFinite(to)) {
        hit.position = from;
        hit.hit = true;
        return true;
    }
    const dtNavMeshQuery& query = *detour_->query;
    float t = FLT_MAX;
    Vector3 normal(0.0f);
    std::array<dtPolyRef, kMaxPathPolygons> visited{};
    int visitedCount = 0;
    if (dtStatusFailed(query.raycast(PolyRef(start->polygon), Raw(start->position), Raw(to),
                                     &detour_->filter, &t, Raw(normal), visited.data(),
                                     &visitedCount, kMaxPathPolygons))) {
        hit.position = start->position;
        hit.hit = true;
        return true;
    }
    // Detour leaves t at FLT_MAX when the ray reaches its target; otherwise t is the fraction
    // travelled. From x = 0 to x = 10 with t = 0.4, the stop is at x = 4.
    const bool blocked = t <= 1.0f;
    Vector3 stop = blocked ? start->position + (to - start->position) * t : to;
    if (visitedCount > 0) {
        float height = stop.y;
        // The stop's height so far lies on the straight line between the two ends; the last
        // polygon crossed gives the ground's height there.
        const dtPolyRef last = visited[static_cast<std::size_t>(visitedCount - 1)];
        if (dtStatusSucceed(query.getPolyHeight(last, Raw(stop), &height))) {
            stop.y = height;
        }
    }
    hit.position = stop;
    hit.normal = blocked ? normal : Vector3(0.0f);
    // Measured after the height is corrected, and from the located start rather than from the
    // point the caller gave.
    hit.distance = glm::distance(start->position, stop);
    hit.hit = blocked;
    return blocked;
}

}  // namespace engine
