// Walks its object over the walkable mesh: SetDestination plans a path on the surface the agent
// stands on, and each frame, after Update, the Navigation service moves the object along it
// (speeding up and braking with `acceleration`, halting `stoppingDistance` short of the end) and
// turns it towards where it goes. The agent keeps its object on the mesh; moving the object by
// hand (or Warp) puts it down at the nearest walkable point and plans again from there.
// Deterministic for a given frame step. It references its surface only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace engine {

class NavMeshSurface;

class NavMeshAgent : public Component {
    DELVE_TYPE(NavMeshAgent)
public:
    // How far the agent looks for the mesh when it is placed or warped.
    static constexpr float kPlacementReach = 2.0f;

    float speed = 3.5f;             // top speed, units per second
    float angularSpeed = 360.0f;    // turning, degrees per second; 0 never turns the object
    float acceleration = 8.0f;      // units per second per second; 0 or less changes speed at once
    float stoppingDistance = 0.0f;  // halts this far from the end of the path
    bool autoBraking = true;        // slows down so as to halt at the stopping point
    float radius = 0.5f;            // other agents are kept this far from its centre

    static void Reflect(TypeBuilder<NavMeshAgent>& type) {
        type.Field("speed", &NavMeshAgent::speed, 3.5f)
            .Field("angularSpeed", &NavMeshAgent::angularSpeed, 360.0f)
            .Field("acceleration", &NavMeshAgent::acceleration, 8.0f)
            .Field("stoppingDistance", &NavMeshAgent::stoppingDistance, 0.0f)
            .Field("autoBraking", &NavMeshAgent::autoBraking, true)
            .Field("radius", &NavMeshAgent::radius, 0.5f)
            .Operation("ResetPath", &NavMeshAgent::ResetPath);
    }

    // Plans a path to the walkable point nearest `target`. True when the path reaches it; when
    // only part of the way is walkable the agent still goes as near as it can (pathStatus()
    // Partial) and this returns false. Also false, with no path, when the target is off the mesh
    // or the agent is not on one (logged), or the agent is not active and enabled (logged).
    bool SetDestination(Vector3 target);
    void ResetPath();
    // Puts the agent on the walkable point nearest `position` (within kPlacementReach) and plans
    // its destination again from there; false, nothing changed, when no mesh is near.
    bool Warp(Vector3 position);

    bool isStopped() const { return isStopped_; }
    // A stopped agent stands still, keeping its path, until it is let go again.
    void SetIsStopped(bool stopped) { isStopped_ = stopped; }
    bool hasPath() const { return !corners_.empty(); }
    NavMeshPathStatus pathStatus() const { return status_; }
    // Along the path from the agent to its end; 0 without a path.
    float remainingDistance() const;
    // The end of the path (on the mesh), or the agent's position when it has none.
    Vector3 destination() const;
    // The path's corners still ahead, ending with its end.
    std::vector<Vector3> remainingCorners() const;
    // How the agent moved in its last step, units per second.
    Vector3 velocity() const { return velocity_; }
    bool isOnNavMesh() const { return location_.has_value(); }

    // One step of movement; called by the Navigation service.
    void Step(float deltaTime);
    // Pushes this agent and `other` apart when they overlap; called by the Navigation service.
    void Separate(NavMeshAgent& other);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The mesh the agent stands on, re-locating it when its surface changed or its object was
    // moved by hand; null when it is not on any mesh.
    const NavMesh* Mesh();
    bool PlaceAt(Vector3 position);
    bool Replan();
    void MoveTo(const NavLocation& location);
    void Turn(Vector3 direction, float deltaTime);
    // The point `distance` further along the path, dropping the corners passed.
    Vector3 Advance(float distance);

    Ref<NavMeshSurface> surface_;
    std::uint64_t surfaceBuild_ = 0;
    std::optional<NavLocation> location_;
    Vector3 placedAt_{0.0f};  // where the agent last put its object
    std::optional<Vector3> target_;
    std::vector<Vector3> corners_;
    std::size_t nextCorner_ = 0;
    NavMeshPathStatus status_ = NavMeshPathStatus::Invalid;
    float currentSpeed_ = 0.0f;
    Vector3 velocity_{0.0f};
    bool isStopped_ = false;
    bool offMeshReported_ = false;
};

}  // namespace engine
