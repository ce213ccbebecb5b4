/*
 * Draws random values through the engine's single Random instance, so each draw moves on the
 * sequence that later ones see. InitSeed restarts that sequence, so draws that should depend on
 * the seed must come after it. Float-to-int conversions go through two range-checked helpers that
 * differ in what they give for values an int cannot hold. The comparisons and Multiply touch no
 * shared state.
 */
#include "utilities/VelkMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace Velk::Utilities {
namespace {

constexpr float kIntRangeEnd = 2147483648.0f;  // 2^31, exactly representable

engine::Random& Source() {
    return engine::Random::Instance();
}

// Converting a float the int cannot hold is undefined behaviour, so every conversion here checks
// the range first. This one truncates toward zero and saturates (NaN gives 0).
int TruncateSaturating(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // The largest int has no exact float and would round up to 2^31, so the upper test uses >=;
    // -2^31 does fit, so the lower one is strict.
    if (value >= kIntRangeEnd) {
        return std::numeric_limits<int>::max();
    }
    if (value < -kIntRangeEnd) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// The seed's conversion: truncation toward zero, anything the int cannot hold (NaN included)
// giving the smallest int.
std::int32_t TruncateOrSmallest(float value) {
    // Written as a negated range test so that NaN, which fails every comparison, takes this branch
    // too.
    if (!(value >= -kIntRangeEnd && value < kIntRangeEnd)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

Core::DataContainer<int> VelkMath::_seed{"_seed", 0};

void VelkMath::InitSeed() {
    const int launches = _seed.Value();
    // Wraps instead of overflowing once the counter reaches the int maximum.
    _seed.SetValue(static_cast<int>(static_cast<std::uint32_t>(launches) + 1u));
    // Uses the count from before the bump: a stored 3 and a 0.25 s frame give 750, while a stored
    // 0 gives seed 0 whatever the frame length.
    const float product =
        engine::Time::Instance().deltaTime() * 1000.0f * static_cast<float>(launches);
    Source().InitState(static_cast<std::uint32_t>(TruncateOrSmallest(product)));
}

float VelkMath::Random(float min, float max) {
    return Source().Range(min, max);
}

int VelkMath::Random(int min, int max) {
    // The casts select the float overload; with plain ints this would call itself without end.
    const int rounded = Round(Random(static_cast<float>(min), static_cast<float>(max)));
    // Ends beyond 2^24 are not exact as floats; the result still stays within them.
    return std::clamp(rounded, std::min(min, max), std::max(min, max));
}

float VelkMath::RandomByAmplitude(float amplitude) {
    return Random(-amplitude, amplitude);
}

int VelkMath::RandomSign() {
    return Source().value() > 0.5f ? 1 : -1;
}

float VelkMath::RandomFloat(engine::Vector2 range) {
    return Random(range.x, range.y);
}

int VelkMath::RandomInt(engine::Vector2 range) {
    // A range of (-1.5, 2.9) becomes -1 to 2.
    return Random(TruncateSaturating(range.x), TruncateSaturating(range.y));
}

engine::Vector3 VelkMath::RandomPointInsideBox(engine::Vector3 a, engine::Vector3 b) {
    // One statement per axis keeps the draw order visible; changing it would give different points
    // for the same seed.
    const float x = Random(a.x, b.x);
    const float y = Random(a.y, b.y);
    const float z = Random(a.z, b.z);
    return {x, y, z};
}

engine::Vector3 VelkMath::RandomPointInsideBox(float x, float y, float z, bool includeNegative) {
    const engine::Vector3 far{x, y, z};
    return RandomPointInsideBox(includeNegative ? -far : engine::Vector3(0.0f), far);
}

engine::Vector3 VelkMath::RandomPointInsideBox(float a, bool includeNegative) {
    return RandomPointInsideBox(a, a, a, includeNegative);
}

engine::Vector3 VelkMath::RandomPointInsideBox2D(float a, bool includeNegative) {
    return RandomPointInsideBox(a, a, 0.0f, includeNegative);
}

engine::Vector3 VelkMath::RandomPointInsideBoxCollider(const engine::Transform& transform,
                                                       const engine::BoxCollider& box) {
    // Half extents around the local centre: a size of (2, 4, 6) gives offsets within 1, 2 and 3.
    // The centre is added before the transform applies.
    const engine::Vector3 half = glm::abs(box.size()) * 0.5f;
    return transform.TransformPoint(box.center() + RandomPointInsideBox(-half, half));
}

engine::Quaternion VelkMath::RandomRotation() {
    return engine::Euler(RandomPointInsideBox(360.0f, 360.0f, 360.0f));
}

int VelkMath::Round(float val) {
    const float below = std::floor(val);
    const float fraction = val - below;  // exact for floats
    float rounded = below;
    // 2.5 has an even floor and stays 2; 3.5 goes up to 4. For -0.5 the floor is -1 and fmod gives
    // -1, so the test is against zero, not for 1.
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(below, 2.0f) != 0.0f)) {
        rounded = below + 1.0f;
    }
    return TruncateSaturating(rounded);
}

bool VelkMath::Almost(float a, float b, float tolerance) {
    // Strict, so a tolerance of 0 rejects even equal values.
    return std::abs(a - b) < tolerance;
}

bool VelkMath::AlmostZero(float a, float tolerance) {
    return std::abs(a) < tolerance;
}

bool VelkMath::Almost(engine::Vector3 a, engine::Vector3 b, float threshold) {
    // Compares the straight-line distance, not each axis: a difference of 0.008 on two axes is
    // about 0.0113 and fails the default threshold.
    return glm::distance(a, b) < threshold;
}

engine::Vector3 VelkMath::Multiply(engine::Vector3 a, engine::Vector3 b) {
    return a * b;
}

}  // namespace Velk::Utilities
