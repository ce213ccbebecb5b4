// The showcase scene with the game's own types and content: fifty stickmen in their level colours
// that keep changing between their four animations.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GameSetup.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "support/TestEngine.h"

namespace {

// Loads the Showcase scene afresh for each test and collects the Animator of each object that has
// one, which stands for one stickman. One test steps the engine and samples the state names to see
// the crowd move through its animations; the other steps nothing and reads the colours the body
// parts are drawn with. Both work on sets, so a set's size is the number of different states or
// colours.
class ShowcaseSceneTest : public ::testing::Test {
protected:
    ShowcaseSceneTest() {
        engine_.Load("Showcase");
        for (const auto& object : engine_.scene().allObjects()) {
            if (engine::Animator* animator = object->GetComponent<engine::Animator>()) {
                animators_.push_back(animator);
            }
        }
    }
    std::set<std::string> StatesNow() const {
        std::set<std::string> states;
        for (const engine::Animator* animator : animators_) {
            states.insert(animator->currentStateName());
        }
        return states;
    }

    engine::testing::TestEngine engine_{DELVE_CONTENT_DIR, RegisterGameTypes};
    // Borrowed from the scene that engine_ holds, and valid while it stays loaded. The order is
    // fixed after the constructor, so an index means the same figure throughout a test.
    std::vector<engine::Animator*> animators_;
};

TEST_F(ShowcaseSceneTest, FiftyStickmenCycleThroughTheirFourStates) {
    ASSERT_EQ(animators_.size(), 50u);
    std::set<std::string> seen;
    std::vector<std::string> first;
    for (const engine::Animator* animator : animators_) {
        first.push_back(animator->currentStateName());
    }
    for (int second = 0; second < 6; ++second) {
        // Fifty frames of 0.02 s are one second, so the states are sampled six times, a second
        // apart.
        engine_.Step(50);
        const std::set<std::string> now = StatesNow();
        seen.insert(now.begin(), now.end());
        EXPECT_GE(now.size(), 3u) << "the crowd is not in lockstep";
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Idle", "Jump", "Mine", "Run"}));
    int changed = 0;
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        // Compares each figure with its own first state. Some may be back in it by now, so the
        // test asks for more than half of the fifty, not for all.
        changed += animators_[i]->currentStateName() != first[i] ? 1 : 0;
    }
    EXPECT_GT(changed, 25);
}

TEST_F(ShowcaseSceneTest, EachStickmanWearsItsLevelColourOnEveryBodyPart) {
    std::set<std::string> colours;
    for (const engine::Animator* animator : animators_) {
        std::set<std::string> own;
        for (engine::MeshRenderer* part :
             animator->gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
            // The pickaxe is a child of the figure but not part of its body, so its colours are
            // left out.
            if (part->gameObject().name() == "PickaxeHandle" ||
                part->gameObject().name() == "PickaxeHead") {
                continue;
            }
            const engine::Color c = part->drawnMaterial().GetColor("_Color");
            // Two decimals keep tiny float differences from counting as another colour: 0.501 and
            // 0.504 both become 0.50.
            own.insert(fmt::format("{:.2f} {:.2f} {:.2f}", c.r, c.g, c.b));
        }
        // Must be an ASSERT: it ends the test when a figure has no body parts, before the next
        // line would dereference the begin of an empty set.
        ASSERT_EQ(own.size(), 1u) << animator->gameObject().name() << ": one colour per figure";
        colours.insert(*own.begin());
    }
    EXPECT_EQ(colours.size(), 5u) << "five level colours across the crowd";
}

}  // namespace
