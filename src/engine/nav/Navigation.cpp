/*
 * Keeps the registered surfaces and agents, answers point, path and ray queries over the surfaces,
 * and moves the agents whenever the Tweens stage fires after Attach. Paths and rays run on the
 * surface nearest their start, and a query may set off a surface's due build through navMesh().
 * Entries are references that can turn empty, so they are tested before use.
 */
#include "engine/nav/Navigation.h"

#include <algorithm>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// How far CalculatePath and Raycast look for the surface their start point stands on.
constexpr float kSurfaceReach = 2.0f;

// Registering twice keeps one entry; a second would step an agent twice a frame.
template <class T>
void Add(std::vector<Ref<T>>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.emplace_back(&item);
    }
}

// Also sweeps out entries whose object is gone.
template <class T>
void Remove(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& entry) { return entry == &item || !entry; });
}

}  // namespace

Navigation::Navigation(Time& time) : time_(time) {}

Navigation::~Navigation() = default;

void Navigation::Attach(SceneManager& scenes) {
    hook_ = scenes.Stage(FrameStage::Tweens).Subscribe([this] { StepAgents(time_.deltaTime()); });
}

void Navigation::Detach() {
    hook_.Reset();
}

void Navigation::Register(NavMeshSurface& surface) {
    Add(surfaces_, surface);
}
void Navigation::Unregister(NavMeshSurface& surface) {
    Remove(surfaces_, surface);
}
void Navigation::Register(NavMeshAgent& agent) {
    Add(agents_, agent);
}
void Navigation::Unregister(NavMeshAgent& agent) {
    Remove(agents_, agent);
}

bool Navigation::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    for (const Ref<NavMeshSurface>& surface : surfaces_) {
        const NavMesh* mesh = surface ? surface->navMesh() : nullptr;
        NavMeshHit candidate;
        // The comparison is strict, so on a tie the surface registered first wins.
        if (mesh != nullptr && mesh->SamplePosition(point, maxDistance, candidate) &&
            (!hit.hit || candidate.distance < hit.distance)) {
            hit = candidate;
        }
    }
    return hit.hit;
}

NavMeshSurface* Navigation::SurfaceNear(Vector3 point, float maxDistance) const {
    NavMeshSurface* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const Ref<NavMeshSurface>& surface : surfaces_) {
        const NavMesh* mesh = surface ? surface->navMesh() : nullptr;
        NavMeshHit hit;
        if (mesh != nullptr && mesh->SamplePosition(point, maxDistance, hit) &&
            (nearest == nullptr || hit.distance < nearestDistance)) {
            nearest = surface.Get();
            nearestDistance = hit.distance;
        }
    }
    return nearest;
}

bool Navigation::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
    // Cleared first, so that a start with no surface in reach leaves an Invalid path without
    // corners.
    path.Clear();
    NavMeshSurface* surface = SurfaceNear(from, kSurfaceReach);
    return surface != nullptr && surface->navMesh()->CalculatePath(from, to, path);
}

bool Navigation::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const {
    NavMeshSurface* surface = SurfaceNear(from, kSurfaceReach);
    // A start off the mesh counts as blocked on the spot: a hit at the start, at distance 0, with
    // no normal.
    if (surface == nullptr) {
        hit = NavMeshHit{from, Vector3(0.0f), 0.0f, true};
        return true;
    }
    return surface->navMesh()->Raycast(from, to, hit);
}

void Navigation::StepAgents(float deltaTime) {
    std::erase_if(agents_, [](const Ref<NavMeshAgent>& agent) { return !agent; });
    // Nothing an agent does while moving reaches game code, but walk a copy all the same.
    const std::vector<Ref<NavMeshAgent>> agents = agents_;
    for (const Ref<NavMeshAgent>& agent : agents) {
        if (NavMeshAgent* moving = agent.Get()) {
            moving->Step(deltaTime);
        }
    }
    // Separation waits until all agents have moved, so it works on this frame's positions.
    // Starting j at i + 1 visits each pair once: three agents give 0-1, 0-2 and 1-2. The work
    // grows with the square of the count, 4950 pairs for 100 agents.
    for (std::size_t i = 0; i < agents.size(); ++i) {
        for (std::size_t j = i + 1; j < agents.size(); ++j) {
            NavMeshAgent* first = agents[i].Get();
            NavMeshAgent* second = agents[j].Get();
            if (first != nullptr && second != nullptr) {
                first->Separate(*second);
            }
        }
    }
}

}  // namespace engine
