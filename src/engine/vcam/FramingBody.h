// Keeps its virtual camera `cameraDistance` behind the follow target along the camera's own
// backward axis, so turning the camera swings it around the target. Without a follow target it
// leaves the camera where it is.
#pragma once

#include "engine/scene/Reflection.h"
#include "engine/vcam/CameraBody.h"

namespace engine {

class FramingBody : public CameraBody {
    DELVE_TYPE(FramingBody)

public:
    float CameraDistance() const { return cameraDistance_; }
    void SetCameraDistance(float distance) { cameraDistance_ = distance; }
    // The point framed is the target plus this offset, in the target's axes.
    Vector3 TrackedObjectOffset() const { return trackedObjectOffset_; }
    void SetTrackedObjectOffset(Vector3 offset) { trackedObjectOffset_ = offset; }
    // Where the framed point shows in the view, as fractions from the bottom-left (the centre
    // by default).
    Vector2 ScreenPosition() const { return {screenX_, screenY_}; }
    void SetScreenPosition(Vector2 viewport) {
        screenX_ = viewport.x;
        screenY_ = viewport.y;
    }
    // Per axis of the camera's own frame: seconds to close 99% of a gap, 0 for rigid. On the
    // first frame it is shown the camera is placed at once; after that a new follow target is
    // reached with the damping like any move of the target.
    Vector3 Damping() const { return damping_; }
    void SetDamping(Vector3 seconds) { damping_ = seconds; }

    CameraBodyStage stage() const override { return CameraBodyStage::Position; }
    void Apply(CameraBodyContext& context) override;

    static void Reflect(TypeBuilder<FramingBody>& type);

private:
    // Where the camera goes, undamped, when it has `rotation`; the camera has a follow target.
    Vector3 DesiredPosition(const VirtualCamera& camera, Quaternion rotation,
                            const CameraUpdate& update) const;

    float cameraDistance_ = 10.0f;
    Vector3 trackedObjectOffset_{0.0f};
    float screenX_ = 0.5f;
    float screenY_ = 0.5f;
    Vector3 damping_{1.0f};
};

}  // namespace engine
