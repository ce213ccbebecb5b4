// The animation settings and eases as content writes them.
#include <gtest/gtest.h>

#include "AnimationScene.h"
#include "animations/TweenSettings.h"

namespace Velk::Animations::testing {
namespace {

// Loads content through the scene's engine and checks the values that arrive in the settings asset
// and in the animations' fields. The first test needs the engine only for its fixture content, so
// its scene is empty. The second covers both accepted spellings of an ease and the rejected one.
TEST(TweenSettingsTest, PresetsAreReadWithTheirEasesByName) {
    AnimationScene scene(R"({"objects": []})");
    const TweenSettings* settings = TweenSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(settings->killDelay, 0.05f);
    EXPECT_EQ(settings->UIPunch.ease, engine::Ease::InOutSine);
    EXPECT_EQ(settings->UIPunch.vibrato, 8);
    EXPECT_FLOAT_EQ(settings->GameplayPunch.duration, 0.2f);
    EXPECT_EQ(settings->GameplayShake.vibrato, 20);
    EXPECT_FLOAT_EQ(settings->GameplayShake.randomness, 45.0f);
}

TEST(TweenSettingsTest, AnAnimationsEaseMayBeNamedOrNumberedButNotMisspelt) {
    AnimationScene scene(R"({"objects": [
        {"name": "Named", "components": [{"type": "NudgeAnimation", "fields": {"_ease": "OutBack"}}]},
        {"name": "Numbered", "components": [{"type": "NudgeAnimation", "fields": {"_ease": 26}}]}]})");
    EXPECT_EQ(scene.Nudge("Named").Ease(), engine::Ease::OutBack);
    // The number 26 and the name OutBack must give the same ease.
    EXPECT_EQ(scene.Nudge("Numbered").Ease(), engine::Ease::OutBack);

    // Opened after the valid scene, so only the failing load is captured.
    engine::LogCapture log;
    EXPECT_FALSE(scene.engine().TryLoadText(R"({"objects": [
        {"name": "Typo", "components": [{"type": "NudgeAnimation", "fields": {"_ease": "OutBak"}}]}]})"));
    EXPECT_TRUE(log.ContainsError("a known name or a number")) << log.Joined();
    // The message must also name the field, so that an author can find the mistake.
    EXPECT_TRUE(log.ContainsError("_ease")) << log.Joined();
}

}  // namespace
}  // namespace Velk::Animations::testing
