// A camera position the real camera can be switched to: a priority, follow and look-at targets and
// a lens. Its pose is its own transform unless bodies on its object drive it. A component like any
// other; enabled ones list themselves here so that brains find the live one without a search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/scene/Reflection.h"
#include "engine/vcam/CameraBody.h"
#include "engine/vcam/CameraState.h"

namespace engine {

class VirtualCamera : public Component {
    DELVE_TYPE(VirtualCamera)

public:
    ~VirtualCamera() override;

    int Priority() const { return priority_; }
    void SetPriority(int priority);

    Transform* Follow() const { return follow_.Get(); }
    void SetFollow(Transform* target) { follow_ = target; }
    Transform* LookAt() const { return lookAt_.Get(); }
    void SetLookAt(Transform* target) { lookAt_ = target; }

    CameraLens Lens() const { return {fieldOfView_, orthographicSize_}; }
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight; }

    // The live camera: the highest priority among those enabled on an active object. Ties go to
    // the camera most recently enabled or raised to that priority; one lowered into a tie gives
    // way to the others. Null when there is none.
    static VirtualCamera* Highest();
    // Every enabled virtual camera on an active object, in no particular order.
    static std::span<VirtualCamera* const> allVirtualCameras();
    // True when this camera wins over `other` (higher priority, or the tie rule above).
    bool OutranksCamera(const VirtualCamera& other) const;

    // Runs the bodies for this frame, writes the camera's own pose to its transform and returns
    // what it shows (shake included). Brains call it in the Cameras stage; a second call in the
    // same frame returns the first result.
    const CameraState& UpdateState(const CameraUpdate& update);
    // What it showed at its last update.
    const CameraState& State() const { return state_; }

    static void Reflect(TypeBuilder<VirtualCamera>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RunStage(CameraBodyStage stage, CameraBodyContext& context);

    int priority_ = 10;
    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
    float fieldOfView_ = CameraLens{}.fieldOfView;
    float orthographicSize_ = CameraLens{}.orthographicSize;

    std::int64_t rank_ = 0;  // breaks priority ties: larger wins
    std::ptrdiff_t listSlot_ = -1;
    std::int64_t lastUpdateFrame_ = -2;
    CameraState state_;
};

}  // namespace engine
