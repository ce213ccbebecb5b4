// Clips as content: sampling at keys, between them, wrapped and held; rotations through 180
// degrees; the events a step passes; and the errors bad keys give.
#include <gtest/gtest.h>

#include <vector>

#include "AnimTestEngine.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipEvents.h"
#include "engine/content/ContentLibrary.h"

namespace engine::testing {
namespace {

// Loads clips from the test content and checks sampling and event collection directly, without a
// scene or frames. Sampling takes two steps: ClipTime turns the time played into a time within the
// clip, wrapped or held, and SampleBone reads one bone there, falling back on a rest pose for what
// is not keyed. CollectPassedEvents works on the played time instead, so a step may span several
// loops.
class ClipSamplingTest : public ::testing::Test {
protected:
    ClipSamplingTest() { RegisterAnimTypes(types_); }

    const AnimationClip& Clip(const char* name) {
        // The cast is to a reference, so an asset of another type throws and fails the test
        // instead of giving null.
        return dynamic_cast<const AnimationClip&>(content_.LoadAsset(name));
    }
    LocalPose Sample(const AnimationClip& clip, std::size_t bone, float played, bool loop) {
        return clip.SampleBone(bone, clip.ClipTime(played, loop), LocalPose{});
    }

    // Declared before content_, whose initialiser uses it. The constructor body fills it once both
    // exist, before a test loads an asset.
    TypeRegistry types_;
    ContentLibrary content_{AnimTestContent(), types_};
};

TEST_F(ClipSamplingTest, PositionsAreExactAtKeysLinearBetweenWrappedWhenLoopingHeldOtherwise) {
    const AnimationClip& slide = Clip("Anim_Slide");
    struct Row {
        float played;
        bool loop;
        float x;
    };
    // Looping, 3.75 wraps to 0.75 and exactly 1.0 to the start; without looping 1.0 and 1.25 both
    // hold the last key, and -0.5 the first.
    const Row rows[] = {
        {0.0f, true, 0.0f},   {0.25f, true, 0.25f}, {0.999f, true, 0.999f}, {1.0f, true, 0.0f},
        {1.25f, true, 0.25f}, {3.75f, true, 0.75f}, {1.0f, false, 1.0f},    {1.25f, false, 1.0f},
        {-0.5f, false, 0.0f}, {0.5f, false, 0.5f},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(Sample(slide, 0, row.played, row.loop).position.x, row.x, 1e-5f)
            << "played " << row.played << (row.loop ? " looping" : " once");
    }
}

TEST_F(ClipSamplingTest, RotationsTakeTheShorterArcThrough180Degrees) {
    const AnimationClip& turn = Clip("Anim_Turn");
    // From 170 to 190 degrees the short way is 20 degrees through 180; the long way round would be
    // near 0 at half time.
    const float rows[][2] = {{0.0f, 170.0f}, {0.25f, 175.0f}, {0.5f, 180.0f}, {1.0f, 190.0f}};
    for (const auto& [played, yaw] : rows) {
        const Quaternion sampled = Sample(turn, 0, played, false).rotation;
        EXPECT_LT(Angle(sampled, Euler(Vector3(0.0f, yaw, 0.0f))), 0.05f) << "at " << played;
    }
}

TEST_F(ClipSamplingTest, KeysOfTheSameTimeMakeAJumpAndUnkeyedPropertiesKeepTheRestPose) {
    const AnimationClip& turn = Clip("Anim_Turn");
    EXPECT_NEAR(Sample(turn, 1, 0.25f, false).scale.x, 2.0f, 1e-5f);
    EXPECT_NEAR(Sample(turn, 1, 0.4999f, false).scale.x, 3.0f, 1e-2f);
    // Two keys share 0.5 s: just before it the scale nears 3, and at it the later key's 5 applies.
    EXPECT_NEAR(Sample(turn, 1, 0.5f, false).scale.x, 5.0f, 1e-5f);
    const LocalPose rest{Vector3(4.0f, 5.0f, 6.0f), Euler(Vector3(0.0f, 0.0f, 30.0f)),
                         Vector3(2.0f)};
    const LocalPose tip = turn.SampleBone(1, 0.25f, rest);
    EXPECT_EQ(tip.position, rest.position);
    EXPECT_EQ(tip.rotation, rest.rotation);
}

TEST_F(ClipSamplingTest, LengthFollowsTheLastKeyWhenNotGiven) {
    EXPECT_FLOAT_EQ(Clip("Anim_Once").length(), 0.5f);
    EXPECT_FLOAT_EQ(Clip("Anim_Slide").length(), 1.0f);
}

TEST_F(ClipSamplingTest, KeysOutOfTimeOrderAreAContentErrorNamingTheKey) {
    try {
        Clip("Anim_Unordered");
        FAIL() << "keys out of order were accepted";
    } catch (const ContentError& error) {
        // Indices count from 0, so this is the third position key of the first bone.
        EXPECT_EQ(error.jsonPath(), "/fields/bones/0/position/2");
        EXPECT_NE(error.problem().find("time order"), std::string::npos) << error.what();
    }
}

TEST_F(ClipSamplingTest, AStepPassesTheEventsBetweenItsEndsOncePerLoop) {
    const AnimationClip& slide = Clip("Anim_Slide");  // one event at 0.5
    struct Row {
        float from;
        float to;
        bool loop;
        std::size_t passed;
    };
    // A step takes in its start but not its end, so an event at 0.5 belongs to the step leaving
    // 0.5 and neighbouring steps never both report it. Looping from 0.4 to 1.6 meets it at 0.5 and
    // 1.5; an empty step passes nothing.
    const Row rows[] = {
        {0.0f, 0.49f, true, 0}, {0.49f, 0.5f, true, 0}, {0.5f, 0.51f, true, 1},
        {0.4f, 1.6f, true, 2},  {1.4f, 1.6f, true, 1},  {0.6f, 1.4f, true, 0},
        {0.4f, 3.0f, false, 1}, {0.6f, 3.0f, false, 0}, {0.5f, 0.5f, true, 0},
    };
    for (const Row& row : rows) {
        std::vector<const AnimationEvent*> passed;
        CollectPassedEvents(slide, row.loop, row.from, row.to, passed);
        EXPECT_EQ(passed.size(), row.passed) << row.from << " -> " << row.to;
    }
}

TEST_F(ClipSamplingTest, AnEventAtTheEndOfAClipThatDoesNotLoopIsPassedOnReachingIt) {
    const AnimationClip& once = Clip("Anim_Once");
    AnimationClip atEnd;
    atEnd.bones = once.bones;
    AnimationEvent end;
    end.time = 0.5f;
    end.function = "End";
    atEnd.events.push_back(end);
    std::vector<const AnimationEvent*> passed;
    // The end of the clip is the exception: reaching 0.5 passes the event, as play goes no
    // further. The step starting there must then not pass it again.
    CollectPassedEvents(atEnd, false, 0.4f, 0.5f, passed);
    EXPECT_EQ(passed.size(), 1u);
    passed.clear();
    CollectPassedEvents(atEnd, false, 0.5f, 0.6f, passed);
    EXPECT_TRUE(passed.empty());
}

}  // namespace
}  // namespace engine::testing
