/*
 * Builds a walkable mesh from the scene's sources and holds it for queries. A build gathers
 * triangles, copies the fields into build settings and swaps the new mesh in only on success.
 * Start or the first navMesh call runs the first build, whichever finds it still due; enabling and
 * disabling only change the registration with Navigation.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/base/Log.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// A source that is not a component has no enabled state, so it counts.
bool Contributes(const NavMeshSource& source) {
    const auto* component = dynamic_cast<const Component*>(&source);
    return component == nullptr || (component->enabled() && !component->IsDestroying());
}

}  // namespace

NavMeshSurface::~NavMeshSurface() = default;

NavMeshBuildSettings NavMeshSurface::settings() const {
    NavMeshBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    s.agentMaxSlope = agentMaxSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    return s;
}

NavMeshGeometry NavMeshSurface::GatherGeometry() const {
    NavMeshGeometry geometry = codeGeometry_;
    const std::vector<NavMeshSource*> sources =
        childrenOnly ? GetComponentsInChildren<NavMeshSource>()
                     : gameObject().scene().FindObjectsOfType<NavMeshSource>();
    for (const NavMeshSource* source : sources) {
        if (Contributes(*source)) {
            source->CollectNavGeometry(geometry);
        }
    }
    return geometry;
}

bool NavMeshSurface::BuildNavMesh() {
    // Cleared before the outcome is known, so a failed build is not retried at each query but
    // waits for the next BuildNavMesh.
    buildDue_ = false;
    NavMeshBuildResult built = NavMesh::Build(GatherGeometry(), settings());
    if (!built.mesh) {
        Log::Error("{}: {}{}", name(), built.error,
                   mesh_ ? "; the previous mesh stays in use" : "");
        return false;
    }
    // This destroys the old mesh, so pointers got from navMesh() earlier end here.
    mesh_ = std::move(built.mesh);
    ++buildCount_;
    return true;
}

const NavMesh* NavMeshSurface::navMesh() {
    if (buildDue_) {
        BuildNavMesh();
    }
    return mesh_.get();
}

void NavMeshSurface::OnEnable() {
    if (Navigation::HasInstance()) {
        Navigation::Instance().Register(*this);
    } else {
        Log::Error("{}: there is no navigation service; agents will not find this surface", name());
    }
}

void NavMeshSurface::Start() {
    if (buildDue_) {
        BuildNavMesh();
    }
}

void NavMeshSurface::OnDisable() {
    if (Navigation::HasInstance()) {
        Navigation::Instance().Unregister(*this);
    }
}

}  // namespace engine
