// The physics queries and settings as gameplay code calls them: Physics::Raycast(...) and so on,
// on the PhysicsWorld service of the running engine.
#pragma once

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Forwards each static call to the current PhysicsWorld instance and keeps no state of its own.
// The defaults are chosen here and passed on explicitly: rays and sphere casts leave out the
// Ignore Raycast layer, while overlap queries cover every layer.
class Physics {
public:
    Physics() = delete;

    // The instance is looked up on each call, so nothing here holds on to an old world. Unlike
    // Collider::OnEnable, this does not test HasInstance first, so callers need a running
    // PhysicsWorld.
    static PhysicsWorld& World() { return PhysicsWorld::Instance(); }

    static std::optional<RaycastHit> Raycast(
        Vector3 origin, Vector3 direction, float maxDistance = PhysicsWorld::kInfinity,
        LayerMask layerMask = LayerMask::DefaultRaycastLayers(),
        QueryTriggers triggers = QueryTriggers::UseGlobal) {
        return World().Raycast(origin, direction, maxDistance, layerMask, triggers);
    }
    // Takes the same arguments and defaults as Raycast, so switching between the two changes only
    // the form of the result.
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = PhysicsWorld::kInfinity,
        LayerMask layerMask = LayerMask::DefaultRaycastLayers(),
        QueryTriggers triggers = QueryTriggers::UseGlobal) {
        return World().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
    }
    // The radius comes before the direction, unlike in Raycast, where the direction follows the
    // origin directly.
    static std::optional<RaycastHit> SphereCast(
        Vector3 origin, float radius, Vector3 direction,
        float maxDistance = PhysicsWorld::kInfinity,
        LayerMask layerMask = LayerMask::DefaultRaycastLayers(),
        QueryTriggers triggers = QueryTriggers::UseGlobal) {
        return World().SphereCast(origin, radius, direction, maxDistance, layerMask, triggers);
    }
    // With the default mask this also considers colliders on the Ignore Raycast layer, which the
    // casts above skip. Pass DefaultRaycastLayers to make the two agree.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                                LayerMask layerMask = LayerMask::Everything(),
                                                QueryTriggers triggers = QueryTriggers::UseGlobal) {
        return World().OverlapSphere(center, radius, layerMask, triggers);
    }
    // Results go into the caller's span, which must stay valid during the call.
    static int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                                     LayerMask layerMask = LayerMask::Everything(),
                                     QueryTriggers triggers = QueryTriggers::UseGlobal) {
        return World().OverlapSphereNonAlloc(center, radius, results, layerMask, triggers);
    }
    // Takes half extents, so a box 2 units wide needs 1 on that axis, whereas BoxCollider's size
    // is the full width.
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                             Quaternion orientation = kIdentityRotation,
                                             LayerMask layerMask = LayerMask::Everything(),
                                             QueryTriggers triggers = QueryTriggers::UseGlobal) {
        return World().OverlapBox(center, halfExtents, orientation, layerMask, triggers);
    }
    // The point comes first here and the collider second, the reverse of the world's own method.
    static Vector3 ClosestPoint(Vector3 point, const Collider& collider) {
        return World().ClosestPoint(collider, point);
    }
    // Leaving out the last argument turns ignoring on; pass false to turn it off again for the
    // pair.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true) {
        World().IgnoreLayerCollision(layerA, layerB, ignore);
    }
    static bool GetIgnoreLayerCollision(int layerA, int layerB) {
        return World().GetIgnoreLayerCollision(layerA, layerB);
    }
    static Vector3 gravity() { return World().gravity(); }
};

}  // namespace engine
