// Cuts a vertex-coloured triangle soup with a plane and keeps the part on the positive side, for
// trimming rock clusters at the ground. Pure functions: the input is only read, the result is a
// new mesh the caller owns. The cut is left open (no cap closes it).
#pragma once

#include <span>

#include "engine/render/Mesh.h"
#include "rocks/Plane.h"

namespace RockTools {

class MeshSplitter {
public:
    // `mesh` must be in separated form: triangle k uses vertices 3k, 3k+1 and 3k+2, so the
    // triangle list is read only for its length. The result is separated too (triangle list 0, 1,
    // 2, ...), with one colour per vertex when `mesh` has colours and none when it has none; it has
    // no normals or uvs. An empty mesh gives an empty mesh. Throws std::invalid_argument when
    // the mesh has fewer vertices than its triangle list has corners.
    static engine::Mesh Split(const engine::Mesh& mesh, const Plane& plane);
    // The same over caller-owned arrays: every three consecutive positions form one triangle (a
    // trailing one or two are ignored); `colors` is empty or holds one colour per position, else
    // std::invalid_argument.
    static engine::Mesh Split(std::span<const engine::Vector3> positions,
                              std::span<const engine::Color> colors, const Plane& plane);
};

}  // namespace RockTools
