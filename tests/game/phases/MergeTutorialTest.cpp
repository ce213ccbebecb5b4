// The merge tutorial of a first level in a merge scene run headless: the money it gives, the hint
// it chooses for what stands on the grid, the buy button's one-time step, and nothing at all once
// the tutorial is done.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MergeScene.h"
#include "engine/ui/Image.h"
#include "game/phases/LevelSelector.h"
#include "ui/VelkButton.h"

namespace Velk::Testing {
namespace {

using Phase = StateManager::GameState;

enum class Hint { Sweep, Buy, Dig };

class TutorialWorld : public MergeWorld {
public:
    explicit TutorialWorld(MergeSceneDesc desc = {.selector = true, .tutorial = true})
        : MergeWorld(kNoScene) {
        stores().preferences().SetInt(LevelSelector::kTutorialCompletedKey, 0);
        Reload(desc);
    }

    // Stickmen of these levels arrive from the run in cells 0, 1, 2, ... and the merge begins.
    void Arrive(const std::vector<int>& levels) {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            grid().AddToGrid(Spawn(levels[i], {2.0f * static_cast<float>(i), 0.0f, -8.0f}));
        }
        phases().ChangeGameState(Phase::Merge);
    }
    engine::Image& hand() { return *tutorial()._handImage; }
    engine::Vector3 HandAt() { return hand().transform().position(); }
    // 110 pixels below a UI element.
    engine::Vector3 Below(std::string_view name) {
        return Object(name).transform().position() - engine::Vector3{0.0f, 110.0f, 0.0f};
    }
    Hint Shown() {
        if (glm::length(HandAt() - Below("Buy Button")) < 0.01f) {
            return Hint::Buy;
        }
        if (glm::length(HandAt() - Below("Dig Button")) < 0.01f) {
            return Hint::Dig;
        }
        return Hint::Sweep;
    }
};

// The first hint, 2 s after the merge begins, for what arrived from the run.
TEST(MergeTutorial, TheFirstHintFitsTheArrivals) {
    struct Row {
        const char* name;
        std::vector<int> levels;
        Hint hint;
        int from, to;  // cells of the sweep
    };
    const Row rows[] = {
        {"1 2 1", {1, 2, 1}, Hint::Sweep, 0, 2},
        {"2 1 1", {2, 1, 1}, Hint::Sweep, 1, 2},
        {"1 2 3", {1, 2, 3}, Hint::Buy, 0, 0},
        {"nothing", {}, Hint::Buy, 0, 0},
    };
    TutorialWorld world;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        world.Reload({.selector = true, .tutorial = true});  // a new first level
        world.Arrive(row.levels);
        world.StepSeconds(2.1f);
        EXPECT_FALSE(world.hand().gameObject().activeSelf()) << "the hint waits";
        world.StepSeconds(0.2f);
        ASSERT_TRUE(world.hand().gameObject().activeSelf());
        EXPECT_EQ(world.Shown(), row.hint);
        if (row.hint == Hint::Sweep) {
            EXPECT_EQ(world.tutorial().stickman1.Get(), world.On(row.from));
            EXPECT_EQ(world.tutorial().stickman2.Get(), world.On(row.to));
            // The hand sweeps from 100 pixels below one to 100 pixels below the other.
            const engine::Vector2 start =
                world.ScreenPoint(world.On(row.from)->transform().position());
            const engine::Vector2 end = world.ScreenPoint(world.On(row.to)->transform().position());
            // Over a loop and a bit the hand passes close by both ends.
            float nearStart = 1e9f;
            float nearEnd = 1e9f;
            for (int frame = 0; frame < 60; ++frame) {
                const engine::Vector3 hand = world.HandAt();
                nearStart = std::min(
                    nearStart,
                    glm::length(engine::Vector2{hand.x - start.x, hand.y - (start.y - 100.0f)}));
                nearEnd = std::min(nearEnd, glm::length(engine::Vector2{
                                                hand.x - end.x, hand.y - (end.y - 100.0f)}));
                world.Step();
            }
            EXPECT_LT(nearStart, 20.0f);
            EXPECT_LT(nearEnd, 5.0f);
        }
    }
}

TEST(MergeTutorial, AFirstLevelGivesExactlyTheMoneyForOneStickman) {
    TutorialWorld world({.cells = 6, .selector = true, .tutorial = true});
    EXPECT_FLOAT_EQ(world.db().Money.Value(), 100.0f);
    world.Arrive({1, 2, 3});
    world.StepSeconds(2.3f);
    world.grid().SpawnNewStickmanToGrid();
    world.grid().SpawnNewStickmanToGrid();
    EXPECT_EQ(world.StickmenInScene(), 4) << "one purchase only";
}

