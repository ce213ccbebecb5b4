// What tweens write: every value type, relative and From modes, blendable sums, rotations, and
// the transform shortcuts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "TweenTestEngine.h"
#include "engine/base/Log.h"

namespace engine::testing {
namespace {

// Checks which values tweens write, by running them to points on the way and to the end and
// comparing with numbers worked out by hand. One typed test runs the same linear tween over seven
// value types, taking start, middle and end from Endpoints and comparing the middle in packed
// form. The other tests work on a plain number or on transforms of spawned objects. Where a test
// needs an exact value on the way it sets the easing itself; with the default easing only the
// start, the end or a loose bound is checked.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// World yaw in degrees. Expectations use the range from 0 to 360, so a turn of -45 is expected as
// 315.
float Yaw(const Transform& transform) {
    return transform.eulerAngles().y;
}

// Start, end and the exact middle of a linear tween of each value type.
template <class T>
struct Endpoints;
// Crosses zero on the way: halfway between -2 and 6 is 2.
template <>
struct Endpoints<float> {
    static float Start() { return -2.0f; }
    static float End() { return 6.0f; }
    static float Middle() { return 2.0f; }
};
// The middle is a whole number on purpose, so rounding plays no part here; halves have a test of
// their own.
template <>
struct Endpoints<int> {
    static int Start() { return 0; }
    static int End() { return 10; }
    static int Middle() { return 5; }
};
template <>
struct Endpoints<Vector2> {
    static Vector2 Start() { return {0.0f, 4.0f}; }
    static Vector2 End() { return {2.0f, -4.0f}; }
    static Vector2 Middle() { return {1.0f, 0.0f}; }
};
// The y axis has the same start and end, so it must hold still while x rises and z falls through
// the middle.
template <>
struct Endpoints<Vector3> {
    static Vector3 Start() { return {1.0f, 2.0f, 3.0f}; }
    static Vector3 End() { return {3.0f, 2.0f, -1.0f}; }
    static Vector3 Middle() { return {2.0f, 2.0f, 1.0f}; }
};
template <>
struct Endpoints<Vector4> {
    static Vector4 Start() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static Vector4 End() { return {4.0f, 2.0f, -2.0f, 8.0f}; }
    static Vector4 Middle() { return {2.0f, 1.0f, -1.0f, 4.0f}; }
};
template <>
struct Endpoints<Color> {
    static Color Start() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static Color End() { return {1.0f, 0.5f, 0.0f, 1.0f}; }
    static Color Middle() { return {0.5f, 0.25f, 0.0f, 0.5f}; }
};
// Halfway through a quarter turn about the up axis is a turn of 45 degrees about that same axis.
template <>
struct Endpoints<Quaternion> {
    static Quaternion Start() { return kIdentityRotation; }
    static Quaternion End() { return AngleAxis(90.0f, kUp); }
    static Quaternion Middle() { return AngleAxis(45.0f, kUp); }
};

// Packing turns each type into an array of numbers, so one loop serves numbers, vectors, colours
// and rotations alike. The tolerance applies to each packed number on its own, not to a distance.
template <class T>
bool Near(const T& a, const T& b) {
    const TweenValue pa = TweenValueTraits<T>::Pack(a);
    const TweenValue pb = TweenValueTraits<T>::Pack(b);
    for (std::size_t i = 0; i < pa.size(); ++i) {
        if (std::abs(pa[i] - pb[i]) > 1e-4f) {
            return false;
        }
    }
    return true;
}

template <class T>
class TweenValueTypeTest : public TweenTestEngine {};

using ValueTypes = ::testing::Types<float, int, Vector2, Vector3, Vector4, Color, Quaternion>;
TYPED_TEST_SUITE(TweenValueTypeTest, ValueTypes);

TYPED_TEST(TweenValueTypeTest, PassesTheMiddleAndEndsExactlyAtTheEnd) {
    using E = Endpoints<TypeParam>;
    TypeParam value = E::Start();
    // Getter and setter work on the local variable by reference, so the tween reads its start from
    // it and writes back into it.
    std::function<TypeParam()> get = [&value] { return value; };
    std::function<void(TypeParam)> set = [&value](TypeParam v) { value = v; };
    // The fixture is a template here, so its members are only found through this, and the template
    // keyword is needed to call To with an explicit type.
    this->tweens_.template To<TypeParam>(get, set, E::End(), 1.0f).SetEase(Ease::Linear);
    this->Step(25);
    EXPECT_TRUE(Near(value, E::Middle()));
    this->Step(25);
    // Compared exactly, unlike the middle: the last step has to give the end value itself, not one
    // that rounding has left nearby.
    EXPECT_TRUE(value == E::End());
}

class TweenValueTest : public TweenTestEngine {};

TEST_F(TweenValueTest, WholeNumbersRoundHalvesToEven) {
    int value = 0;
    const Tween tween = tweens_.To<int>([&] { return value; }, [&](int v) { value = v; }, 10, 1.0f)
                            .SetEase(Ease::Linear);
    // Rounding halves up would give 3 here, and cutting off the fraction would give 7 for the 7.5
    // below. Only rounding to the even neighbour gives both 2 and 8.
    tween.Goto(0.25f);  // 2.5
    EXPECT_EQ(value, 2);
    tween.Goto(0.75f);  // 7.5
    EXPECT_EQ(value, 8);
    tween.Goto(0.8f);
    EXPECT_EQ(value, 8);
}

TEST_F(TweenValueTest, RelativeEndsAreTakenFromTheValueWhenTheDelayIsOver) {
    Transform& mover = Spawn("Mover", {1.0f, 2.0f, 3.0f}).transform();
    tweens_.Move(mover, {0.0f, 5.0f, 0.0f}, 0.5f).SetRelative().SetDelay(0.2f);
    Step(5);
    // Five frames into a delay of ten. The end is worked out only when the delay is over, as (10,
    // 0, 0) + (0, 5, 0); taken at creation it would have been (1, 7, 3).
    mover.SetPosition({10.0f, 0.0f, 0.0f});  // moved by someone else during the delay
    Step(40);
    ExpectNear(mover.position(), {10.0f, 5.0f, 0.0f});
}

TEST_F(TweenValueTest, FromAppliesTheGivenValueAtOnceAndPlaysBackToTheCurrentOne) {
    Transform& mover = Spawn("Mover", {1.0f, 0.0f, 0.0f}).transform();
    // From swaps the roles: the given 5 becomes the start and the current 1 the end. The start is
    // written at once, although the tween waits 50 frames before it moves.
    tweens_.Move(mover, {5.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f).From();
    ExpectNear(mover.position(), {5.0f, 0.0f, 0.0f});
    // 50 frames of delay and 25 of moving: halfway from 5 back to 1 is 3.
    Step(75);
    ExpectNear(mover.position(), {3.0f, 0.0f, 0.0f});
    Step(25);
    ExpectNear(mover.position(), {1.0f, 0.0f, 0.0f});
}

TEST_F(TweenValueTest, RelativeFromStartsAtTheCurrentValuePlusTheGivenOne) {
    Transform& mover = Spawn("Mover").transform();
    // The given 2 is added to the current scale of 1, so the tween starts at 3 and shrinks back to
    // 1.
    tweens_.Scale(mover, 2.0f, 1.0f).From(true);
    ExpectNear(mover.localScale(), Vector3(3.0f));
    Step(50);
    ExpectNear(mover.localScale(), Vector3(1.0f));
}

TEST_F(TweenValueTest, AStartValueReplacesTheValueFoundAtTheStart) {
    float value = 7.0f;
    Tween tween = FloatTween(value, 1.0f, 1.0f).SetStartValue(0.0f);
    // Halfway from the set start of 0 to 1. Starting from the 7 found in the variable would give 4
    // here.
    Step(25);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    LogCapture log;
    // A float tween cannot start from a vector. The mistake is reported as an error in the log, so
    // the capture has to exist before the call.
    tween.SetStartValue(Vector3(1.0f));
    EXPECT_TRUE(log.ContainsError("SetStartValue"));
}

TEST_F(TweenValueTest, BlendableMovesAddUpWithEachOtherAndWithOtherMovement) {
    Transform& mover = Spawn("Mover", {1.0f, 1.0f, 1.0f}).transform();
    tweens_.BlendableMoveBy(mover, {2.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    tweens_.BlendableMoveBy(mover, {0.0f, 4.0f, 0.0f}, 0.5f).SetEase(Ease::Linear);
    // After 0.5 s the first move has done half of its 2 and the second all of its 4: (1, 1, 1)
    // becomes (2, 5, 1).
    Step(25);
    ExpectNear(mover.position(), {2.0f, 5.0f, 1.0f});
    // Each blendable move adds only its own change to the current position, so this outside shift
    // of 3 along z survives the remaining frames. A tween writing absolute positions would undo
    // it.
    mover.SetPosition(mover.position() + Vector3(0.0f, 0.0f, 3.0f));
    Step(25);
    ExpectNear(mover.position(), {3.0f, 5.0f, 4.0f});
}

TEST_F(TweenValueTest, BlendableTurnsAddUpToTheirSum) {
    Transform& mover = Spawn("Mover").transform();
    mover.SetEulerAngles({0.0f, 90.0f, 0.0f});
    // 0.45 s is 22.5 frames, so this turn ends inside a frame, and the delay of the opposite turn
    // runs out inside one too. The part frames must still add up.
    tweens_.BlendableRotateBy(mover, {0.0f, 30.0f, 0.0f}, 0.45f);
    tweens_.BlendableRotateBy(mover, {0.0f, -30.0f, 0.0f}, 0.45f).SetDelay(0.45f);
    tweens_.BlendableRotateBy(mover, {0.0f, 10.0f, 0.0f}, 0.2f);
    // After 0.24 s the turn of 10 is finished and the turn of 30 is under way, so the yaw is past
    // 90 + 10 by a good part of the 30. The bound is loose because the easing is left at its
    // default.
    Step(12);
    EXPECT_GT(Yaw(mover), 105.0f);
    // Past the end of all three turns: 90 + 30 - 30 + 10 = 100.
    Step(50);
    EXPECT_NEAR(Yaw(mover), 100.0f, 1e-3f);
}

TEST_F(TweenValueTest, EulerRotationsTurnTheShortWayOrFullTurnsAsAsked) {
    Transform& shortWay = Spawn("Short").transform();
    Transform& longWay = Spawn("Long").transform();
    tweens_.Rotate(shortWay, {0.0f, 270.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    tweens_.Rotate(longWay, {0.0f, 270.0f, 0.0f}, 1.0f, RotateMode::FullTurns)
        .SetEase(Ease::Linear);
    // From 0 to 270 the short way is -90, so its middle is -45, read as 315. With FullTurns the
    // angle runs through all 270 degrees and is at 135.
    Step(25);
    EXPECT_NEAR(Yaw(shortWay), 315.0f, 1e-2f);
    EXPECT_NEAR(Yaw(longWay), 135.0f, 1e-2f);
    Step(25);
    EXPECT_NEAR(Yaw(shortWay), 270.0f, 1e-2f);
    EXPECT_NEAR(Yaw(longWay), 270.0f, 1e-2f);
}

TEST_F(TweenValueTest, ARelativeFullTurnSpinsOnceAndEndsWhereItBegan) {
    Transform& spinner = Spawn("Spinner").transform();
    spinner.SetLocalEulerAngles({0.0f, 0.0f, 20.0f});
    tweens_.LocalRotate(spinner, {0.0f, 0.0f, 360.0f}, 1.0f, RotateMode::FullTurns)
        .SetRelative()
        .SetEase(Ease::Linear);
    // The halfway check is what proves the spin: 20 + 180 = 200. At the end 380 reads as 20 again,
    // just as if nothing had moved.
    Step(25);
    EXPECT_NEAR(spinner.localEulerAngles().z, 200.0f, 1e-2f);
    Step(25);
    EXPECT_NEAR(spinner.localEulerAngles().z, 20.0f, 1e-2f);
}

TEST_F(TweenValueTest, QuaternionRotationsFollowTheShortestArc) {
    Transform& mover = Spawn("Mover").transform();
    tweens_.RotateQuaternion(mover, AngleAxis(-120.0f, kUp), 1.0f).SetEase(Ease::Linear);
    Step(25);
    // Going the long way round would put the middle at +120, half a turn away from the expected
    // -60.
    EXPECT_NEAR(Angle(mover.rotation(), AngleAxis(-60.0f, kUp)), 0.0f, 0.05f);
}

TEST_F(TweenValueTest, SingleAxisMovesLeaveTheOtherAxesToOthers) {
    Transform& mover = Spawn("Mover", {1.0f, 2.0f, 3.0f}).transform();
    tweens_.MoveY(mover, 6.0f, 1.0f).SetEase(Ease::Linear);
    Step(25);
    // Changes x and z halfway but passes on the y the tween has reached. MoveY must leave those
    // two as it finds them, or the new values would be lost.
    mover.SetPosition({-1.0f, mover.position().y, -3.0f});
    Step(25);
    ExpectNear(mover.position(), {-1.0f, 6.0f, -3.0f});
}

TEST_F(TweenValueTest, LocalMovesAndScalesWorkInTheParentsFrame) {
    GameObject& parent = Spawn("Parent", {10.0f, 0.0f, 0.0f});
    GameObject& child = engine_.scene().CreateGameObject("Child", &parent.transform());
    tweens_.LocalMove(child.transform(), {0.0f, 1.0f, 0.0f}, 0.5f);
    // Both moves end in the same frame with different aims for z, 0 and 2. The expected 2 relies
    // on this later tween having the last word on that axis.
    tweens_.LocalMoveZ(child.transform(), 2.0f, 0.5f);
    tweens_.Scale(child.transform(), {1.0f, 2.0f, 3.0f}, 0.5f);
    Step(25);
    ExpectNear(child.transform().localPosition(), {0.0f, 1.0f, 2.0f});
    // The parent is only shifted, not turned or scaled, so the world position is the local one
    // plus 10 along x.
    ExpectNear(child.transform().position(), {10.0f, 1.0f, 2.0f});
    ExpectNear(child.transform().localScale(), {1.0f, 2.0f, 3.0f});
}

TEST_F(TweenValueTest, ACustomCurveEasesTheWay) {
    float value = 0.0f;
    // Up to twice the way at the middle, back to the end at the end.
    FloatTween(value, 1.0f, 1.0f)
        .SetEase(
            AnimationCurve({{0.0f, 0.0f, 4.0f, 4.0f}, {0.5f, 2.0f}, {1.0f, 1.0f, -2.0f, -2.0f}}));
    // The curve's value is used as it is and not limited to 1: at the middle it is 2, which puts
    // the value at twice the end. It must finish at 1 for the tween to land on its end.
    Step(25);
    EXPECT_NEAR(value, 2.0f, 1e-4f);
    Step(25);
    EXPECT_NEAR(value, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
