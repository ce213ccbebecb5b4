#include "engine/nav/NavMeshBox.h"

#include <array>
#include <utility>

#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Corners of the unit cube around the origin, and its faces wound counter-clockwise seen from
// outside, so that the top faces up.
constexpr std::array<Vector3, 8> kCorners{{
    {-0.5f, -0.5f, -0.5f},
    {0.5f, -0.5f, -0.5f},
    {0.5f, -0.5f, 0.5f},
    {-0.5f, -0.5f, 0.5f},
    {-0.5f, 0.5f, -0.5f},
    {0.5f, 0.5f, -0.5f},
    {0.5f, 0.5f, 0.5f},
    {-0.5f, 0.5f, 0.5f},
}};
constexpr std::array<std::uint32_t, 36> kFaces{
    4, 7, 6, 4, 6, 5,  // top
    0, 1, 2, 0, 2, 3,  // bottom
    0, 4, 5, 0, 5, 1,  // back
    3, 2, 6, 3, 6, 7,  // front
    0, 3, 7, 0, 7, 4,  // left
    1, 5, 6, 1, 6, 2,  // right
};

}  // namespace

void NavMeshBox::CollectNavGeometry(NavMeshGeometry& geometry) const {
    std::array<Vector3, 8> corners{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        corners[i] = center + kCorners[i] * size;
    }
    const Matrix4x4& toWorld = transform().localToWorldMatrix();
    std::array<std::uint32_t, 36> faces = kFaces;
    if (glm::determinant(toWorld) < 0.0f) {
        // A mirroring scale turns the faces inside out; wind them back so the top stays up.
        for (std::size_t i = 0; i < faces.size(); i += 3) {
            std::swap(faces[i + 1], faces[i + 2]);
        }
    }
    geometry.AddTriangles(corners, faces, toWorld,
                          walkable ? NavArea::Walkable : NavArea::Obstacle);
}

}  // namespace engine
