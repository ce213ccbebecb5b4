/*
 * Turns times in seconds and pitches in Hz into samples at kSampleRate. Oscillator, Noise and
 * LowPass carry state from call to call, so each call stands for the next sample and each voice
 * needs its own instance, while Glide and Envelope depend only on their arguments. Parts are mixed
 * with AddAt first and Finish comes last, since it scales by the loudest sample of the whole
 * sound.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfx {

int FrameCount(double seconds) {
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

double SecondsAt(int frame) {
    return static_cast<double>(frame) / kSampleRate;
}

// Moves by equal ratios: from 400 to 100 Hz, the halfway value is 200. Both ends must be above
// zero, and so must `seconds`.
double Glide(double from, double to, double seconds, double t) {
    const double progress = std::clamp(t / seconds, 0.0, 1.0);
    return from * std::pow(to / from, progress);
}

// With an attack of 0 the first branch is not taken for t >= 0, so nothing is divided by zero. One
// `decay` after the attack the level is about 0.37.
float Envelope(double t, double attack, double decay) {
    if (t < attack) {
        return static_cast<float>(t / attack);
    }
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

double Oscillator::Advance(double frequency) {
    const double current = phase_;
    phase_ += frequency / kSampleRate;
    // Keeps only the fraction, so 1.03 becomes 0.03 and the wave carries on without a jump.
    phase_ -= std::floor(phase_);
    return current;
}

float Oscillator::Sine(double frequency) {
    return static_cast<float>(std::sin(2.0 * std::numbers::pi * Advance(frequency)));
}

float Oscillator::Square(double frequency) {
    return Advance(frequency) < 0.5 ? 1.0f : -1.0f;
}

float Oscillator::Triangle(double frequency) {
    const double phase = Advance(frequency);
    // Rises from -1 at phase 0 to 1 at 0.5, then falls back, crossing zero at 0.25 and 0.75.
    return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
}

// The seed must not be zero: xorshift would stay at zero and return -1 forever. The division maps
// the 32-bit state to the range -1 to 1.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

float LowPass::Process(float input, double cutoff) {
    // The share of the gap to the input closed per sample: a cutoff of 2500 Hz gives about 0.30.
    const double alpha = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / kSampleRate);
    state_ += static_cast<float>(alpha) * (input - state_);
    return state_;
}

void AddAt(Samples& sound, const Samples& part, double atSeconds, float gain) {
    // The start must not be negative, as the cast would turn it into a huge index.
    const auto start = static_cast<std::size_t>(FrameCount(atSeconds));
    if (sound.size() < start + part.size()) {
        sound.resize(start + part.size(), 0.0f);
    }
    for (std::size_t i = 0; i < part.size(); ++i) {
        sound[start + i] += gain * part[i];
    }
}

void Finish(Samples& sound, float peak) {
    float loudest = 0.0f;
    for (const float sample : sound) {
        loudest = std::max(loudest, std::fabs(sample));
    }
    // A silent or empty sound skips the scaling, which would divide by zero.
    if (loudest > 0.0f) {
        for (float& sample : sound) {
            sample *= peak / loudest;
        }
    }
    const std::size_t fade = std::min(sound.size(), static_cast<std::size_t>(FrameCount(0.005)));
    for (std::size_t i = 0; i < fade; ++i) {
        // Counts back from the end, so the very last sample is multiplied by 0 and earlier ones by
        // steadily more.
        sound[sound.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
}

}  // namespace sfx
