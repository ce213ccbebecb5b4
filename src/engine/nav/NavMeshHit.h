// Results of the walkable-mesh queries: a point found on the mesh, and a path as its corners.
#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct NavMeshHit {
    Vector3 position{0.0f};
    Vector3 normal{0.0f};   // for a blocked ray: the edge's outward direction, flat
    float distance = 0.0f;  // from the query point
    bool hit = false;
};

enum class NavMeshPathStatus {
    Complete,  // the path reaches the destination
    Partial,   // the destination cannot be reached; the path ends as near to it as the mesh allows
    Invalid,   // no path: an end is off the mesh, or nothing was asked
};

struct NavMeshPath {
    std::vector<Vector3> corners;  // from the start to the end, both included
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;

    void Clear() {
        corners.clear();
        status = NavMeshPathStatus::Invalid;
    }
};

}  // namespace engine
