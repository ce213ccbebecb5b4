// A walkable mesh built from the scene: the triangles every active, enabled NavMeshSource
// contributes (in the whole scene, or under this object only) plus any that code hands in. It
// owns its mesh; agents and queries reach it through the Navigation service while it is enabled.
// It builds before its first frame (or at the first query, whichever comes first) and again on
// BuildNavMesh; a build that fails is logged and keeps the mesh it had.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/nav/NavMesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace engine {

class NavMeshSurface : public Component {
    DELVE_TYPE(NavMeshSurface)
public:
    float agentRadius = NavMeshBuildSettings{}.agentRadius;
    float agentHeight = NavMeshBuildSettings{}.agentHeight;
    float agentMaxClimb = NavMeshBuildSettings{}.agentMaxClimb;
    float agentMaxSlope = NavMeshBuildSettings{}.agentMaxSlope;
    float cellSize = NavMeshBuildSettings{}.cellSize;
    float cellHeight = NavMeshBuildSettings{}.cellHeight;
    bool childrenOnly = false;  // gather sources under this object instead of the whole scene

    static void Reflect(TypeBuilder<NavMeshSurface>& type) {
        const NavMeshBuildSettings defaults;
        type.Field("agentRadius", &NavMeshSurface::agentRadius, defaults.agentRadius)
            .Field("agentHeight", &NavMeshSurface::agentHeight, defaults.agentHeight)
            .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb, defaults.agentMaxClimb)
            .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope, defaults.agentMaxSlope)
            .Field("cellSize", &NavMeshSurface::cellSize, defaults.cellSize)
            .Field("cellHeight", &NavMeshSurface::cellHeight, defaults.cellHeight)
            .Field("childrenOnly", &NavMeshSurface::childrenOnly, false)
            .Operation("BuildNavMesh", &NavMeshSurface::Rebuild);
    }

    ~NavMeshSurface() override;

    // Gathers the geometry and builds now. False (logged, naming the object) when the build fails;
    // the previous mesh then stays in use.
    bool BuildNavMesh();
    // Triangles given by code, added to the sources' at every build from now on.
    void SetGeometry(NavMeshGeometry geometry) { codeGeometry_ = std::move(geometry); }
    NavMeshGeometry GatherGeometry() const;
    NavMeshBuildSettings settings() const;

    // The current mesh (built first if a build is due); null when none was ever built.
    const NavMesh* navMesh();
    // Counts successful builds: whoever holds locations on the mesh re-locates when it changes.
    std::uint64_t buildCount() const { return buildCount_; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Rebuild() { BuildNavMesh(); }

    NavMeshGeometry codeGeometry_;
    std::unique_ptr<NavMesh> mesh_;
    std::uint64_t buildCount_ = 0;
    bool buildDue_ = true;
};

}  // namespace engine
