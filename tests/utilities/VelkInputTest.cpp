/*
 * Checks the swipe and input helpers of VelkInput. The swipe helpers get everything through their
 * arguments, so their tables pass a vector and compare the angle or direction that comes back. The
 * key, pointer and UI queries take no world argument: those tests build an InputWorld, script
 * input for numbered frames, step to a frame and then ask VelkInput what it sees. The first step
 * runs frame 1, so a script must be in place before the step that reaches its frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "utilities/InputWorld.h"
#include "utilities/VelkInput.h"

namespace Velk::Utilities {
namespace {

using engine::InputScript;
using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;
using Testing::InputWorld;

// The swipe that points `degrees` clockwise from straight up.
Vector2 Clockwise(float degrees) {
    const float radians = degrees * 3.14159265f / 180.0f;
    // Sine goes to x and cosine to y because the angle starts at up and grows clockwise: 0 gives
    // (0, 1) and 90 gives about (1, 0).
    return {std::sin(radians), std::cos(radians)};
}

struct AngleCase {
    Vector2 swipe;
    float angle;
};

class SwipeAngles : public ::testing::TestWithParam<AngleCase> {};

// Straight up has to come back as 360, not 0, and the length of the swipe must not matter: (0,
// 0.01) gives the same angle as (0, 1).
TEST_P(SwipeAngles, CountClockwiseFromStraightUp) {
    EXPECT_NEAR(VelkInput::GetAngleFromSwipe(GetParam().swipe), GetParam().angle, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(VelkInput, SwipeAngles,
                         ::testing::Values(AngleCase{{0, 1}, 360}, AngleCase{{1, 0}, 90},
                                           AngleCase{{0, -1}, 180}, AngleCase{{-1, 0}, 270},
                                           AngleCase{{3, 3}, 45}, AngleCase{{0, 0.01f}, 360}));

struct DirectionCase {
    // Becomes the end of the test's name through the lambda in the instantiation, so it must be
    // unique in the table and hold just letters, digits or underscores.
    const char* name;
    Vector2 swipe;
    float offset;
    Vector2 direction;
};

class SwipeDirections : public ::testing::TestWithParam<DirectionCase> {};

// A swipe at exactly 45 degrees still counts as up, and one at 314.5 still counts as left. The
// offset is taken off the angle first: 30 with offset 90 wraps from -60 to 300, the left quarter,
// and gives (1, 0). A zero swipe gives (0, 0).
TEST_P(SwipeDirections, PointAgainstTheSwipesQuarter) {
    const DirectionCase& c = GetParam();
    EXPECT_EQ(VelkInput::GetDirectionVectorFromSwipe(c.swipe, c.offset), c.direction);
}

INSTANTIATE_TEST_SUITE_P(
    VelkInput, SwipeDirections,
    ::testing::Values(DirectionCase{"Up", {0, 1}, 0, {0, -1}},
                      DirectionCase{"Right", {1, 0}, 0, {-1, 0}},
                      DirectionCase{"Down", {0, -1}, 0, {0, 1}},
                      DirectionCase{"Left", {-1, 0}, 0, {1, 0}},
                      DirectionCase{"BoundaryGoesToTheEarlierQuarter", {1, 1}, 0, {0, -1}},
                      DirectionCase{"JustBeforeUp", Clockwise(314.5f), 0, {1, 0}},
                      DirectionCase{"LeftOfUp", Clockwise(340), 0, {0, -1}},
                      DirectionCase{"TurnedRightIsTheFirstQuarter", {1, 0}, 90, {0, -1}},
                      DirectionCase{"TurnedUp", {0, 1}, 90, {1, 0}},
                      DirectionCase{"TurnedBackwards", {0, -1}, -90, {1, 0}},
                      DirectionCase{"TurnedWrapsAround", Clockwise(30), 90, {1, 0}},
                      DirectionCase{"NoSwipe", {0, 0}, 0, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ArrowCase {
    const char* name;
    std::vector<KeyCode> held;
    bool is3d;
    Vector3 direction;
    const char* callbacks;  // the held directions' callbacks, in the order called
};

class ArrowDirections : public ::testing::TestWithParam<ArrowCase> {};

// Callbacks run left, right, up, down whatever the order of the keys in held, so W then A gives
// "LU". When opposite keys are held both callbacks run, but the later one decides the axis. With
// is3d the vertical keys act on z instead of y.
TEST_P(ArrowDirections, FollowTheHeldKeys) {
    const ArrowCase& c = GetParam();
    InputWorld world;
    InputScript script;
    for (KeyCode key : c.held) {
        script.PressKey(1, key);
    }
    world.Script(script);
    world.Step();
    std::string called;
    const Vector3 direction = VelkInput::GetDirectionVectorFromArrowKeys(
        {5, 5}, [&] { called += 'L'; }, [&] { called += 'R'; }, [&] { called += 'U'; },
        [&] { called += 'D'; }, c.is3d);
    EXPECT_EQ(direction, c.direction);
    EXPECT_EQ(called, c.callbacks);
    // Asked again in the same frame, with the keys still held, the overload without callbacks must
    // agree.
    EXPECT_EQ(VelkInput::GetDirectionVectorFromArrowKeys({5, 5}, c.is3d), c.direction);
}

INSTANTIATE_TEST_SUITE_P(
    VelkInput, ArrowDirections,
    ::testing::Values(
        ArrowCase{"Nothing", {}, false, {0, 0, 0}, ""},
        ArrowCase{"Left", {KeyCode::LeftArrow}, false, {-1, 0, 0}, "L"},
        ArrowCase{
            "RightWinsOverLeft", {KeyCode::LeftArrow, KeyCode::RightArrow}, false, {1, 0, 0}, "LR"},
        ArrowCase{
            "DownWinsOverUp", {KeyCode::UpArrow, KeyCode::DownArrow}, false, {0, -1, 0}, "UD"},
        ArrowCase{"UpIn3dIsForward", {KeyCode::UpArrow}, true, {0, 0, 1}, "U"},
        ArrowCase{"Letters", {KeyCode::W, KeyCode::A}, false, {-1, 1, 0}, "LU"},
        ArrowCase{"AllInTheirOrder",
                  {KeyCode::S, KeyCode::D, KeyCode::UpArrow, KeyCode::LeftArrow},
                  true,
                  {1, 0, -1},
                  "LRUD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VelkInput, ThePrimaryPointerGoesDownIsHeldAndGoesUp) {
    InputWorld world;
    world.Script(InputScript().PressMouse(2, {40, 60}).ReleaseMouse(4, {50, 70}));
    world.Step();
    EXPECT_FALSE(VelkInput::IsMousePressing());

    std::string seen;
    for (int frame = 2; frame <= 5; ++frame) {
        world.Step();
        seen += VelkInput::IsMousePressed() ? 'P' : '-';
        seen += VelkInput::IsMousePressing() ? 'H' : '-';
        seen += VelkInput::IsMouseReleased() ? 'R' : '-';
        seen += ' ';
    }
    // The press frame counts as held too, while the release frame no longer does. The position
    // stays where the button was released.
    EXPECT_EQ(seen, "PH- -H- --R --- ");
    EXPECT_EQ(VelkInput::MousePosition(), Vector3(50, 70, 0));
}

TEST(VelkInput, ADirectionKeyGoesDownIsHeldAndGoesUp) {
    InputWorld world;
    world.Script(InputScript().PressKey(1, KeyCode::D).ReleaseKey(3, KeyCode::D));
    std::string seen;
    for (int frame = 1; frame <= 3; ++frame) {
        world.Step();
        seen += VelkInput::IsRightPressed() ? 'P' : '-';
        seen += VelkInput::IsRightPressing() ? 'H' : '-';
        seen += VelkInput::IsRightReleased() ? 'R' : '-';
        // The fourth character doubles as the separator: it turns to '!' if D also counts as one
        // of the other three directions.
        seen +=
            VelkInput::IsLeftPressing() || VelkInput::IsUpPressing() || VelkInput::IsDownPressing()
                ? '!'
                : ' ';
    }
    EXPECT_EQ(seen, "PH- -H- --R ");
}

TEST(VelkInput, ThePointerIsOverTheUiOnlyAboveAnElement) {
    InputWorld world(true);
    engine::GameObject& canvas = world.scene().CreateGameObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& panel = world.scene().CreateGameObject("Panel", &canvas.transform());
    panel.AddComponent<engine::RectTransform>().sizeDelta = {400, 200};
    panel.AddComponent<engine::Image>();
    world.Script(InputScript().MoveMouse(1, {270, 480}).MoveMouse(3, {20, 20}));
    // Each move gets one more frame after its own before the answer is checked: frames 1 and 2
    // over the panel, then 3 and 4 away from it.
    world.Step(2);
    EXPECT_TRUE(VelkInput::IsPointerOverUIElement());
    world.Step(2);
    EXPECT_FALSE(VelkInput::IsPointerOverUIElement());
}

TEST(VelkInput, WithoutAUiThePointerIsNeverOverIt) {
    InputWorld world;
    world.Script(InputScript().MoveMouse(1, {270, 480}));
    world.Step(2);
    EXPECT_FALSE(VelkInput::IsPointerOverUIElement());
}

}  // namespace
}  // namespace Velk::Utilities
