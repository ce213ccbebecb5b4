// Level pieces for the navigation tests: flat slabs of ground and boxes standing on them.
#pragma once

#include <array>

#include "engine/nav/NavMeshGeometry.h"

namespace engine::testing {

// A flat rectangle of ground at height `y`, from `low` to `high` on X and Z.
inline void AddGround(NavMeshGeometry& geometry, Vector2 low, Vector2 high, float y = 0.0f) {
    const std::array<Vector3, 4> corners{
        {{low.x, y, low.y}, {low.x, y, high.y}, {high.x, y, high.y}, {high.x, y, low.y}}};
    const std::array<std::uint32_t, 6> triangles{0, 1, 2, 0, 2, 3};
    geometry.AddTriangles(corners, triangles, NavArea::Walkable);
}

// A box from `low` to `high`.
inline void AddBox(NavMeshGeometry& geometry, Vector3 low, Vector3 high, NavArea area) {
    std::array<Vector3, 8> corners{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        corners[i] =
            Vector3((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z);
    }
    // Faces wound counter-clockwise from outside.
    const std::array<std::uint32_t, 36> faces{2, 6, 7, 2, 7, 3, 0, 1, 5, 0, 5, 4, 0, 2, 3, 0, 3, 1,
                                              4, 5, 7, 4, 7, 6, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    geometry.AddTriangles(corners, faces, area);
}

// Distance seen from above: points on the mesh float up to a cell height over the ground.
inline float FlatDistance(Vector3 a, Vector3 b) {
    return glm::distance(Vector2(a.x, a.z), Vector2(b.x, b.z));
}

}  // namespace engine::testing
