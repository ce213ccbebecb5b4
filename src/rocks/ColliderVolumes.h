// The space a cluster's colliders fill, taken once for a pass of "is this corner buried?"
// questions while the pieces stand still. Answers what RockBaker::CollisionCheck answers (inside
// or within 1e-5 of a collider) without a physics query per corner and collider: a box test
// rejects far colliders, convex hulls are measured against their face planes, and only other
// shapes, or points within the tolerance band of a hull's surface, go to the physics query. A
// hull too flat to hold anything is skipped (the physics query would take it for solid). Keeps
// pointers to the colliders for its own life only.
#pragma once

#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/physics/Collider.h"

namespace RockTools {

class ColliderVolumes {
public:
    explicit ColliderVolumes(std::span<engine::Collider* const> colliders);

    // True when `worldPoint` lies inside or on one of the colliders.
    bool Contains(engine::Vector3 worldPoint) const;

private:
    struct Volume {
        engine::Collider* collider;
        engine::Vector3 min;
        engine::Vector3 max;
        // Outward unit normal and offset of each face of a convex hull, in world space; empty
        // for the shapes the physics query measures.
        std::vector<glm::dvec4> planes;
    };

    std::vector<Volume> volumes_;
};

}  // namespace RockTools
