// Turns its virtual camera towards the look-at target plus `offset` (in the target's axes),
// keeping world up up. `damping` is the seconds in which the turn closes 99% of the gap, 0 for
// rigid. Without a look-at target it leaves the camera's rotation alone.
#pragma once

#include "engine/scene/Reflection.h"
#include "engine/vcam/CameraBody.h"

namespace engine {

class LookAtBody : public CameraBody {
    DELVE_TYPE(LookAtBody)

public:
    Vector3 Offset() const { return offset_; }
    void SetOffset(Vector3 offset) { offset_ = offset; }
    float Damping() const { return damping_; }
    void SetDamping(float seconds) { damping_ = seconds; }

    CameraBodyStage stage() const override { return CameraBodyStage::Rotation; }
    void Apply(CameraBodyContext& context) override;

    static void Reflect(TypeBuilder<LookAtBody>& type);

private:
    Vector3 offset_{0.0f};
    float damping_ = 0.0f;
};

}  // namespace engine
