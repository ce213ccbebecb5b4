// Triangles gathered for one mesh build, in world space: walkable ones that agents may stand on
// (where they are flat enough) and obstacle ones that cut their footprint out of the ground.
// Obstacles are read as closed shapes: every column they cover is blocked from their lowest to
// their highest surface in it.
// A plain value: the builder only reads it, sources only append to it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class NavArea : std::uint8_t {
    Walkable,
    Obstacle,  // never walked on; obstacles lower than the agents' climb are stepped over
};

class NavMeshGeometry {
public:
    // Appends triangles: `indices` name corners in `positions`, three a triangle. Nothing is added,
    // and the reason is logged, when the index count is not a multiple of three, an index is out of
    // range or a position is not finite. Empty input adds nothing and succeeds.
    bool AddTriangles(std::span<const Vector3> positions, std::span<const std::uint32_t> indices,
                      NavArea area);
    // The same with the positions given in a local frame, taken to world space by `toWorld`.
    bool AddTriangles(std::span<const Vector3> positions, std::span<const std::uint32_t> indices,
                      const Matrix4x4& toWorld, NavArea area);
    void Append(const NavMeshGeometry& other);
    void Clear();

    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Corner indices into vertices(), three a triangle.
    const std::vector<int>& walkableTriangles() const { return walkable_; }
    const std::vector<int>& obstacleTriangles() const { return obstacles_; }
    bool HasWalkable() const { return !walkable_.empty(); }

private:
    std::vector<Vector3> vertices_;
    std::vector<int> walkable_;
    std::vector<int> obstacles_;
};

}  // namespace engine
