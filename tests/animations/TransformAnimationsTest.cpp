// The concrete transform animations: what each one tweens, their destinations and end points,
// and the fade's choice of graphics and its failure.
#include <gtest/gtest.h>

#include <cmath>

#include "AnimationScene.h"
#include "animations/FadeAnimation.h"
#include "animations/JumpAnimation.h"
#include "animations/MovementAnimation.h"
#include "animations/PunchAnimation.h"
#include "animations/RotateAnimation.h"
#include "engine/ui/Image.h"

namespace Velk::Animations::testing {
namespace {

// Each test puts one animation on an object named Box, lets game time pass and checks the
// transform or the colour it drives. One builds the usual scene; tests that need a starting scale
// or child objects write their own text. Animations with `_playMode` 1 wait for Play, which lets a
// test play them repeatedly or change them first, while the others start by themselves. Checks
// made before any step cover what loading or Play applies at once.
std::string One(std::string_view type, std::string_view fields, std::string_view more = "") {
    return fmt::format(R"({{"objects": [{{"name": "Box", "components": [
        {{"type": "{}", "fields": {{{}}}}}]{}}}]}})",
                       type, fields, more);
}

engine::Vector3 Position(AnimationScene& scene) {
    return scene.Object("Box").transform().position();
}

TEST(MovementAnimationTest, AnAxisMoveRelativeToTheStartRisesByItsEndValue) {
    AnimationScene scene(
        One("MovementAnimation",
            R"("isEndPointModee": false, "_axis": 1, "to": 2, "_isRelative": true)"));
    // Moved after loading but before the first frame: the expected y of 3 + 2 = 5 holds only if
    // the relative end is counted from this position, not from the one the scene was loaded with.
    scene.Object("Box").transform().SetPosition({1.0f, 3.0f, 0.0f});
    scene.Seconds(0.5f);
    EXPECT_NEAR(Position(scene).y, 5.0f, 1e-4f);
    EXPECT_NEAR(Position(scene).x, 1.0f, 1e-6f);
}

TEST(MovementAnimationTest, RandomDestinationsAreDrawnPerTweenUntilAnEndPointIsGiven) {
    AnimationScene scene(One("MovementAnimation", R"("_playMode": 1, "isRandomnessSupported": true,
        "_endPoint": [-5, 0, 0], "_endPoint2": [5, 0, 4])"));
    auto& move = *scene.Object("Box").GetComponent<MovementAnimation>();
    std::vector<engine::Vector3> ends;
    for (int play = 0; play < 3; ++play) {
        // Initialising again before each play gives the next tween a new destination; each
        // component must lie between those of the two end points, so x is in -5 to 5 and z in 0 to
        // 4.
        move.ReInit(true);
        move.Play();
        scene.Seconds(0.5f);
        ends.push_back(Position(scene));
        EXPECT_GE(ends.back().x, -5.0f);
        EXPECT_LE(ends.back().x, 5.0f);
        EXPECT_GE(ends.back().z, 0.0f);
        EXPECT_LE(ends.back().z, 4.0f);
    }
    // Only neighbouring plays are compared, which is enough to show that a destination is not
    // reused.
    EXPECT_NE(ends[0], ends[1]);
    EXPECT_NE(ends[1], ends[2]);

    for (int play = 0; play < 2; ++play) {
        // A given end point takes the place of the random one, and the second play must reach
        // exactly the same spot although randomness is still switched on in the scene.
        move.Play({7.0f, 1.0f, 2.0f});
        scene.Seconds(0.5f);
        EXPECT_EQ(Position(scene), engine::Vector3(7.0f, 1.0f, 2.0f)) << "play " << play;
    }
}

TEST(MovementAnimationTest, AHalfMoveIsCentredOnTheStart) {
    AnimationScene scene(One("MovementAnimation", R"("_playMode": 1, "_isHalf": true,
        "_isRelative": true, "_endPoint": [0, 0, 2])"));
    scene.Object("Box").GetComponent<MovementAnimation>()->Play();
    // No frame has run yet, so Play itself moves the box back by the whole offset, from z 0 to -2.
    // The tween then covers +2 and ends at 0.
    EXPECT_EQ(Position(scene), engine::Vector3(0.0f, 0.0f, -2.0f)) << "moved back first";
    scene.Seconds(0.5f);
    EXPECT_NEAR(Position(scene).z, 0.0f, 1e-4f) << "and forward to where it began";
}

TEST(RotateAnimationTest, ARelativeFullTurnSpinsOncePerPlay) {
    AnimationScene scene(One("RotateAnimation", R"("_playMode": 1, "isEndPointMode": false,
        "to": 360, "_isRelative": true, "_isLocal": true)"));
    auto& rotate = *scene.Object("Box").GetComponent<RotateAnimation>();
    engine::Transform& box = scene.Object("Box").transform();
    // The second play begins where the first ended, so it turns again only if the 360 degrees are
    // added to the current rotation.
    for (int play = 0; play < 2; ++play) {
        rotate.Play();
        scene.Seconds(0.25f);
        EXPECT_NEAR(std::abs(box.localEulerAngles().z - 180.0f), 0.0f, 1.0f) << "half way round";
        scene.Seconds(0.3f);
        // Compares rotations rather than Euler angles, because a full turn may read as either 0 or
        // 360 degrees.
        EXPECT_NEAR(engine::Angle(box.localRotation(), engine::kIdentityRotation), 0.0f, 0.05f);
    }
}

TEST(ScaleAnimationTest, FromZeroPopsTheObjectInToItsXScale) {
    AnimationScene scene(R"({"objects": [{"name": "Box", "scale": [2, 3, 4], "components": [
        {"type": "ScaleAnimation", "fields": {"_isFrom": true, "to": 0}}]}]})");
    engine::Transform& box = scene.Object("Box").transform();
    // Loading alone has already built the tween and put the box at its `to` value, so it is not
    // seen at full size first.
    EXPECT_EQ(box.localScale(), engine::Vector3(0.0f)) << "applied at once";
    scene.Seconds(0.5f);
    // The scale was (2, 3, 4); the y and z values are not restored, as the tween ends at x on all
    // three axes.
    EXPECT_EQ(box.localScale(), engine::Vector3(2.0f)) << "uniformly, to the x scale";
}

