/*
 * Collects triangles for a mesh build into one shared vertex list and two index lists, walkable
 * and obstacle. Counts and indices are checked before the lists change, and vertices already added
 * are taken back if a position is not finite, so a refused call leaves the geometry as it was.
 * Indices are rebased on the vertices held at the time, which lets pieces be added one after
 * another.
 */
#include "engine/nav/NavMeshGeometry.h"

#include <climits>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/math/Math.h"

namespace engine {
bool NavMeshGeometry::AddTriangles(std::span<const Vector3> positions,
                                   std::span<const std::uint32_t> indices, NavArea area) {
    return AddTriangles(positions, indices, Matrix4x4(1.0f), area);
}

bool NavMeshGeometry::AddTriangles(std::span<const Vector3> positions,
                                   std::span<const std::uint32_t> indices, const Matrix4x4& toWorld,
                                   NavArea area) {
    if (indices.size() % 3 != 0) {
        Log::Error("navigation geometry: {} triangle indices is not a multiple of three",
                   indices.size());
        return false;
    }
    // Corner indices are stored as int, the type Recast reads, so the vertex count must fit one.
    if (vertices_.size() + positions.size() > static_cast<std::size_t>(INT_MAX)) {
        Log::Error("navigation geometry: more than {} vertices", INT_MAX);
        return false;
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= positions.size()) {
            Log::Error("navigation geometry: index {} (at {}) is past the {} positions given",
                       indices[i], i, positions.size());
            return false;
        }
    }
    const std::size_t first = vertices_.size();
    vertices_.reserve(first + positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // The product's w is dropped without a divide, so toWorld is expected to be affine.
        const Vector3 world = Vector3(toWorld * Vector4(positions[i], 1.0f));
        if (!IsFinite(world)) {
            vertices_.resize(first);
            Log::Error("navigation geometry: position {} is not a finite point", i);
            return false;
        }
        vertices_.push_back(world);
    }
    std::vector<int>& triangles = area == NavArea::Walkable ? walkable_ : obstacles_;
    triangles.reserve(triangles.size() + indices.size());
    for (const std::uint32_t index : indices) {
        // With 8 vertices already held, index 3 is stored as 11.
        triangles.push_back(static_cast<int>(first + index));
    }
    return true;
}

void NavMeshGeometry::Append(const NavMeshGeometry& other) {
    // Taken before the insert, while the size is still the position of the other geometry's first
    // vertex.
    const int offset = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    for (const int index : other.walkable_) {
        walkable_.push_back(offset + index);
    }
    for (const int index : other.obstacles_) {
        obstacles_.push_back(offset + index);
    }
}

void NavMeshGeometry::Clear() {
    vertices_.clear();
    walkable_.clear();
    obstacles_.clear();
}

}  // namespace engine
