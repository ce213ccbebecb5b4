/*
 * Tests leaving a scene: when the load happens, what is told to the old scene, whether pending
 * tweens survive and how bad requests end. Each test starts a scene with a marker object and a
 * delayed call, asks the loader for another scene and steps time. The marker shows whether the
 * first scene is still there, even when the new one has the same name, and the call counter shows
 * whether tweens were cleared. A level waits out the load delay after pushing a state, while the
 * menu loads by the next step.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "core/loading/LoadingFacade.h"
#include "core/loading/LoadingTypes.h"
#include "core/loading/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneApi.h"
#include "engine/tween/Tweens.h"
#include "ui/VelkUiWorld.h"

namespace Velk::Core {
namespace {

using Testing::VelkUiWorld;

class SceneLoaderTest : public ::testing::Test {
protected:
    // Loads `scene`, leaves a marker in it and starts a delayed call that is due in 1 s.
    void Start(std::string_view scene) {
        world_.Load(scene);
        world_.scene().CreateGameObject("Marker");
        // Due later than the 0.5 s load delay, so it is still pending when a level is left.
        engine::Tweens::Instance().DelayedCall(1.0f, [this] { ++delayedCalls_; });
        world_.Step();
    }
    bool StillInTheFirstScene() { return world_.Has("Marker"); }
    // Fetched anew on each call, so no reference is kept across a scene change.
    SceneLoader& Loader() { return *LoadingFacade::_sceneLoader(); }

    VelkUiWorld world_{RegisterLoadingTypes};
    int delayedCalls_ = 0;
};

struct LeaveCase {
    const char* name;
    const char* scene;
    bool clearTweens;
    bool tellsTheScene;  // pushes SceneLoading and waits nextLevelLoadDelay (0.5 s)
    bool tweensKept;
};

// Each case names a start scene and the tween setting, followed by the outcome expected from them.
class SceneLoaderLeaves : public SceneLoaderTest,
                          public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(SceneLoaderLeaves, AsTheSceneRequires) {
    const LeaveCase& c = GetParam();
    Start(c.scene);
    // Set after the scene has loaded and before LoadScene, so the setting is in place when the
    // scene is left.
    CommonGameplayFacade::_coreData()->clearTweensOnSceneExit = c.clearTweens;
    int postgame = 0;
    // The machine belongs to the first scene, so the pointer is used only before the steps that
    // replace that scene.
    GameStateMachine* machine = engine::FindObjectOfType<GameStateMachine>();
    if (machine != nullptr) {
        machine->On<SceneLoading>([&] { ++postgame; }, nullptr);
    }

    Loader().LoadScene("Level_2");
    EXPECT_TRUE(Loader().isSceneLoading);
    if (c.tellsTheScene) {
        ASSERT_NE(machine, nullptr);
        EXPECT_TRUE(machine->Last()->Is<SceneLoading>());
        // Exactly one call: the state is entered once, at the request and not after the delay.
        EXPECT_EQ(postgame, 1);
        world_.StepSeconds(0.44f);
        EXPECT_TRUE(StillInTheFirstScene()) << "waits the load delay";
        // 0.44 + 0.1 = 0.54 s, just past the 0.5 s delay.
        world_.StepSeconds(0.1f);
    } else {
        ASSERT_NE(machine, nullptr) << "the menu's progress database made one";
        EXPECT_TRUE(machine->IsEmpty()) << "no state is pushed";
        world_.Step();
    }
    EXPECT_FALSE(StillInTheFirstScene());
    EXPECT_EQ(world_.scene().name(), "Level_2");
    // Over 1 s has now passed since the delayed call was started, so a count of 0 means it was
    // cleared and not merely late.
    world_.StepSeconds(1.0f);
    EXPECT_EQ(delayedCalls_, c.tweensKept ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    SceneLoader, SceneLoaderLeaves,
    ::testing::Values(LeaveCase{"LevelClearsTweens", "Level_1", true, true, false},
                      LeaveCase{"LevelKeepsTweensWhenTold", "Level_1", false, true, true},
                      LeaveCase{"MenuLoadsAtOnce", "Menu", true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoaderTest, ASecondLoadWhileTheFirstIsPendingIsIgnoredSilently) {
    Start("Level_1");
    engine::LogCapture log;
    Loader().LoadScene("Level_2");
    Loader().LoadScene("Level_3");
    // All three requests fall within the first one's delay. Level_2 winning shows that a pending
    // load is neither replaced nor queued behind.
    Loader().ReloadCurrentScene();
    world_.StepSeconds(0.6f);
    EXPECT_EQ(world_.scene().name(), "Level_2");
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Joined();
}

TEST_F(SceneLoaderTest, AnUnknownSceneIsLoggedAndLeavesTheLoaderFree) {
    Start("Level_1");
    engine::LogCapture log;
    Loader().LoadScene("Nowhere");
    EXPECT_TRUE(log.ContainsError("there is no scene 'Nowhere'")) << log.Joined();
    EXPECT_FALSE(Loader().isSceneLoading);
    // The request fails before anything is pushed, so the level is still running.
    EXPECT_TRUE(engine::FindObjectOfType<GameStateMachine>()->Last()->Is<RunningState>());

    // A loader left marked as loading would ignore this call, so the reload proves it is free
    // again.
    Loader().ReloadCurrentScene();
    world_.StepSeconds(0.6f);
    // The scene is called Level_1 before and after, so only the missing marker shows that it was
    // reloaded.
    EXPECT_FALSE(StillInTheFirstScene());
    EXPECT_EQ(world_.scene().name(), "Level_1");
}

// The number is a function because the count of levels is only asked for inside the test. That
// lets a case say count + 1 without fixing the count in the table.
struct LevelNumberCase {
    const char* name;
    int (*number)(int countOfLevels);
    const char* scene;
    const char* error;  // empty: none
};

class SceneLoaderLevels : public SceneLoaderTest,
                          public ::testing::WithParamInterface<LevelNumberCase> {};

TEST_P(SceneLoaderLevels, LoadTheSceneAtThatPositionOfTheBuildList) {
    const LevelNumberCase& c = GetParam();
    Start("Menu");
    engine::LogCapture log;
    Loader().LoadLevel(c.number(SceneLoader::CountOfLevelsInGame()));
    world_.Step();
    EXPECT_EQ(world_.scene().name(), c.scene);
    // A number out of range still loads a scene, so the log is what tells a fallback from a
    // request for level 1.
    if (std::string(c.error).empty()) {
        EXPECT_EQ(log.ErrorCount(), 0u) << log.Joined();
    } else {
        EXPECT_TRUE(log.ContainsError(c.error)) << log.Joined();
    }
}

// Zero, negative numbers and numbers above the count all end in Level_1, with one message for
// below one and another for above the count.
INSTANTIATE_TEST_SUITE_P(
    SceneLoader, SceneLoaderLevels,
    ::testing::Values(LevelNumberCase{"Second", [](int) { return 2; }, "Level_2", ""},
                      LevelNumberCase{"Last", [](int) { return 3; }, "Level_3", ""},
                      LevelNumberCase{"Zero", [](int) { return 0; }, "Level_1",
                                      SceneLoader::kLevelBelowOneMessage},
                      LevelNumberCase{"Negative", [](int) { return -4; }, "Level_1",
                                      SceneLoader::kLevelBelowOneMessage},
                      LevelNumberCase{"BeyondTheCount", [](int count) { return count + 1; },
                                      "Level_1", SceneLoader::kLevelAboveCountMessage}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Velk::Core