TEST(PunchAnimationTest, EveryPunchStartsFromTheFirstScale) {
    AnimationScene scene(R"({"objects": [{"name": "Box", "scale": [2, 2, 2], "components": [
        {"type": "PunchAnimation", "fields": {"_playMode": 1, "to": 0.5, "_vibratio": 6}}]}]})");
    auto& punch = *scene.Object("Box").GetComponent<PunchAnimation>();
    engine::Transform& box = scene.Object("Box").transform();
    punch.Play();
    scene.Seconds(0.1f);
    EXPECT_NE(box.localScale(), engine::Vector3(2.0f));
    // The first punch is cut off in mid swing here. If the second took the scale of this moment as
    // its rest, the box would not come back to exactly 2.
    punch.ReInit(false);
    punch.Play();
    scene.Seconds(0.6f);
    EXPECT_EQ(box.localScale(), engine::Vector3(2.0f)) << "no punch stacked on another";
}

TEST(JumpAnimationTest, ThreeStepsMakeThreeHopsOnTheWayToTheEndPoint) {
    AnimationScene scene(One("JumpAnimation", R"("_ease": "Linear", "steps": 3, "power": 1,
        "duration": 1.2, "_endPoint": [6, 0, 0])"));
    int landings = 0;
    float previous = 0.0f;
    bool rising = false;
    // 60 frames of 0.02 s are the full 1.2 s, which gives each of the three hops 20 frames.
    for (int frame = 0; frame < 60; ++frame) {
        scene.engine().Step();
        const float y = Position(scene).y;
        // A hop is counted at its top, on the first frame where y falls after having risen.
        if (rising && y < previous) {
            ++landings;
        }
        rising = y > previous;
        previous = y;
    }
    EXPECT_EQ(landings, 3) << "three tops";
    EXPECT_NEAR(Position(scene).x, 6.0f, 1e-4f);
    EXPECT_NEAR(Position(scene).y, 0.0f, 1e-4f);
}

TEST(JumpAnimationTest, AGivenEndPointRebuildsTheJump) {
    AnimationScene scene(One("JumpAnimation", R"("_playMode": 1, "_endPoint": [1, 0, 0])"));
    auto& jump = *scene.Object("Box").GetComponent<JumpAnimation>();
    // Set before the first Play, so the jump must go to z 3 and not to the loaded end point at x
    // 1.
    jump.SetEndPoint({0.0f, 0.0f, 3.0f});
    jump.Play();
    scene.Seconds(0.5f);
    EXPECT_NEAR(Position(scene).z, 3.0f, 1e-4f);
}

// Three graphics for one fade: the panel's own, a plain child, and a child whose AvoidChildrenFade
// keeps it out.
constexpr const char* kPanel = R"({"objects": [
    {"name": "Panel", "components": [{"type": "Image"},
        {"type": "FadeAnimation", "fields": {"to": 0, "_loops": 2}}],
     "children": [
        {"name": "Label", "components": [{"type": "Image"}]},
        {"name": "Badge", "components": [{"type": "Image"}, {"type": "AvoidChildrenFade"}]}]}]})";

float Alpha(AnimationScene& scene, std::string_view name) {
    return scene.Object(name).GetComponent<engine::Image>()->color.a;
}

TEST(FadeAnimationTest, FadesTheGraphicsBelowItButTheAvoidedOnesAndLoopsOnlyTheFirst) {
    AnimationScene scene(kPanel);
    scene.Seconds(0.5f);
    EXPECT_NEAR(Alpha(scene, "Panel"), 0.0f, 1e-4f);
    EXPECT_NEAR(Alpha(scene, "Label"), 0.0f, 1e-4f);
    // An exact comparison, since the fade must not touch this colour at all.
    EXPECT_EQ(Alpha(scene, "Badge"), 1.0f) << "marked to be left alone";
    // Long enough for the panel's second pass, which takes its alpha from 0 back to 1. The label
    // has no second pass and stays at 0.
    scene.Seconds(0.6f);
    EXPECT_NEAR(Alpha(scene, "Panel"), 1.0f, 1e-4f) << "the first graphic ping-pongs back";
    EXPECT_NEAR(Alpha(scene, "Label"), 0.0f, 1e-4f) << "the others run free, once";
}

TEST(FadeAnimationTest, NothingToFadeIsAnErrorAndNothingPlays) {
    // Box has no graphic of any kind; the failure is expected in the log and does not reach the
    // test as an exception.
    engine::LogCapture log;
    AnimationScene scene(One("FadeAnimation", R"("to": 0)"));
    scene.Seconds(0.6f);
    EXPECT_TRUE(log.ContainsError("neither a UI graphic nor a sprite renderer to fade"))
        << log.Joined();
    EXPECT_FALSE(scene.Object("Box").GetComponent<FadeAnimation>()->CurrentTween().IsActive());
}

}  // namespace
}  // namespace Velk::Animations::testing
