// The punch and shake presets: strength, timing and return to rest, and a missing settings asset.
#include <gtest/gtest.h>

#include <algorithm>

#include "AnimationScene.h"
#include "animations/TweenSugar.h"

namespace Velk::Animations::testing {
namespace {

// Plays punches and shakes on a resting box and measures each with Measure, which steps the engine
// until the tween is done. Every swing is checked for its length in frames, for a largest
// excursion between two bounds, and for an exact return to rest. The bounds are loose because only
// the strength is fixed, not the shape of the swing. The last test runs without the settings
// asset.
constexpr const char* kScene = R"({"objects": [{"name": "Box", "scale": [2, 2, 2]}]})";

struct Swing {
    float largest = 0.0f;  // the largest distance from the start seen on any frame
    int frames = 0;        // frames until the tween was done
};

// Steps until the tween is done, measuring how far `read` strays from its value at the start.
template <class Read>
Swing Measure(AnimationScene& scene, engine::Tween tween, Read read) {
    // The tween exists by now, but no frame has run since it was made, so this is the rest value.
    const engine::Vector3 start = read();
    Swing swing;
    // The cap of 500 frames, 10 s of game time, keeps a tween that never finishes from hanging the
    // test.
    while (!tween.IsDone() && swing.frames < 500) {
        scene.engine().Step();
        ++swing.frames;
        swing.largest = std::max(swing.largest, glm::length(read() - start));
    }
    return swing;
}

TEST(TweenSugarTest, PresetPunchesSwingTheScaleAndComeBackToIt) {
    struct Case {
        const char* name;
        engine::Tween (*punch)(engine::Transform&);
        int frames;
        float strength;  // per axis
    };
    // Frames are duration over 0.02 s: 15 frames are 0.3 s and 10 frames are 0.2 s. Each case gets
    // a new scene, so no punch inherits the scale of another.
    for (const Case c : {Case{"UI", &TweenSugar::PunchUI, 15, 0.2f},
                         Case{"gameplay", &TweenSugar::PunchGameplay, 10, 0.2f},
                         Case{"half", &TweenSugar::PunchHalf, 10, 1.0f},
                         Case{"quarter", &TweenSugar::PunchQuarter, 10, 0.5f}}) {
        AnimationScene scene(kScene);
        engine::Transform& box = scene.Object("Box").transform();
        const Swing swing = Measure(scene, c.punch(box), [&] { return box.localScale(); });
        // The distance is measured over three axes. With 0.2 per axis it can reach 0.2 * 1.732 =
        // 0.346, so the largest swing must lie between about 0.104 and 0.347.
        const float diagonal = c.strength * std::sqrt(3.0f);
        EXPECT_EQ(swing.frames, c.frames) << c.name;
        EXPECT_GT(swing.largest, 0.3f * diagonal) << c.name;
        EXPECT_LE(swing.largest, diagonal * 1.001f) << c.name;
        EXPECT_EQ(box.localScale(), engine::Vector3(2.0f)) << c.name << " ends at rest";
    }
}

TEST(TweenSugarTest, APunchFromARecordUsesItsAmplitudeAndEase) {
    AnimationScene scene(kScene);
    engine::Transform& box = scene.Object("Box").transform();
    PunchData data;
    data.duration = 0.4f;
    data.amplitude = 0.5f;
    data.ease = engine::Ease::Linear;
    data.vibrato = 5;
    data.elasticity = 0.0f;
    const Swing swing =
        Measure(scene, TweenSugar::Punch(box, data), [&] { return box.localScale(); });
    // 0.4 s at 0.02 s a frame.
    EXPECT_EQ(swing.frames, 20);
    EXPECT_GT(swing.largest, 0.5f);
    EXPECT_LE(swing.largest, 0.5f * std::sqrt(3.0f) * 1.001f);
}

TEST(TweenSugarTest, ShakesJoltThePositionAndSettleWhereTheyStarted) {
    AnimationScene scene(kScene);
    engine::Transform& box = scene.Object("Box").transform();
    box.SetLocalPosition({1.0f, 2.0f, 3.0f});
    // Both shakes run on the same box, so the second starts from rest only if the first settled
    // exactly at (1, 2, 3).
    for (auto shake : {&TweenSugar::ShakeUI, &TweenSugar::ShakeGameplay}) {
        const bool ui = shake == &TweenSugar::ShakeUI;
        const float amplitude = ui ? 10.0f : 0.5f;
        const Swing swing = Measure(scene, shake(box), [&] { return box.localPosition(); });
        EXPECT_EQ(swing.frames, ui ? 20 : 25);
        EXPECT_GT(swing.largest, 0.2f * amplitude);
        EXPECT_LE(swing.largest, amplitude * std::sqrt(3.0f) * 1.001f);
        EXPECT_EQ(box.localPosition(), engine::Vector3(1.0f, 2.0f, 3.0f));
    }
}

TEST(TweenSugarTest, WithoutTheSettingsAssetNothingMovesAndTheErrorIsLoggedOnce) {
    engine::testing::TestEngine engine;  // the engine's own fixture content has no TweenSettings
    engine::Transform& box = engine.LoadText(kScene).Find("Box")->transform();
    engine::LogCapture log;
    EXPECT_FALSE(TweenSugar::PunchUI(box).IsActive());
    EXPECT_FALSE(TweenSugar::ShakeGameplay(box).IsActive());
    // Two calls fail but only one error is logged, so a missing asset does not flood the log.
    EXPECT_EQ(log.ErrorCount(), 1u) << log.Joined();
    EXPECT_TRUE(log.ContainsError("TweenSettings"));
}

}  // namespace
}  // namespace Velk::Animations::testing
