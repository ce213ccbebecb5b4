// The level selector over the tests' two small levels (fixtures/templates: one with a single
// variant, one with two, each variant carrying a phase controller so that a woken variant shows):
// the saved keys it reads and writes, and the variant it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/phases/LevelSelector.h"
#include "game/phases/StateManager.h"

namespace Velk::Testing {
namespace {

// The selector stands away from the origin and is turned by 45 degrees, so a level that ignored
// its position or copied its rotation would show. An initialLevelIndex of 1 differs from the 0 of
// a fresh save.
constexpr const char* kSelectorScene = R"({"objects": [
    { "name": "Selector", "position": [1, 2, 3], "rotation": [0, 45, 0],
      "components": [ { "type": "LevelSelector", "fields": { "initialLevelIndex": 1 } } ] } ]})";

// One instance stands for one save: repeated calls of Play share its preferences, as successive
// sessions would. A test that needs a fresh save makes a new instance.
class SelectorWorld : public GameWorld {
public:
    SelectorWorld() : GameWorld(DELVE_PHASES_CONTENT) {}

    // The default of -1 tells a key that was never written from one saved as 0.
    int Saved(const char* key) { return stores().preferences().GetInt(key, -1); }
    void Save(const char* key, int value) { stores().preferences().SetInt(key, value); }

    // Loads the selector's scene (a new level in the same save) and names the variant shown.
    std::string Play(std::string_view scene = kSelectorScene) {
        LoadText(scene);
        // Reads the level through the selector's static instance, so the scene passed in must
        // contain a LevelSelector. The returned name stays empty if no level was placed or no
        // variant is active.
        const engine::GameObject* level = LevelSelector::instance->PlacedLevel();
        std::string shown;
        if (level != nullptr) {
            for (const engine::Transform* variant : level->transform().children()) {
                if (variant->gameObject().activeSelf()) {
                    EXPECT_TRUE(shown.empty()) << "one variant at a time";
                    shown = variant->gameObject().name();
                    // Only the variant shown ever woke: its controller is the scene's.
                    EXPECT_EQ(StateManager::instance.Get(),
                              variant->gameObject().GetComponent<StateManager>());
                }
            }
        }
        return shown;
    }
};

TEST(LevelSelector, AFreshSaveStartsAtZeroEverywhere) {
    SelectorWorld world;
    EXPECT_EQ(world.Play(), "Only Variant");
    // Saved would give -1 for a missing key, so these zeros prove that the selector wrote all
    // three keys.
    EXPECT_EQ(world.Saved(LevelSelector::kLevelIndexKey), 0);
    EXPECT_EQ(world.Saved(LevelSelector::kSubLevelIndexKey), 0);
    EXPECT_EQ(world.Saved(LevelSelector::kTutorialCompletedKey), 0);
    EXPECT_FALSE(LevelSelector::instance->TutorialCompleted);
}

TEST(LevelSelector, TheLevelIsPlacedAtTheSelectorWithoutRotationAsItsChild) {
    SelectorWorld world;
    world.Play();
    const engine::GameObject& level = *LevelSelector::instance->PlacedLevel();
    EXPECT_EQ(level.transform().parent(), &world.Object("Selector").transform());
    const engine::Vector3 at = level.transform().position();
    EXPECT_FLOAT_EQ(at.x, 1.0f);
    EXPECT_FLOAT_EQ(at.y, 2.0f);
    EXPECT_FLOAT_EQ(at.z, 3.0f);
    // The parent is turned by 45 degrees, so the level's world rotation is the identity only if
    // its local rotation cancels the parent's.
    EXPECT_NEAR(engine::Angle(level.transform().rotation(), engine::kIdentityRotation), 0.0f,
                1e-3f);
    EXPECT_EQ(world.Object("Selector").transform().childCount(), 1) << "nothing else is left";
}

TEST(LevelSelector, TheSavedFlagsAreRead) {
    struct Row {
        int stored;
        bool completed;
    };
    // Just 1 counts as completed. The row with 2 shows that the stored number is compared with 1
    // and not merely tested for being nonzero.
    for (const Row row : {Row{1, true}, Row{0, false}, Row{2, false}}) {
        SCOPED_TRACE(row.stored);
        SelectorWorld world;
        world.Save(LevelSelector::kTutorialCompletedKey, row.stored);
        world.Play();
        EXPECT_EQ(LevelSelector::instance->TutorialCompleted, row.completed);
    }
}

TEST(LevelSelector, OneVariantShowsEveryTimeAndTwoAlternate) {
    SelectorWorld world;
    EXPECT_EQ(world.Play(), "Only Variant");
    EXPECT_EQ(world.Play(), "Only Variant");
    // The next Play reads this index and switches to the level with two variants, while the saved
    // variant index is still 0.
    world.Save(LevelSelector::kLevelIndexKey, 1);
    std::vector<std::string> shown;
    for (int i = 0; i < 6; ++i) {
        shown.push_back(world.Play());
        // The saved number is that of the variant now showing, not of the next one. Starting from
        // 0, the first play shows B and saves 1, the second shows A and saves 0, and so on.
        EXPECT_EQ(world.Saved(LevelSelector::kSubLevelIndexKey),
                  shown.back() == "Variant A" ? 0 : 1);
    }
    // The last variant shown before was 0 (from the one-variant level), so B comes first.
    EXPECT_EQ(shown, (std::vector<std::string>{"Variant B", "Variant A", "Variant B", "Variant A",
                                               "Variant B", "Variant A"}));
}

TEST(LevelSelector, AnIndexOutsideTheListFallsBackAndIsSavedAgain) {
    // The list has two levels, so 0 and 1 are valid. The rows take the first index past the end,
    // one far past it and one below zero.
    for (const int stored : {2, 7, -1}) {
        SCOPED_TRACE(stored);
        SelectorWorld world;
        world.Save(LevelSelector::kLevelIndexKey, stored);
        // Level 1 has two variants, so it is enough that the shown one is not the single variant
        // of level 0.
        EXPECT_NE(world.Play(), "Only Variant");
        EXPECT_EQ(LevelSelector::instance->LevelIndex, 1);
        EXPECT_EQ(world.Saved(LevelSelector::kLevelIndexKey), 1);
    }
}

TEST(LevelSelector, WithoutTheSavedIndexTheDesignersIndexIsUsedAndNotSaved) {
    SelectorWorld world;
    // The saved index differs from the scene's LevelIndex, so both reading the key and overwriting
    // it would be noticed.
    world.Save(LevelSelector::kLevelIndexKey, 0);
    const std::string shown = world.Play(R"({"objects": [
        { "name": "Selector", "components": [ { "type": "LevelSelector",
          "fields": { "UseSavedLevelIndex": false, "LevelIndex": 1 } } ] } ]})");
    EXPECT_NE(shown, "Only Variant");
    EXPECT_EQ(world.Saved(LevelSelector::kLevelIndexKey), 0);
}

TEST(LevelSelector, ASecondSelectorDoesNotReplaceTheFirst) {
    SelectorWorld world;
    world.LoadText(R"({"objects": [
        { "name": "First", "components": [ { "type": "LevelSelector" } ] },
        { "name": "Second", "components": [ { "type": "LevelSelector" } ] } ]})");
    // First is listed first and claims the instance. Second must leave it alone, or code that
    // reaches the selector through the instance would change objects halfway through loading.
    EXPECT_EQ(LevelSelector::instance.Get(), world.Object("First").GetComponent<LevelSelector>());
}

}  // namespace
}  // namespace Velk::Testing
