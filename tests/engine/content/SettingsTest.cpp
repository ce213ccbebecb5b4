// Settings assets: loaded once by class name or by asset name, kept by the library for its whole
// life, and reachable from scenes through asset references.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContentTypes.h"
#include "SceneLookup.h"
#include "support/TestEngine.h"

namespace engine::testing {
namespace {

// Reads settings assets from the default content root, by class and by name, and checks values,
// identity and lifetime. Most checks compare addresses, because the library must hand out one
// shared instance however an asset is reached: by type, by name or through a reference in a scene
// or another asset.
class SettingsTest : public ::testing::Test {
protected:
    TestEngine engine{TestEngine::DefaultContentRoot(), RegisterContentTypes};
};

TEST_F(SettingsTest, LoadsSettingsByClassName) {
    const ContentTuning& tuning = engine.content().LoadSettings<ContentTuning>();
    EXPECT_EQ(tuning.name(), "ContentTuning");
    EXPECT_EQ(tuning.lives, 5);
    EXPECT_FLOAT_EQ(tuning.gravity, -3.5f);
    ASSERT_EQ(tuning.levels.size(), 2u);
    EXPECT_EQ(tuning.levels[0].label, "meadow");
    EXPECT_EQ(tuning.levels[0].offset, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(tuning.levels[1].label, "cave");
    EXPECT_EQ(tuning.spawn.Get(), &engine.content().LoadTemplate("ContentCrate"));
}

TEST_F(SettingsTest, LoadsEachAssetOnceAndKeepsDefaultsForOmittedFields) {
    ContentLibrary& content = engine.content();
    Asset& easy = content.LoadAsset("ContentEasyTuning");
    EXPECT_EQ(&content.LoadAsset("ContentEasyTuning"), &easy);
    // Loading by type and loading by the matching name must lead to one instance, not to two equal
    // ones.
    EXPECT_EQ(&content.LoadSettings<ContentTuning>(), &content.LoadAsset("ContentTuning"));

    // A cast to a reference throws if the asset has another type, so no null check is needed.
    const auto& easyTuning = dynamic_cast<const ContentTuning&>(easy);
    EXPECT_EQ(easyTuning.lives, 9);
    // The default of the class, not the -3.5 that ContentTuning sets in its own file.
    EXPECT_FLOAT_EQ(easyTuning.gravity, -9.81f);
    EXPECT_TRUE(easyTuning.levels.empty());
}

TEST_F(SettingsTest, AssetsMayReferToEachOther) {
    const ContentTuning& tuning = engine.content().LoadSettings<ContentTuning>();
    ASSERT_TRUE(tuning.fallback.IsValid());
    EXPECT_EQ(tuning.fallback->name(), "ContentEasyTuning");
    // The two assets form a loop, so loading one must not load the other without end.
    EXPECT_EQ(tuning.fallback->fallback.Get(), &tuning);
}

TEST_F(SettingsTest, AssetReferencesOutliveTheSceneThatMadeThem) {
    Scene& scene = engine.Load("ContentRefs");
    // Copied out of the rig, because the next Load replaces the scene that owns the original.
    const Ref<ContentTuning> tuning = ComponentAt<Rig>(scene, "Holder").tuning;
    EXPECT_EQ(tuning.Get(), &engine.content().LoadSettings<ContentTuning>());

    engine.Load("ContentHierarchy");
    engine.Step();
    EXPECT_TRUE(tuning.IsValid());
    EXPECT_EQ(tuning->lives, 5);
}

}  // namespace
}  // namespace engine::testing
