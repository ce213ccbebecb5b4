// Key tracks on their own: the key a time falls after, found the same whether the keys are
// evenly spaced or not, and rotation blends that match a spherical blend worked out from scratch.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/anim/KeyTrack.h"

namespace engine::testing {
namespace {

// What a sample must give: the value of the last key at or before the time, blended linearly
// towards the next one; held flat outside the keys.
float ExpectedSample(const std::vector<TrackKey<Vector3>>& keys, float time) {
    std::size_t after = 0;
    while (after < keys.size() && keys[after].time <= time) {
        ++after;
    }
    if (after == 0) {
        return keys.front().value.x;
    }
    if (after == keys.size()) {
        return keys.back().value.x;
    }
    const auto& before = keys[after - 1];
    const float t = (time - before.time) / (keys[after].time - before.time);
    return before.value.x + (keys[after].value.x - before.value.x) * t;
}

std::vector<TrackKey<Vector3>> Keys(std::initializer_list<std::pair<float, float>> timesAndX) {
    std::vector<TrackKey<Vector3>> keys;
    for (const auto& [time, x] : timesAndX) {
        keys.push_back({time, Vector3(x, 0.0f, 0.0f)});
    }
    return keys;
}

struct TrackCase {
    const char* name;
    std::vector<TrackKey<Vector3>> keys;
};

class KeyLookupTest : public ::testing::TestWithParam<TrackCase> {};

TEST_P(KeyLookupTest, EverySampleMatchesTheKeysAroundItsTime) {
    const std::vector<TrackKey<Vector3>>& keys = GetParam().keys;
    const VectorTrack track(keys);
    const float first = keys.front().time;
    const float last = keys.back().time;
    // Before, across and after the keys, landing on every key and between them.
    for (float time = first - 0.5f; time <= last + 0.5f; time += 0.0125f) {
        EXPECT_FLOAT_EQ(track.Sample(time).x, ExpectedSample(keys, time)) << "at " << time;
    }
    for (const auto& key : keys) {
        EXPECT_FLOAT_EQ(track.Sample(key.time).x, ExpectedSample(keys, key.time))
            << "at the key " << key.time;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyLookupTest,
    ::testing::Values(
        TrackCase{"Even",
                  Keys({{0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 4.0f}, {0.75f, 2.0f}, {1.0f, 8.0f}})},
        TrackCase{
            "RoundedToFourPlaces",
            Keys({{0.0f, 0.0f}, {0.0333f, 1.0f}, {0.0667f, 3.0f}, {0.1f, 2.0f}, {0.1333f, 5.0f}})},
        // Crowded at the start, so the rate puts late times far from their keys.
        TrackCase{"Uneven", Keys({{0.0f, 0.0f},
                                  {0.01f, 1.0f},
                                  {0.02f, 3.0f},
                                  {0.03f, -2.0f},
                                  {0.04f, 6.0f},
                                  {2.0f, 7.0f},
                                  {2.5f, -1.0f}})},
        TrackCase{"JumpAtOneTime", Keys({{0.0f, 0.0f}, {0.5f, 1.0f}, {0.5f, 5.0f}, {1.0f, 6.0f}})},
        TrackCase{"StartsLate", Keys({{0.4f, 2.0f}, {0.6f, 3.0f}, {1.4f, 1.0f}})},
        TrackCase{"OneKey", Keys({{0.3f, 9.0f}})},
        TrackCase{"AllAtOneTime", Keys({{0.2f, 1.0f}, {0.2f, 2.0f}, {0.2f, 3.0f}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyLookupTest, ATimeThatIsNotANumberHoldsTheLastKey) {
    const VectorTrack track(Keys({{0.0f, 1.0f}, {1.0f, 2.0f}}));
    EXPECT_FLOAT_EQ(track.Sample(std::numeric_limits<float>::quiet_NaN()).x, 2.0f);
}

// A spherical blend from scratch, as the math library gives it.
Quaternion FromScratch(const Quaternion& from, const Quaternion& to, float t) {
    return glm::normalize(glm::slerp(from, to, t));
}

TEST(RotationBlendTest, KeyedArcsGiveExactlyTheBlendFromScratch) {
    const Quaternion ends[][2] = {
        {Euler(Vector3(0.0f, 10.0f, 0.0f)), Euler(Vector3(0.0f, 80.0f, 0.0f))},
        // More than half a turn apart: the far end is turned round.
        {Euler(Vector3(0.0f, 170.0f, 0.0f)), Euler(Vector3(0.0f, -170.0f, 0.0f))},
        {Euler(Vector3(30.0f, -45.0f, 12.0f)), Euler(Vector3(-60.0f, 100.0f, 5.0f))},
        // Too close for the sine: mixed straight.
        {Euler(Vector3(0.0f, 5.0f, 0.0f)), Euler(Vector3(0.0f, 5.00001f, 0.0f))},
        {kIdentityRotation, kIdentityRotation},
    };
    for (const auto& [from, to] : ends) {
        const RotationArc arc = ArcBetween(from, to);
        for (const float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f}) {
            const Quaternion keyed = Interpolate(from, arc, t);
            const Quaternion expected = FromScratch(from, to, t);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(keyed[i], expected[i]) << "component " << i << " at " << t;
            }
        }
    }
}

TEST(RotationBlendTest, ARotationTrackSamplesTheArcBetweenItsKeys) {
    const Quaternion a = Euler(Vector3(0.0f, 20.0f, 0.0f));
    const Quaternion b = Euler(Vector3(0.0f, 200.0f, 0.0f));
    const Quaternion c = Euler(Vector3(45.0f, 0.0f, 0.0f));
    const RotationTrack track(std::vector<TrackKey<Quaternion>>{{0.0f, a}, {0.5f, b}, {1.5f, c}});
    EXPECT_EQ(track.Sample(0.2f), FromScratch(a, b, 0.4f));
    EXPECT_EQ(track.Sample(1.0f), FromScratch(b, c, 0.5f));
    EXPECT_EQ(track.Sample(-1.0f), a);
    EXPECT_EQ(track.Sample(2.0f), c);
}

}  // namespace
}  // namespace engine::testing
