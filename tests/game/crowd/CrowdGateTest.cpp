// A gate across the track: the crowd running into it applies the gate's wired arithmetic once,
// however many members pass through; free stickmen standing in it do not open it.
#include <gtest/gtest.h>

#include "RunScene.h"
#include "game/crowd/CrowdGate.h"

namespace Velk::Testing {
namespace {

using nlohmann::json;

// Builds a box centred at the given z and adds a CrowdGate whose onCrowdEnter holds one wired
// call: AddStickmen on the CrowdGenerator of the crowd parent, with the number as its int. The
// gate itself knows no arithmetic.
json AddingGate(std::string name, float z, int stickmen) {
    json gate = Box(std::move(name), "Default", {0.0f, 1.0f, z}, {14.0f, 3.0f, 1.0f}, true);
    gate["components"].push_back({{"type", "CrowdGate"},
                                  {"fields",
                                   {{"onCrowdEnter",
                                     {{{"target", kCrowdParentId},
                                       {"component", "CrowdGenerator"},
                                       {"operation", "AddStickmen"},
                                       {"int", stickmen}}}}}}});
    return gate;
}

TEST(CrowdGateTriggerTest, TheCrowdRunningThroughAddsOnceWhileFreeStickmenInItDoNot) {
    // The pool of 20 is exactly enough for 5 + 10 + 5. The free stickman at x = 6 is inside the
    // far gate, which reaches 7 to either side.
    RunWorld world(RunSceneDesc::Crowd(5, 20)
                       .With(AddingGate("Near Gate", 10.0f, 10))
                       .With(AddingGate("Far Gate", 40.0f, 5))
                       .With(FreeStickman("Waiting In The Gate", {6.0f, 0.0f, 40.0f})));
    world.StartRun(2);
    // At about 8 units a second the crowd is near z = 6 here, short of the gate at 10. The next
    // 2.5 seconds bring it to about 26, between the gates, and the last 3 seconds past 40.
    world.StepSeconds(0.8f);
    EXPECT_EQ(world.generator().GetStickmanAmount(), 5) << "nobody has reached a gate yet";
    EXPECT_FALSE(world.Object("Far Gate").GetComponent<CrowdGate>()->passed())
        << "a free stickman standing in a gate does not open it";

    world.StepSeconds(2.5f);
    EXPECT_EQ(world.generator().GetStickmanAmount(), 15) << "every member went through, once";
    EXPECT_TRUE(world.Object("Near Gate").GetComponent<CrowdGate>()->passed());

    world.StepSeconds(3.0f);
    EXPECT_EQ(world.generator().GetStickmanAmount(), 20);
}

}  // namespace
}  // namespace Velk::Testing
