// Merges the corners of a flat-shaded mesh that share position and colour, so that the renderer
// can draw it with normals taken from the slope of the surface on screen instead: the same look,
// with a fraction of the vertices to shade; and tells closed surfaces, whose back faces need not
// cast shadows. Pure functions on CPU data; need no GL.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine::gl {

struct WeldedMesh {
    std::vector<Vector3> positions;
    std::vector<Color> colors;  // empty when the mesh has none
    std::vector<std::uint32_t> triangles;
};

// Nothing when the mesh is not flat: some normal of a corner leans away from its triangle's face
// normal. A mesh without normals is flat.
std::optional<WeldedMesh> WeldFlatMesh(const Mesh& mesh);

// Whether every edge of the triangles is shared with a neighbour that runs it the other way, so
// the surface has no hole or open rim (as when its corners were welded).
bool IsClosed(std::span<const std::uint32_t> triangles);

}  // namespace engine::gl
