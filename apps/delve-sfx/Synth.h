// The building blocks of the game's synthesised sound effects: oscillators with a running phase
// (so frequency sweeps stay smooth), envelopes, a seeded noise source, a one-pole low-pass filter,
// and the steps that place notes in a sound and finish it. Everything is deterministic: the same
// code writes the same samples on every run.
#pragma once

#include <cstdint>
#include <vector>

namespace sfx {

constexpr int kSampleRate = 44100;

using Samples = std::vector<float>;

int FrameCount(double seconds);
double SecondsAt(int frame);

// Exponential glide from `from` to `to` Hz over `seconds`, held at `to` afterwards.
double Glide(double from, double to, double seconds, double t);

// A rise of `attack` seconds, then an exponential fall with time constant `decay` seconds.
float Envelope(double t, double attack, double decay);

class Oscillator {
public:
    // Each call moves the phase on by one sample at `frequency` Hz.
    float Sine(double frequency);
    float Square(double frequency);
    float Triangle(double frequency);

private:
    double Advance(double frequency);
    double phase_ = 0.0;  // in cycles, 0..1
};

// White noise from a fixed seed (xorshift), identical on every platform.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float Next();

private:
    std::uint32_t state_;
};

class LowPass {
public:
    float Process(float input, double cutoff);

private:
    float state_ = 0.0f;
};

// Adds `part` into `sound` starting `atSeconds` in, scaled by `gain`; the sound grows to fit.
void AddAt(Samples& sound, const Samples& part, double atSeconds, float gain = 1.0f);

// Scales the sound to a peak of `peak` and fades its last milliseconds out, so no sound clips
// or ends on a click.
void Finish(Samples& sound, float peak = 0.8f);

}  // namespace sfx
