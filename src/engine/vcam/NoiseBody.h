// Shakes what its virtual camera shows with smooth seeded noise: each axis of position (camera
// axes, world units) and rotation (degrees) wanders within its amplitude, `frequency` times a
// second. The same seed and the same frames give the same shake.
#pragma once

#include <cstdint>

#include "engine/scene/Reflection.h"
#include "engine/vcam/CameraBody.h"

namespace engine {

class NoiseBody : public CameraBody {
    DELVE_TYPE(NoiseBody)

public:
    // Scales both amplitudes at run time: a shake fades by lowering it; 0 holds the camera still.
    float AmplitudeGain() const { return amplitudeGain_; }
    void SetAmplitudeGain(float gain) { amplitudeGain_ = gain; }
    // Speeds the noise up or down without a jump in it.
    float FrequencyGain() const { return frequencyGain_; }
    void SetFrequencyGain(float gain) { frequencyGain_ = gain; }
    Vector3 PositionAmplitude() const { return positionAmplitude_; }
    void SetPositionAmplitude(Vector3 units) { positionAmplitude_ = units; }
    Vector3 RotationAmplitude() const { return rotationAmplitude_; }
    void SetRotationAmplitude(Vector3 degrees) { rotationAmplitude_ = degrees; }
    float Frequency() const { return frequency_; }
    void SetFrequency(float perSecond) { frequency_ = perSecond; }
    int Seed() const { return seed_; }
    // Starts the noise over from its beginning with this seed.
    void SetSeed(int seed);

    CameraBodyStage stage() const override { return CameraBodyStage::Shake; }
    void Apply(CameraBodyContext& context) override;

    static void Reflect(TypeBuilder<NoiseBody>& type);

private:
    float amplitudeGain_ = 1.0f;
    float frequencyGain_ = 1.0f;
    Vector3 positionAmplitude_{0.1f, 0.1f, 0.0f};
    Vector3 rotationAmplitude_{0.5f, 0.5f, 0.5f};
    float frequency_ = 1.0f;
    int seed_ = 0;
    double noiseTime_ = 0.0;  // advances by frequency x gain x seconds
};

}  // namespace engine
