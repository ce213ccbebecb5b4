// The navigation service: knows the scene's walkable surfaces and agents, answers queries over
// all surfaces, and moves every agent once a frame, after Update and the routines (at the start
// of the Tweens stage when attached before the tweens). The application (or a test) owns it and
// attaches it to the frame; surfaces and agents register themselves while they are enabled.
#pragma once

#include <vector>

#include "engine/base/Service.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

namespace engine {

class NavMeshAgent;
class NavMeshSurface;
class SceneManager;
class Time;

class Navigation : public Service<Navigation> {
public:
    static constexpr const char* kServiceName = "Navigation";

    explicit Navigation(Time& time);
    ~Navigation();

    // Hooks agent movement into the frame; attaching again moves the hook.
    void Attach(SceneManager& scenes);
    void Detach();

    // The walkable point nearest to `point` within `maxDistance`, over every surface.
    bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const;
    // A path on the surface nearest to `from` (see NavMesh::CalculatePath).
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;
    // A straight walk on the surface nearest to `from` (see NavMesh::Raycast).
    bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const;
    // The surface whose walkable ground is nearest to `point` within `maxDistance`; null if none.
    NavMeshSurface* SurfaceNear(Vector3 point, float maxDistance) const;

    void Register(NavMeshSurface& surface);
    void Unregister(NavMeshSurface& surface);
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);

    // Moves every registered agent by `deltaTime`, in the order they registered.
    void StepAgents(float deltaTime);

private:
    Time& time_;
    std::vector<Ref<NavMeshSurface>> surfaces_;
    std::vector<Ref<NavMeshAgent>> agents_;
    Subscription hook_;
};

}  // namespace engine
