/*
 * Runs a drag as a single flag: a press sets it, and Update each frame either ends the drag or
 * moves the object to where the pointer's ray meets the surface. The rigid body's constraints
 * change together with that flag, on the way in and on the way out.
 */
#include "utilities/DragByMouseOnSurface.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "utilities/VelkInput.h"

namespace Velk {

using Utilities::VelkInput;

void DragByMouseOnSurface::Start() {
    _rb = GetComponent<engine::Rigidbody>();
}

void DragByMouseOnSurface::OnPointerDown(const engine::PointerEvent&) {
    OnClickDown();
}

void DragByMouseOnSurface::OnClickDown() {
    if (!canDrag || _isDragging) {
        return;
    }
    _isDragging = true;
    if (engine::Rigidbody* body = _rb.Get()) {
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    }
    // The drag starts from this fixed rotation, whatever way the object was turned before.
    transform().SetEulerAngles(_originalRotation);
}

void DragByMouseOnSurface::Update() {
    // Testing the held state as well ends a drag that was started with no pointer down, for
    // instance from code.
    if (VelkInput::IsMouseReleased() || !VelkInput::IsMousePressing()) {
        EndDrag();
        return;
    }
    // With canDrag off the drag stays open and the rotation frozen until release; turning it on
    // again before then resumes the following.
    if (_isDragging && canDrag) {
        FollowPointer();
    }
}

void DragByMouseOnSurface::EndDrag() {
    if (!_isDragging) {
        return;
    }
    _isDragging = false;
    if (engine::Rigidbody* body = _rb.Get()) {
        body->SetConstraints(engine::RigidbodyConstraints::None);
    }
}

void DragByMouseOnSurface::FollowPointer() {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        return;
    }
    const engine::Ray ray = camera->ScreenPointToRay(VelkInput::MousePosition());
    // When the ray misses the surface, the object stays where it last was.
    if (const auto hit =
            engine::Physics::Raycast(ray.origin, ray.direction, kRayLength, _surface)) {
        transform().SetPosition(hit->point + _offset);
    }
}

}  // namespace Velk
