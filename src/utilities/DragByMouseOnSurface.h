// Keeps its object under the pointer on a chosen physics surface once a drag has been started on
// it (a press on the object, or OnClickDown wired from a button), until the primary pointer is
// released anywhere. While dragging, the object's rigid body (when it has one) may not rotate.
#pragma once

#include "core/SmartScript.h"
#include "engine/math/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/PointerHandlers.h"

namespace Velk {

class DragByMouseOnSurface : public Core::SmartScript, public engine::IPointerDownHandler {
    DELVE_TYPE(DragByMouseOnSurface)
public:
    static constexpr float kRayLength = 999.0f;

    engine::LayerMask _surface;
    engine::Vector3 _offset{0.0f};
    engine::Vector3 _originalRotation{0.0f};  // Euler angles in degrees, world space
    // Not for the designer: code turns dragging off (a running drag then stops following).
    bool canDrag = true;

    static void Reflect(engine::TypeBuilder<DragByMouseOnSurface>& type) {
        using D = DragByMouseOnSurface;
        type.Base<Core::SmartScript>()
            .Field("_surface", &D::_surface)
            .Field("_offset", &D::_offset)
            .Field("_originalRotation", &D::_originalRotation)
            .Operation("OnClickDown", &D::OnClickDown);
    }

    bool IsDragging() const { return _isDragging; }

    // Starts a drag unless dragging is off or one is already running.
    void OnClickDown();
    void OnPointerDown(const engine::PointerEvent& event) override;

protected:
    void Start() override;
    void Update() override;

private:
    void EndDrag();
    void FollowPointer();

    engine::Ref<engine::Rigidbody> _rb;
    bool _isDragging = false;
};

}  // namespace Velk