// After the buy hint, pressing the buy button reveals the dig button and the next hint follows:
// the sweep while a pair stands on the grid, the dig pulse once none does.
TEST(MergeTutorial, TheBuyButtonRevealsTheDigButtonOnceAndTheHintsMoveOn) {
    TutorialWorld world;
    world.Arrive({2, 3});
    world.StepSeconds(2.3f);
    ASSERT_EQ(world.Shown(), Hint::Buy);
    EXPECT_EQ(world.Object("Dig Button").transform().localScale().x, 0.0f);
    auto& buy = *world.Object("Buy Button").GetComponent<UI::VelkButton>();
    const auto frame = world.engine().time().frameCount();
    const engine::Vector2 button = world.UiCentre("Buy Button");
    world.Script(engine::InputScript().Tap(frame + 1, button).Tap(frame + 4, button));
    world.Step(2);
    EXPECT_FALSE(world.hand().gameObject().activeSelf());
    EXPECT_EQ(buy.Clicked().SubscriberCount(), 0u) << "the tutorial listens once";
    world.StepSeconds(0.8f);
    EXPECT_FLOAT_EQ(world.Object("Dig Button").transform().localScale().x, 1.0f);
    world.StepSeconds(0.3f);
    ASSERT_TRUE(world.hand().gameObject().activeSelf());
    EXPECT_EQ(world.Shown(), Hint::Dig) << "a 2, a 3 and the bought 1 make no pair";
    EXPECT_EQ(world.StickmenInScene(), 3) << "the second press had no money";
}

// A purchase made before the first hint spends the tutorial's money all the same: it reveals the
// dig button, and with no pair on the grid the hint points at digging, not at a purchase the
// player can no longer afford.
TEST(MergeTutorial, BuyingBeforeTheBuyHintStillRevealsTheDigButton) {
    TutorialWorld world;
    world.Arrive({2, 3});
    world.StepSeconds(1.5f);
    ASSERT_FALSE(world.hand().gameObject().activeSelf()) << "no hint yet";
    const auto frame = world.engine().time().frameCount();
    world.Script(engine::InputScript().Tap(frame + 1, world.UiCentre("Buy Button")));
    world.StepSeconds(1.0f);
    EXPECT_EQ(world.StickmenInScene(), 3);
    EXPECT_FLOAT_EQ(world.Object("Dig Button").transform().localScale().x, 1.0f);
    world.StepSeconds(0.5f);
    ASSERT_TRUE(world.hand().gameObject().activeSelf());
    EXPECT_EQ(world.Shown(), Hint::Dig);
}

// The buy hint has been given; stickmen arriving late are merged before anything is bought. With
// no pair left the next hint is the dig pulse, although nothing was bought.
TEST(MergeTutorial, AMergeAfterTheBuyHintLeadsToTheDigButtonEvenWithoutBuying) {
    TutorialWorld world({.cells = 6, .selector = true, .tutorial = true});
    world.Arrive({3, 4});
    world.StepSeconds(2.3f);
    ASSERT_EQ(world.Shown(), Hint::Buy);
    world.grid().AddToGrid(world.Spawn(1, {0, 0, -8}));
    world.grid().AddToGrid(world.Spawn(1, {2, 0, -8}));
    world.StepSeconds(world.grid()._jumpDuration + 0.1f);
    const auto frame = world.engine().time().frameCount();
    world.Script(
        engine::InputScript().Drag(frame + 1, world.CellOnScreen(2), world.CellOnScreen(3), 6));
    world.StepSeconds(0.5f);
    ASSERT_NE(world.On(3), nullptr);
    ASSERT_EQ(world.LevelOf(*world.On(3)), 2) << "the two late ones merged";
    EXPECT_EQ(world.Shown(), Hint::Dig);
    world.StepSeconds(0.5f);
    EXPECT_LT(world.hand().transform().localScale().x, 1.0f) << "it pulses";
    world.phases().OnPressStartMining();
    EXPECT_FALSE(world.hand().gameObject().activeSelf()) << "mining hides it";
}

TEST(MergeTutorial, ACompletedTutorialShowsNoHandAndLeavesTheMoneyAlone) {
    MergeWorld first(kNoScene);
    first.stores().preferences().SetInt(LevelSelector::kTutorialCompletedKey, 1);
    first.stores().preferences().SetInt("Money", 7);
    first.Reload({.selector = true, .tutorial = true});
    EXPECT_FLOAT_EQ(first.db().Money.Value(), 7.0f);
    first.grid().AddToGrid(first.Spawn(1, {0, 0, -8}));
    first.grid().AddToGrid(first.Spawn(1, {2, 0, -8}));
    first.phases().ChangeGameState(Phase::Merge);
    first.StepSeconds(3.0f);
    EXPECT_FALSE(first.tutorial()._handImage->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(first.Object("Dig Button").transform().localScale().x, 1.0f);
}

}  // namespace
}  // namespace Velk::Testing
