// What a component implements to put its triangles into the walkable mesh: ground to walk on or
// obstacles that cut it (static colliders, mesh renderers marked walkable, NavMeshBox). Surfaces
// ask every active, enabled source at each build; sources keep nothing of the surface.
#pragma once

#include "engine/nav/NavMeshGeometry.h"

namespace engine {

class NavMeshSource {
public:
    virtual ~NavMeshSource() = default;
    // Appends this source's triangles, in world space, to the geometry of a build.
    virtual void CollectNavGeometry(NavMeshGeometry& geometry) const = 0;
};

}  // namespace engine
