// Game-time waits, frame gating, layer masks and layers of a hierarchy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <vector>

#include "ObjectScene.h"
#include "utilities/GameplaySugar.h"

namespace Velk::Testing {
namespace {

using engine::GameObject;
using engine::testing::TestEngine;
using ::testing::ElementsAreArray;
using Utilities::GameplaySugar;

// Checks helpers that depend on time and on layers. A Waiter routine sleeps on
// GameplaySugar::Seconds while the test steps the engine and counts frames until its flag turns
// true; a second test polls the same wait without a routine. The frame gate is driven by a bare
// engine::Time, with no scene. The rest maps layer masks to layer numbers and writes a layer
// through a small hierarchy.
class Waiter : public engine::Component {
    DELVE_TYPE(Waiter)
public:
    bool done = false;

    // The flag is set only after the co_await, so done turning true marks the frame on which the
    // routine resumed.
    engine::Routine WaitSeconds(float seconds) {
        co_await GameplaySugar::Seconds(seconds);
        done = true;
    }
};

struct WaitCase {
    const char* name;
    float seconds;
    float timeScale;
    int framesUntilDone;  // frames of TestEngine::kFrameSeconds; -1: never within 100 frames
};

void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << c.name;
}

class SecondsTest : public ::testing::TestWithParam<WaitCase> {
protected:
    // Frames stepped until the routine is done, or -1.
    int FramesUntilDone(Waiter& waiter) {
        // Steps first and looks afterwards, so a routine that resumes in the very first step gives
        // 1. The bound of 100 ends the loop for a wait that cannot finish.
        for (int frame = 1; frame <= 100; ++frame) {
            objects_.engine().Step();
            if (waiter.done) {
                return frame;
            }
        }
        return -1;
    }

