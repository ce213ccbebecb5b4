/*
 * Checks the screen's size, density and safe area, and how each setter treats unusable values: bad
 * sizes and densities leave the last good value, while bad insets count as 0. The safe area is
 * derived from the size and insets, with y measured upwards from the bottom edge.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/Screen.h"

namespace engine {

// Kept outside the unnamed namespace, because argument-dependent lookup searches engine itself and
// would not find it in there.
void PrintTo(const ScreenRect& rect, std::ostream* out) {
    *out << "{x " << rect.x << ", y " << rect.y << ", width " << rect.width << ", height "
         << rect.height << "}";
}

namespace {

TEST(Screen, StartsAsAPortraitPhoneWithTheWholeScreenSafe) {
    const Screen screen;
    EXPECT_EQ(screen.width(), 540);
    EXPECT_EQ(screen.height(), 960);
    EXPECT_EQ(screen.dpi(), Screen::kDefaultDpi);
    EXPECT_EQ(screen.safeArea(), (ScreenRect{0, 0, 540, 960}));
    // Constructing a Screen is enough to make it the one Instance returns.
    EXPECT_EQ(&Screen::Instance(), &screen);
}

struct SizeCase {
    int width;
    int height;
    int expectedWidth;
    int expectedHeight;
};

TEST(Screen, SetSizeKeepsTheLastSizeForEmptyWindows) {
    // A size is taken or refused as a whole: 800x0 keeps both default values, not a width of 800.
    const std::vector<SizeCase> cases = {
        {1280, 720, 1280, 720}, {0, 0, 540, 960}, {800, 0, 540, 960},
        {-5, 300, 540, 960},    {1, 1, 1, 1},
    };
    for (const SizeCase& test : cases) {
        SCOPED_TRACE(std::to_string(test.width) + "x" + std::to_string(test.height));
        Screen screen;
        screen.SetSize(test.width, test.height);
        EXPECT_EQ(screen.width(), test.expectedWidth);
        EXPECT_EQ(screen.height(), test.expectedHeight);
    }
}

TEST(Screen, SetDpiIgnoresValuesThatAreNotPositive) {
    Screen screen;
    // A value other than the default is set first, so a setter that fell back to the default would
    // be noticed.
    screen.SetDpi(326.0f);
    EXPECT_EQ(screen.dpi(), 326.0f);
    // NaN makes every ordered comparison false, so a plain test for dpi <= 0 would let it through.
    for (const float dpi : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        screen.SetDpi(dpi);
        EXPECT_EQ(screen.dpi(), 326.0f);
    }
}

struct SafeAreaCase {
    std::string name;
    int width;
    int height;
    ScreenInsets insets;
    ScreenRect expected;
};

TEST(Screen, SafeAreaIsTheScreenLessItsInsets) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Unnamed insets read top, bottom, left, right. For "every edge" on 100x200, {10, 20, 30, 40}
    // gives x 30, y 20, width 100 - 30 - 40 = 30 and height 200 - 10 - 20 = 170. Width and height
    // stop at 0, and the origin stays on the screen: a bottom inset of 500 on height 50 gives y
    // 50.
    const std::vector<SafeAreaCase> cases = {
        {"notch and home bar", 540, 960, {.top = 60, .bottom = 30}, {0, 30, 540, 870}},
        {"landscape sides", 960, 540, {.left = 44, .right = 20}, {44, 0, 896, 540}},
        {"every edge", 100, 200, {10, 20, 30, 40}, {30, 20, 30, 170}},
        {"negative and NaN insets count as 0", 100, 100, {-10, nan, -1, 5}, {0, 0, 95, 100}},
        {"insets wider than the screen", 100, 50, {.left = 80, .right = 80}, {80, 0, 0, 50}},
        {"insets taller than the screen", 100, 50, {.top = 70, .bottom = 10}, {0, 10, 100, 0}},
        {"one inset beyond the screen", 100, 50, {.bottom = 500}, {0, 50, 100, 0}},
    };
    for (const SafeAreaCase& test : cases) {
        SCOPED_TRACE(test.name);
        Screen screen;
        screen.SetSize(test.width, test.height);
        screen.SetSafeAreaInsets(test.insets.top, test.insets.bottom, test.insets.left,
                                 test.insets.right);
        EXPECT_EQ(screen.safeArea(), test.expected);
    }
}

TEST(Screen, InsetsStayAcrossResizes) {
    Screen screen;
    screen.SetSafeAreaInsets(60, 30, 0, 0);
    // Insets are kept apart from the rectangle, so the new size gives 1920 - 60 - 30 = 1830.
    screen.SetSize(1080, 1920);
    EXPECT_EQ(screen.safeArea(), (ScreenRect{0, 30, 1080, 1830}));
    EXPECT_EQ(screen.safeAreaInsets(), (ScreenInsets{60, 30, 0, 0}));
}

TEST(ScreenRect, EdgesAndContainment) {
    const ScreenRect rect{10, 20, 100, 50};
    EXPECT_EQ(rect.xMax(), 110);
    EXPECT_EQ(rect.yMax(), 70);
    EXPECT_EQ(rect.center(), Vector2(60, 45));
    EXPECT_TRUE(rect.Contains({10, 20}));
    // The far corner counts as inside, since both maximum edges are inclusive.
    EXPECT_TRUE(rect.Contains({110, 70}));
    EXPECT_FALSE(rect.Contains({9.9f, 30}));
    EXPECT_FALSE(rect.Contains({50, 70.1f}));
}

}  // namespace
}  // namespace engine
