/*
 * Adds seeded noise to the context's shake offsets, leaving its base position and rotation alone.
 * noiseTime_ is the only state that moves from frame to frame, and SetSeed rewinds it.
 */
#include "engine/vcam/NoiseBody.h"

#include "engine/vcam/SmoothNoise.h"

namespace engine {
namespace {

Vector3 NoiseAt(std::uint32_t seed, std::uint32_t firstLane, double time) {
    return {SmoothNoise(seed, firstLane, time), SmoothNoise(seed, firstLane + 1, time),
            SmoothNoise(seed, firstLane + 2, time)};
}

}  // namespace

void NoiseBody::SetSeed(int seed) {
    seed_ = seed;
    noiseTime_ = 0.0;
}

void NoiseBody::Apply(CameraBodyContext& context) {
    // Summed step by step, so changing a gain alters only the speed from here on. It runs before
    // the amplitude check, so the noise keeps advancing while silenced.
    noiseTime_ += static_cast<double>(context.update.deltaTime) * frequency_ * frequencyGain_;
    if (amplitudeGain_ == 0.0f) {
        return;
    }
    const auto seed = static_cast<std::uint32_t>(seed_);
    const Vector3 move = NoiseAt(seed, 0, noiseTime_) * positionAmplitude_ * amplitudeGain_;
    // Starts at lane 3 because the position uses lanes 0 to 2, keeping the six curves independent.
    const Vector3 turn = NoiseAt(seed, 3, noiseTime_) * rotationAmplitude_ * amplitudeGain_;
    context.shakePosition += context.rotation * move;
    // Multiplied on the right, so the turn happens about the camera's own axes.
    context.shakeRotation = context.shakeRotation * Euler(turn);
}

void NoiseBody::Reflect(TypeBuilder<NoiseBody>& type) {
    type.Field("amplitudeGain", &NoiseBody::amplitudeGain_, 1.0f)
        .Field("frequencyGain", &NoiseBody::frequencyGain_, 1.0f)
        .Field("positionAmplitude", &NoiseBody::positionAmplitude_, Vector3(0.1f, 0.1f, 0.0f))
        .Field("rotationAmplitude", &NoiseBody::rotationAmplitude_, Vector3(0.5f))
        .Field("frequency", &NoiseBody::frequency_, 1.0f)
        .Field("seed", &NoiseBody::seed_, 0);
}

}  // namespace engine
