// Sends camera shakes: each GenerateImpulse is a one-shot that every enabled ImpulseListener
// receives at full strength and that decays to nothing over `duration` seconds of game time.
// The shake outlives the source: destroying it right after an explosion does not cut it short.
#pragma once

#include "engine/scene/Reflection.h"
#include "engine/vcam/Impulse.h"

namespace engine {

class ImpulseSource : public Component {
    DELVE_TYPE(ImpulseSource)

public:
    // Along `defaultVelocity`.
    void GenerateImpulse();
    // Along `defaultVelocity` scaled by `force`.
    void GenerateImpulseWithForce(float force);
    void GenerateImpulseWithVelocity(Vector3 velocity);

    Vector3 DefaultVelocity() const { return defaultVelocity_; }
    void SetDefaultVelocity(Vector3 velocity) { defaultVelocity_ = velocity; }
    float Duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds; }
    float Frequency() const { return frequency_; }
    void SetFrequency(float perSecond) { frequency_ = perSecond; }

    static void Reflect(TypeBuilder<ImpulseSource>& type);

private:
    Vector3 defaultVelocity_{0.0f, -1.0f, 0.0f};
    float duration_ = 0.5f;
    float frequency_ = 12.0f;
};

}  // namespace engine
