// The plain reading of the weld and clean step, kept to check the fast one against: a linear
// search of the kept positions for every corner and of the kept keys for every triangle.
// Quadratic; for tests and the benchmark only.
#pragma once

#include "engine/render/Mesh.h"

namespace RockTools::Testing {

engine::Mesh MeshCleanupOracle(const engine::Mesh& mesh, float precision);

}  // namespace RockTools::Testing
