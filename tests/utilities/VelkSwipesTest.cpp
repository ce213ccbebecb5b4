/*
 * Plays scripted touches to a VelkSwipes component and checks which swipes it raises. The fixture
 * creates the component in an InputWorld and listens to SwipeHappened, adding a letter and the
 * full data of each swipe to its records. Touch scripts a whole stroke and steps the world past
 * its end, so a test can compare the records as soon as it returns. A derived fixture runs the
 * same strokes with detection held back until the finger lifts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LazySugar.h"
#include "utilities/InputWorld.h"
#include "utilities/VelkSwipes.h"

namespace Velk::Utilities {
namespace {

using engine::InputScript;
using engine::Vector2;
using Testing::InputWorld;

constexpr Vector2 kStart{100.0f, 100.0f};

char Letter(SwipeDirection direction) {
    switch (direction) {
        case SwipeDirection::Up:
            return 'U';
        case SwipeDirection::Down:
            return 'D';
        case SwipeDirection::Left:
            return 'L';
        case SwipeDirection::Right:
            return 'R';
    }
    // Reached by a value outside the four directions; no expected string holds '?', so the
    // comparison would fail.
    return '?';
}

class VelkSwipesTest : public ::testing::Test {
protected:
    // The default argument lets GoogleTest construct the fixture without arguments, and the
    // derived fixture passes true.
    explicit VelkSwipesTest(bool onlyAfterRelease = false) {
        swipes_ = &world_.scene().CreateGameObject("Swipes").AddComponent<VelkSwipes>();
        swipes_->detectSwipeOnlyAfterRelease = onlyAfterRelease;
        heard_ = VelkSwipes::SwipeHappened().Subscribe([this](const SwipeData& swipe) {
            seen_ += Letter(swipe.direction);
            swipesSeen_.push_back(swipe);
        });
    }

    // A finger down at kStart, moving through `path` one point a frame, lifted at its end.
    void Touch(const std::vector<Vector2>& path) {
        // Frames count from the next one, so a stroke can follow earlier steps. The path must not
        // be empty, because the finger lifts at its last point.
        const std::int64_t f = world_.NextFrame();
        InputScript script;
        script.TouchDown(f, 0, kStart);
        for (std::size_t i = 0; i < path.size(); ++i) {
            script.TouchMove(f + 1 + static_cast<std::int64_t>(i), 0, path[i]);
        }
        script.TouchUp(f + 1 + static_cast<std::int64_t>(path.size()), 0, path.back());
        world_.Script(script);
        // Down, the moves and up take path.size() + 2 frames; one more runs after the lift.
        world_.Step(static_cast<int>(path.size()) + 3);
    }

    InputWorld world_;
    VelkSwipes* swipes_ = nullptr;
    engine::Subscription heard_;
    std::string seen_;
    std::vector<SwipeData> swipesSeen_;
};

struct SwipeCase {
    const char* name;
    Vector2 to;
    const char* seen;
};

// WithParamInterface adds just the parameter, since VelkSwipesTest already brings the Test base
// that TestWithParam would add again.
class VelkSwipesStrokes : public VelkSwipesTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(VelkSwipesStrokes, RaiseTheirDirectionOncePastTheThreshold) {
    Touch({GetParam().to});
    EXPECT_EQ(seen_, GetParam().seen);
}

// A stroke must go more than 10 units: 11 counts, 10 does not. The longer axis decides the
// direction, and equal lengths such as (15, 15) count as horizontal.
INSTANTIATE_TEST_SUITE_P(VelkSwipes, VelkSwipesStrokes,
                         ::testing::Values(SwipeCase{"ElevenUp", {100, 111}, "U"},
                                           SwipeCase{"TenUpIsNotASwipe", {100, 110}, ""},
                                           SwipeCase{"Down", {98, 60}, "D"},
                                           SwipeCase{"Left", {70, 95}, "L"},
                                           SwipeCase{"Right", {130, 104}, "R"},
                                           SwipeCase{"DiagonalIsHorizontal", {115, 115}, "R"},
                                           SwipeCase{"DiagonalLeftDown", {85, 85}, "L"}),
                         [](const auto& info) { return std::string(info.param.name); });

const std::vector<Vector2> kRightInFiveSteps{{105, 100}, {110, 100}, {115, 100}, {120, 100},
                                             {125, 100}, {130, 100}, {135, 100}};

// Each swipe restarts the measurement at its end: 115 is 15 from 100, 130 is 15 from 115, and the
// last 5 units to 135 raise nothing when the finger lifts.
TEST_F(VelkSwipesTest, ALongMoveRaisesASwipeEachTimeItPassesTheThresholdAgain) {
    Touch(kRightInFiveSteps);
    EXPECT_EQ(seen_, "RR");
    ASSERT_EQ(swipesSeen_.size(), 2u);
    EXPECT_EQ(swipesSeen_[0].startPosition, kStart);
    EXPECT_EQ(swipesSeen_[0].endPosition, Vector2(115, 100));
    EXPECT_EQ(swipesSeen_[1].startPosition, Vector2(115, 100));
    EXPECT_EQ(swipesSeen_[1].endPosition, Vector2(130, 100));
}

TEST_F(VelkSwipesTest, ACancelledTouchRaisesNothing) {
    const std::int64_t f = world_.NextFrame();
    // The cancel comes 60 units from the start, far enough for a swipe had the finger moved there.
    world_.Script(InputScript().TouchDown(f, 0, kStart).TouchCancel(f + 1, 0, {160, 100}));
    world_.Step(3);
    EXPECT_EQ(seen_, "");
}

TEST_F(VelkSwipesTest, IsFoundOrCreatedByTheLazyLookup) {
    // The lookup must return the fixture's component itself, not a second one.
    EXPECT_EQ(Core::LazySugar::FindLazy<VelkSwipes>(), swipes_);
}

class VelkSwipesOnRelease : public VelkSwipesTest {
protected:
    VelkSwipesOnRelease() : VelkSwipesTest(true) {}
};

// The same path that raised two swipes above raises one here, ending where the finger lifted.
TEST_F(VelkSwipesOnRelease, RaiseOneSwipeWhenTheFingerLifts) {
    Touch(kRightInFiveSteps);
    EXPECT_EQ(seen_, "R");
    ASSERT_EQ(swipesSeen_.size(), 1u);
    EXPECT_EQ(swipesSeen_[0].endPosition, Vector2(135, 100));
}

}  // namespace
}  // namespace Velk::Utilities
