/*
 * Moves an object along a path over the mesh. SetDestination stores the target and Replan turns it
 * into corners; each Step then confirms the agent's place through Mesh, picks a speed, lets
 * Advance find the next point on the path and slides there over the surface. MoveTo is the one
 * place that writes the object's position, and it updates location_ and placedAt_ with it. Mesh
 * relies on that to tell the agent's own moves from those made by others.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Closer than this to the stopping point counts as arrived.
constexpr float kArrivalSlack = 1e-3f;
// An object found further than this from where the agent left it was moved by someone else.
constexpr float kMovedByHand = 1e-3f;

// Stops exactly at the target: from 3 towards 3.5 with a delta of 1 gives 3.5, from 5 gives 4.
float MoveTowards(float current, float target, float maxDelta) {
    return current < target ? std::min(current + maxDelta, target)
                            : std::max(current - maxDelta, target);
}

}  // namespace

// Only registers. The agent finds its place on the mesh at the first call of Mesh, so isOnNavMesh
// is false until then.
void NavMeshAgent::OnEnable() {
    if (Navigation::HasInstance()) {
        Navigation::Instance().Register(*this);
    } else {
        Log::Error("{}: there is no navigation service; the agent will not move", name());
    }
}

void NavMeshAgent::OnDisable() {
    if (Navigation::HasInstance()) {
        Navigation::Instance().Unregister(*this);
    }
    ResetPath();
    // Forgetting the location makes the agent look for the mesh afresh when it is enabled again,
    // wherever its object is by then.
    location_.reset();
    surface_.Reset();
    velocity_ = Vector3(0.0f);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isActiveAndEnabled()) {
        Log::Error("{}: SetDestination needs an active and enabled agent", name());
        return false;
    }
    if (!IsFinite(target)) {
        Log::Error("{}: SetDestination was given a point that is not finite", name());
        return false;
    }
    // Mesh also places an agent that has no location yet, so a destination can be set before the
    // first Step.
    if (Mesh() == nullptr) {
        ResetPath();
        // Reported once, then silent until PlaceAt succeeds and clears the flag, so that calling
        // this every frame does not flood the log.
        if (!offMeshReported_) {
            offMeshReported_ = true;
            Log::Error("{}: SetDestination: the agent is not on a navigation mesh", name());
        }
        return false;
    }
    target_ = target;
    return Replan();
}

// Zeroing the speed makes the next path start from rest. Replan leaves it alone, so giving a
// moving agent a new destination does not make it halt.
void NavMeshAgent::ResetPath() {
    target_.reset();
    corners_.clear();
    nextCorner_ = 0;
    status_ = NavMeshPathStatus::Invalid;
    currentSpeed_ = 0.0f;
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!IsFinite(position) || !PlaceAt(position)) {
        return false;
    }
    currentSpeed_ = 0.0f;
    // The old corners lead on from the old place. True is returned even if this new plan fails,
    // since the agent itself was moved.
    if (target_) {
        Replan();
    }
    return true;
}

float NavMeshAgent::remainingDistance() const {
    if (corners_.empty() || !location_) {
        return 0.0f;
    }
    // From (0, 0, 0) with corners (3, 0, 0) and (3, 0, 4) ahead this gives 3 + 4 = 7.
    float total = 0.0f;
    Vector3 at = location_->position;
    for (std::size_t i = nextCorner_; i < corners_.size(); ++i) {
        total += glm::distance(at, corners_[i]);
        at = corners_[i];
    }
    return total;
}

Vector3 NavMeshAgent::destination() const {
    return corners_.empty() ? transform().position() : corners_.back();
}

std::vector<Vector3> NavMeshAgent::remainingCorners() const {
    if (corners_.empty()) {
        return {};
    }
    return std::vector<Vector3>(corners_.begin() + static_cast<std::ptrdiff_t>(nextCorner_),
                                corners_.end());
}

const NavMesh* NavMeshAgent::Mesh() {
    NavMeshSurface* surface = surface_.Get();
    const NavMesh* mesh =
        surface != nullptr && surface->isActiveAndEnabled() ? surface->navMesh() : nullptr;
    const Vector3 position = transform().position();
    // The stored location holds only while the surface is enabled, has not been rebuilt (polygon
    // references belong to one build) and the object is where MoveTo left it. Otherwise the agent
    // is placed anew.
    if (mesh != nullptr && location_ && surface->buildCount() == surfaceBuild_ &&
        glm::distance(position, placedAt_) <= kMovedByHand) {
        return mesh;
    }
    if (!PlaceAt(position)) {
        // The target is kept, so the agent plans again and walks on once there is a mesh under it.
        location_.reset();
        surface_.Reset();
        return nullptr;
    }
    // The target outlives arrival, so an agent moved away from its destination by hand walks back
    // to it.
    if (target_) {
        Replan();
    }
    return surface_->navMesh();
}

// Looks everything up before it writes a member, so a failure leaves the agent as it was; Warp
// depends on this.
bool NavMeshAgent::PlaceAt(Vector3 position) {
    if (!Navigation::HasInstance()) {
        return false;
    }
    NavMeshSurface* surface = Navigation::Instance().SurfaceNear(position, kPlacementReach);
    const NavMesh* mesh = surface != nullptr ? surface->navMesh() : nullptr;
    const std::optional<NavLocation> found =
        mesh != nullptr ? mesh->Locate(position, Vector3(kPlacementReach)) : std::nullopt;
    if (!found) {
        return false;
    }
    surface_ = surface;
    surfaceBuild_ = surface->buildCount();
    offMeshReported_ = false;
    MoveTo(*found);
    return true;
}

// Plans from location_ on surface_, so both must be current; callers see to that through Mesh or
// PlaceAt. A Partial path is kept although the result is false.
bool NavMeshAgent::Replan() {
    corners_.clear();
    nextCorner_ = 0;
    status_ = NavMeshPathStatus::Invalid;
    NavMeshSurface* surface = surface_.Get();
    const NavMesh* mesh = surface != nullptr ? surface->navMesh() : nullptr;
    const std::optional<NavLocation> end = mesh != nullptr && location_ && target_
                                               ? mesh->Locate(*target_, mesh->SearchExtents())
                                               : std::nullopt;
    if (end) {
        status_ = mesh->FindCorners(*location_, *end, corners_);
    }
    if (status_ == NavMeshPathStatus::Invalid) {
        corners_.clear();
        // Dropping an unreachable target stops Mesh from planning for it again at each new
        // placement.
        target_.reset();
    }
    return status_ == NavMeshPathStatus::Complete;
}

void NavMeshAgent::MoveTo(const NavLocation& location) {
    location_ = location;
    transform().SetPosition(location.position);
    // Read back rather than copied, so that Mesh compares the object with what the transform
    // reports, not with what it was asked for.
    placedAt_ = transform().position();
}

void NavMeshAgent::Step(float deltaTime) {
    // Cleared first, so that each early return reports an agent standing still.
    velocity_ = Vector3(0.0f);
    const NavMesh* mesh = Mesh();
    if (mesh == nullptr || !(deltaTime > 0.0f)) {
        return;
    }
    const float ahead = remainingDistance() - stoppingDistance;
    if (isStopped_ || corners_.empty() || ahead <= kArrivalSlack) {
        currentSpeed_ = 0.0f;
        return;
    }
    float wanted = std::max(speed, 0.0f);
    if (acceleration > 0.0f) {
        if (autoBraking) {
            // The highest speed from which the agent can still halt in the distance left, from v²
            // = 2ad. With acceleration 8 and 0.25 units ahead it is 2; a speed of 3.5 starts to
            // fall about 0.77 units out.
            wanted = std::min(wanted, std::sqrt(2.0f * acceleration * ahead));
        }
        currentSpeed_ = MoveTowards(currentSpeed_, wanted, acceleration * deltaTime);
    } else {
        currentSpeed_ = wanted;
    }
    const Vector3 from = location_->position;
    // Capped by the distance left, so a long frame cannot carry the agent past its stopping point:
    // 0.35 units of travel with 0.2 ahead moves 0.2.
    const Vector3 target = Advance(std::min(currentSpeed_ * deltaTime, ahead));
    MoveTo(mesh->MoveAlongSurface(*location_, target));
    // Taken from the move really made, so an agent held back by the mesh's edge reports less than
    // currentSpeed_.
    velocity_ = (location_->position - from) / deltaTime;
    Turn(velocity_, deltaTime);
}

// With 5 to go and corners 3 and then 4 units on, it passes the first and stops 2 units along the
// next stretch. It moves nextCorner_ on, so it is meant to be called once per step.
Vector3 NavMeshAgent::Advance(float distance) {
    Vector3 at = location_->position;
    while (nextCorner_ < corners_.size()) {
        const Vector3 corner = corners_[nextCorner_];
        const float gap = glm::distance(at, corner);
        if (gap > distance) {
            return at + (corner - at) * (distance / gap);
        }
        distance -= gap;
        at = corner;
        if (nextCorner_ + 1 == corners_.size()) {
            break;  // the end stays listed: it is what remainingDistance measures to
        }
        ++nextCorner_;
    }
    return at;
}

void NavMeshAgent::Turn(Vector3 direction, float deltaTime) {
    // Height is dropped so that the object stays upright on slopes.
    const Vector3 flat(direction.x, 0.0f, direction.z);
    if (angularSpeed <= 0.0f || glm::length(flat) < 1e-4f) {
        return;
    }
    const Quaternion current = transform().rotation();
    const Quaternion wanted = LookRotation(glm::normalize(flat));
    const float angle = Angle(current, wanted);
    const float step = angularSpeed * deltaTime;
    // At 360 degrees per second and a frame of 0.02 s the step is 7.2 degrees, so a turn of 90
    // goes 0.08 of the way. An angle of 0 takes the first branch, which avoids dividing by it.
    transform().SetRotation(angle <= step ? wanted : glm::slerp(current, wanted, step / angle));
}

void NavMeshAgent::Separate(NavMeshAgent& other) {
    NavMeshSurface* surface = surface_.Get();
    // Both agents are moved with one mesh, and a polygon reference means nothing on another.
    if (surface == nullptr || surface != other.surface_.Get() || !location_ || !other.location_) {
        return;
    }
    const NavMesh* mesh = surface->navMesh();
    const Vector3 apart = other.location_->position - location_->position;
    if (mesh == nullptr || std::abs(apart.y) > mesh->settings().agentHeight) {
        return;  // on different floors
    }
    const Vector3 flat(apart.x, 0.0f, apart.z);
    const float distance = glm::length(flat);
    const float overlap = radius + other.radius - distance;
    if (overlap <= 0.0f) {
        return;
    }
    // Agents standing on the same spot part along X, the earlier one to the left.
    const Vector3 direction = distance > 1e-4f ? flat / distance : kRight;
    // Each gives way by half: radii of 0.5 and 0.5 at a distance of 0.8 overlap by 0.2, so each is
    // pushed 0.1.
    const Vector3 push = direction * (overlap * 0.5f);
    // Sliding keeps a pushed agent on the mesh, though an edge may leave some overlap. MoveTo
    // records the new place, so the push does not count as a move by hand and the path stays.
    MoveTo(mesh->MoveAlongSurface(*location_, location_->position - push));
    other.MoveTo(mesh->MoveAlongSurface(*other.location_, other.location_->position + push));
}

}  // namespace engine
