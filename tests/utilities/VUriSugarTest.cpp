// Index bounds of collections and checks against the game clock.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/TestEngine.h"
#include "utilities/VUriSugar.h"

namespace Velk::Testing {
namespace {

TEST(VUriSugarTest, IndexIsOutAtOrPastTheCountAndBelowZero) {
    const std::vector<int> three{1, 2, 3};
    EXPECT_FALSE(VUriSugar::IsIndexOut(0, three));
    EXPECT_FALSE(VUriSugar::IsIndexOut(2, three));
    EXPECT_TRUE(VUriSugar::IsIndexOut(3, three));
    EXPECT_TRUE(VUriSugar::IsIndexOut(4, three));
    EXPECT_TRUE(VUriSugar::IsIndexOut(-1, three));
    EXPECT_TRUE(VUriSugar::IsIndexOut(0, std::vector<std::string>{}));
    EXPECT_FALSE(VUriSugar::IsIndexOut(1, std::array<float, 2>{}));
}

TEST(VUriSugarTest, TimeHasPassedOnceTheGameClockReachesIt) {
    engine::testing::TestEngine engine;
    engine.LoadText(R"({"objects": []})");
    EXPECT_TRUE(VUriSugar::IsTimePassed(0.0f));
    EXPECT_FALSE(VUriSugar::IsTimePassed(0.1f));
    engine.Step(4);  // 0.08 s
    EXPECT_FALSE(VUriSugar::IsTimePassed(0.1f));
    engine.Step(1);  // five 0.02 s frames add up a hair short of 0.1 in floats
    EXPECT_TRUE(VUriSugar::IsTimePassed(0.1f));
    EXPECT_FALSE(VUriSugar::IsTimePassed(0.12f));
}

TEST(VUriSugarTest, SlowMotionSlowsTheClockItReads) {
    engine::testing::TestEngine engine;
    engine.LoadText(R"({"objects": []})");
    engine.time().SetTimeScale(0.5f);
    engine.Step(5);  // 0.1 s of real time, 0.05 s of game time
    EXPECT_TRUE(VUriSugar::IsTimePassed(0.05f));
    EXPECT_FALSE(VUriSugar::IsTimePassed(0.1f));
}

}  // namespace
}  // namespace Velk::Testing
