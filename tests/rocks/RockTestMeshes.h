// Meshes built in code for the rock tool tests and benchmark: triangle soups from corner lists,
// separated boxes, and seeded random soups full of near-duplicate corners.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"

namespace RockTools::Testing {

// A mesh in separated form: triangle k uses corners 3k, 3k+1, 3k+2; colours may be empty.
engine::Mesh MakeSoup(const std::vector<engine::Vector3>& corners,
                      const std::vector<engine::Color>& colors = {});
// A box of the given centre and size with outward faces (12 triangles), in separated form,
// every corner coloured `color`.
engine::Mesh MakeBoxSoup(engine::Vector3 centre, engine::Vector3 size,
                         engine::Color color = {0.5f, 0.4f, 0.3f, 1.0f});
// The eight corners of the same box, for a convex collider.
std::vector<engine::Vector3> BoxCorners(engine::Vector3 centre, engine::Vector3 size);
// Sum of the areas of the mesh's triangles.
float TotalArea(const engine::Mesh& mesh);

// An indexed mesh of `triangleCount` triangles whose corners are drawn (seeded) from a pool of
// base points each jittered by up to `jitter`, so many corners lie near each other at distances
// around a weld precision of that size; some triangles repeat, some rotated, some degenerate.
engine::Mesh MakeNoisySoup(std::uint32_t seed, std::size_t triangleCount, float jitter);
// A rock-like closed surface: a sphere of about `radius` and `triangleCount` (rounded to the
// grid) triangles with bumps, in separated form, so every position appears once per triangle
// using it; the triangles shrink towards the poles, where a weld collapses some.
engine::Mesh MakeRockSoup(std::size_t triangleCount, float radius);

}  // namespace RockTools::Testing
