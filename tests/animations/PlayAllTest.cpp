// GameplaySugar::PlayAll over designer lists of animations.
#include <gtest/gtest.h>

#include <algorithm>

#include "AnimationScene.h"
#include "utilities/GameplaySugar.h"

namespace Velk::Animations::testing {
namespace {

// Plays a list that holds a live animation, a null, a destroyed one and another live one, and
// checks that the two live ones run in list order. The order is taken from each animation's first
// Tick, and the end positions show that both finished.
TEST(PlayAllTest, PlaysEveryAnimationInOrderAndSkipsTheMissingOnes) {
    AnimationScene scene(R"({"objects": [
        {"name": "A", "components": [{"type": "NudgeAnimation", "fields": {"_playMode": 1}}]},
        {"name": "B", "components": [{"type": "NudgeAnimation", "fields": {"_playMode": 1}}]},
        {"name": "Gone", "components": [{"type": "NudgeAnimation", "fields": {"_playMode": 1}}]}]})");
    std::vector<engine::Ref<VelkAnimation>> animations{&scene.Nudge("B"), nullptr,
                                                       &scene.Nudge("Gone"), &scene.Nudge("A")};
    std::vector<std::string> order;
    for (const char* name : {"A", "B"}) {
        // Subscribed as A then B, the reverse of the list, so the expected B, A can only come from
        // the play order. Later ticks find the name already recorded.
        scene.Nudge(name).Tick().Subscribe(&order, [&order, name] {
            if (std::find(order.begin(), order.end(), name) == order.end()) {
                order.push_back(name);
            }
        });
    }
    // The list keeps its reference to Gone while the step lets the destruction take effect.
    engine::Destroy(scene.Object("Gone"));
    scene.engine().Step();

    Utilities::GameplaySugar::PlayAll(animations);
    scene.engine().Step();
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A"}));
    scene.Seconds(0.5f);
    EXPECT_FLOAT_EQ(scene.X("A"), 1.0f);
    EXPECT_FLOAT_EQ(scene.X("B"), 1.0f);
}

}  // namespace
}  // namespace Velk::Animations::testing
