// A walkable mesh built from world-space triangles, and the queries made on it. Whoever builds it
// owns it (a NavMeshSurface, a test, a tool); it keeps no link to any scene, so it builds and
// answers headless. Queries are const and deterministic; it is not safe to query from two threads.
// Points on the mesh lie up to one cellHeight above the ground they were traced from.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshHit.h"

namespace engine {

class NavMesh;

struct NavMeshBuildResult {
    std::unique_ptr<NavMesh> mesh;  // null when the build failed
    std::string error;              // why it failed
};

// A point on the mesh and the polygon it lies in; only meaningful for the mesh that made it.
struct NavLocation {
    std::uint64_t polygon = 0;
    Vector3 position{0.0f};
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Traces the walkable ground of `geometry` for agents of the settings' size. Fails, saying
    // why, on bad settings, when there is no walkable triangle, when nothing is left once the
    // agents' size is taken off, or when the level is too large for the grid.
    static NavMeshBuildResult Build(const NavMeshGeometry& geometry,
                                    const NavMeshBuildSettings& settings);

    const NavMeshBuildSettings& settings() const { return settings_; }
    int polygonCount() const;

    // The walkable point nearest to `point` no further than `maxDistance` away; false (and `hit`
    // cleared) when there is none.
    bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const;
    // The shortest path's corners from `from` to `to`, each first taken to the nearest walkable
    // point close by (a few units across, the agent's height up or down). True only for a
    // Complete path; a Partial one still leads as near to `to` as the mesh allows.
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;
    // Walks a straight line over the mesh from `from` towards `to`. True when the mesh's edge
    // stops it first; `hit` is then where it stopped. A start off the mesh is stopped at once.
    bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const;

    // Steps for agents. Locate takes `point` to the nearest walkable point inside the box of
    // `halfExtents` around it.
    std::optional<NavLocation> Locate(Vector3 point, Vector3 halfExtents) const;
    // The half extents CalculatePath and agents' destinations search within.
    Vector3 SearchExtents() const;
    // Moves from `from` towards `target` staying on the mesh (sliding along its edges).
    NavLocation MoveAlongSurface(const NavLocation& from, Vector3 target) const;
    NavMeshPathStatus FindCorners(const NavLocation& from, const NavLocation& to,
                                  std::vector<Vector3>& corners) const;

private:
    struct Detour;

    NavMesh(std::unique_ptr<Detour> detour, const NavMeshBuildSettings& settings);

    std::unique_ptr<Detour> detour_;
    NavMeshBuildSettings settings_;
};

}  // namespace engine
