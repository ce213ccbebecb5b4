// The convex hull of a small point cloud as a closed triangle mesh, for shaping library rocks.
// A pure function over caller-owned points; the result indexes into them.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace RockTools {

using HullTriangle = std::array<std::uint32_t, 3>;

// Triangles of the hull wound so that cross(b - a, c - a) points outwards; every edge is shared
// by exactly two of them. Points inside the hull or within `tolerance` of a face are left out.
// Quadratic in the point count: meant for tens of points, not thousands. Throws
// std::invalid_argument when the points do not span a solid (fewer than four, or all of them
// on one plane within `tolerance`).
std::vector<HullTriangle> ConvexHullTriangles(std::span<const glm::dvec3> points,
                                              double tolerance = 1e-9);

}  // namespace RockTools
