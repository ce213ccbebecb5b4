/*
 * Turns a screen point into a ray from the main camera and returns the object whose collider the
 * physics query reports within the camera's far clip distance.
 */
#include "engine/app/CameraPointerRaycaster.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace engine {

GameObject* CameraPointerRaycaster::Raycast(Vector2 screenPoint) {
    const Camera* camera = Camera::main();
    if (camera == nullptr || !PhysicsWorld::HasInstance()) {
        return nullptr;
    }
    const Ray ray = camera->ScreenPointToRay(Vector3(screenPoint, 0.0f));
    const std::optional<RaycastHit> hit =
        Physics::Raycast(ray.origin, ray.direction, camera->farClipPlane);
    // No hit and a null collider both end in a null result.
    const Collider* collider = hit ? hit->collider.Get() : nullptr;
    return collider != nullptr ? &collider->gameObject() : nullptr;
}

}  // namespace engine