    ObjectScene objects_;
};

TEST_P(SecondsTest, ARoutineResumesAfterThatMuchGameTime) {
    const WaitCase& c = GetParam();
    // Set before the routine starts, so the whole wait runs at this speed.
    objects_.engine().time().SetTimeScale(c.timeScale);
    Waiter& waiter = objects_.scene().CreateGameObject("Waiter").AddComponent<Waiter>();
    waiter.StartRoutine(waiter.WaitSeconds(c.seconds));
    // Holds for the row with zero seconds as well: a wait of no length still costs one frame.
    EXPECT_FALSE(waiter.done) << "a wait lasts at least until the next frame";
    EXPECT_EQ(FramesUntilDone(waiter), c.framesUntilDone);
}

// The counts fit a frame of about 0.02 s. 0.1 s then takes 5 frames, or 10 when each counts half.
// At double speed a frame is worth 0.04 s: two give 0.08, too little, and three give 0.12, hence
// 3.
INSTANTIATE_TEST_SUITE_P(Table, SecondsTest,
                         ::testing::Values(WaitCase{"a tenth of a second", 0.1f, 1.0f, 5},
                                           WaitCase{"at half speed", 0.1f, 0.5f, 10},
                                           WaitCase{"at double speed", 0.1f, 2.0f, 3},
                                           WaitCase{"with time stopped", 0.1f, 0.0f, -1},
                                           WaitCase{"no time at all", 0.0f, 1.0f, 1}));

TEST(GameplaySugarSecondsTest, IsDoneOnceTheGameClockPassesItsEnd) {
    ObjectScene objects;
    const GameplaySugar::GameTimeWait wait = GameplaySugar::Seconds(0.05f);
    EXPECT_FALSE(wait.IsDone());
    // With frames of about 0.02 s, two steps reach 0.04 of the 0.05 s and the third reaches 0.06.
    objects.engine().Step(2);
    EXPECT_FALSE(wait.IsDone());
    objects.engine().Step();
    EXPECT_TRUE(wait.IsDone());
}

struct GateCase {
    const char* name;
    int frames;
    std::vector<std::int64_t> passing;  // frame counts 1..12 on which the gate is open
};

void PrintTo(const GateCase& c, std::ostream* out) {
    *out << c.name;
}

class FrameGateTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(FrameGateTest, OpensOnMultiplesOfTheCount) {
    // The gate is passed only a count and no clock, so the test relies on this Time being the one
    // it reads.
    engine::Time time;
    std::vector<std::int64_t> passing;
    for (int frame = 1; frame <= 12; ++frame) {
        time.BeginFrame(TestEngine::kFrameSeconds);
        // The expected lists hold frame numbers, so the test stops at once if the first frame is
        // not 1 or a number is skipped.
        ASSERT_EQ(time.frameCount(), frame);
        if (GameplaySugar::IsTimeCountAppropriate(GetParam().frames)) {
            passing.push_back(time.frameCount());
        }
    }
    EXPECT_THAT(passing, ElementsAreArray(GetParam().passing));
}

// Zero cannot go through the multiples rule, since a remainder by zero is undefined in C++; its
// row expects all twelve frames to pass. For -4 the open frames are those of 4.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameGateTest,
    ::testing::Values(GateCase{"every frame", 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                      GateCase{"every third frame", 3, {3, 6, 9, 12}},
                      GateCase{"every fifth frame", 5, {5, 10}},
                      GateCase{"a count beyond the frames", 20, {}},
                      GateCase{"zero gates nothing", 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                      GateCase{"a negative count as its magnitude", -4, {4, 8, 12}}));

struct LayerMaskCase {
    int mask;
    int layer;
};

void PrintTo(const LayerMaskCase& c, std::ostream* out) {
    *out << "mask " << c.mask;
}

class ToLayerTest : public ::testing::TestWithParam<LayerMaskCase> {};

TEST_P(ToLayerTest, IsTheHighestSetBit) {
    EXPECT_EQ(GameplaySugar::ToLayer(GetParam().mask), GetParam().layer);
}

// (1 << 8) | (1 << 3) has bits 8 and 3 set and gives 8; INT_MAX has bits 0 to 30 and gives 30. An
// empty mask gives -1, and so do negative ones: bit 31 of INT_MIN is not reported as a layer.
INSTANTIATE_TEST_SUITE_P(Table, ToLayerTest,
                         ::testing::Values(LayerMaskCase{0, -1}, LayerMaskCase{1, 0},
                                           LayerMaskCase{1 << 8, 8},
                                           LayerMaskCase{(1 << 8) | (1 << 3), 8},
                                           LayerMaskCase{1 << 30, 30}, LayerMaskCase{INT_MAX, 30},
                                           LayerMaskCase{INT_MIN, -1}, LayerMaskCase{-1, -1}));

class SetLayerRecursivelyTest : public ::testing::Test {
protected:
    // The inactive child has a child of its own, so a walk that skipped inactive objects would
    // miss both. Layer 2 on the grandchild makes an untouched hierarchy read {0, 0, 0, 2, 0}.
    SetLayerRecursivelyTest() {
        inactiveChild_.SetActive(false);
        grandchild_.SetLayer(2);
    }

    std::vector<int> Layers() const {
        return {root_.layer(), child_.layer(), inactiveChild_.layer(), grandchild_.layer(),
                sibling_.layer()};
    }

    // Declaration order matters from here on: the scene comes before its objects, and each parent
    // before the children that take its transform.
    ObjectScene objects_;
    GameObject& root_ = objects_.scene().CreateGameObject("Root");
    GameObject& child_ = objects_.scene().CreateGameObject("Child", &root_.transform());
    GameObject& inactiveChild_ =
        objects_.scene().CreateGameObject("InactiveChild", &root_.transform());
    GameObject& grandchild_ =
        objects_.scene().CreateGameObject("Grandchild", &inactiveChild_.transform());
    GameObject& sibling_ = objects_.scene().CreateGameObject("Sibling");
};

TEST_F(SetLayerRecursivelyTest, SetsTheObjectAndEveryDescendant) {
    GameplaySugar::SetLayerRecursively(root_, 9);
    EXPECT_THAT(Layers(), ElementsAreArray({9, 9, 9, 9, 0}));
    // Starting lower down, through a Transform pointer, changes that branch only: root and child
    // keep 9. 31 is the highest layer accepted.
    GameplaySugar::SetLayerRecursively(&inactiveChild_.transform(), 31);
    EXPECT_THAT(Layers(), ElementsAreArray({9, 9, 31, 31, 0}));
}

TEST_F(SetLayerRecursivelyTest, ANullObjectIsIgnored) {
    engine::LogCapture log;
    GameplaySugar::SetLayerRecursively(nullptr, 9);
    GameplaySugar::SetLayerRecursively(engine::Ref<GameObject>(), 9);
    EXPECT_THAT(Layers(), ElementsAreArray({0, 0, 0, 2, 0}));
    EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(SetLayerRecursivelyTest, ALayerNoMaskCanHoldIsReportedAndChangesNothing) {
    // -1 and 32 lie just outside the range on either side. The capture is new for each value, so a
    // message from an earlier round cannot satisfy a later one.
    for (const int layer : {-1, 32, 40}) {
        engine::LogCapture log;
        GameplaySugar::SetLayerRecursively(root_, layer);
        EXPECT_THAT(Layers(), ElementsAreArray({0, 0, 0, 2, 0})) << "layer " << layer;
        EXPECT_TRUE(log.ContainsError("is outside 0..31; 'Root' keeps its layers")) << log.Joined();
    }
}

}  // namespace
}  // namespace Velk::Testing
