/*
 * Builds one Impulse from the source's settings and hands it to the listeners enabled at that
 * moment. The other two Generate methods only choose a velocity and end in
 * GenerateImpulseWithVelocity.
 */
#include "engine/vcam/ImpulseSource.h"

#include "engine/time/Time.h"
#include "engine/vcam/ImpulseListener.h"

namespace engine {

void ImpulseSource::GenerateImpulse() {
    GenerateImpulseWithVelocity(defaultVelocity_);
}

// A force of 2 doubles the kick; a negative one reverses it.
void ImpulseSource::GenerateImpulseWithForce(float force) {
    GenerateImpulseWithVelocity(defaultVelocity_ * force);
}

void ImpulseSource::GenerateImpulseWithVelocity(Vector3 velocity) {
    // Written negated so NaN is turned away along with zero and negative durations.
    if (!(duration_ > 0.0f)) {
        return;
    }
    const Impulse impulse{velocity, Time::Instance().frameTime(), duration_, frequency_};
    for (ImpulseListener* listener : ImpulseListener::allListeners()) {
        listener->Receive(impulse);
    }
}

void ImpulseSource::Reflect(TypeBuilder<ImpulseSource>& type) {
    type.Field("defaultVelocity", &ImpulseSource::defaultVelocity_, Vector3(0.0f, -1.0f, 0.0f))
        .Field("duration", &ImpulseSource::duration_, 0.5f)
        .Field("frequency", &ImpulseSource::frequency_, 12.0f)
        .Operation("GenerateImpulse", &ImpulseSource::GenerateImpulse)
        .Operation("GenerateImpulseWithForce", &ImpulseSource::GenerateImpulseWithForce);
}

}  // namespace engine
