// Lets its virtual camera feel the impulses sources send: while enabled it keeps each impulse until
// it is over and adds their offsets, times `gain`, to what the camera shows. Impulses run their
// course in game time even while the camera is not shown, so nothing old is replayed later.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/scene/Reflection.h"
#include "engine/vcam/CameraBody.h"
#include "engine/vcam/Impulse.h"

namespace engine {

class ImpulseListener : public CameraBody {
    DELVE_TYPE(ImpulseListener)

public:
    ~ImpulseListener() override;

    float Gain() const { return gain_; }
    void SetGain(float gain) { gain_ = gain; }

    void Receive(const Impulse& impulse);
    // The summed offset of the impulses at game time `now`, gain included.
    Vector3 DisplacementAt(double now) const;
    std::size_t PendingCount() const { return impulses_.size(); }

    // Every enabled listener on an active object.
    static std::span<ImpulseListener* const> allListeners();

    CameraBodyStage stage() const override { return CameraBodyStage::Shake; }
    void Apply(CameraBodyContext& context) override;

    static void Reflect(TypeBuilder<ImpulseListener>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void DropFinished(double now);

    float gain_ = 1.0f;
    std::vector<Impulse> impulses_;
    std::ptrdiff_t listSlot_ = -1;
};

}  // namespace engine
