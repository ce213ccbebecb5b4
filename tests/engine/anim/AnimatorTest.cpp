// The Animator in a running scene: the state and cross-fade timeline, plays from a time,
// transitions and triggers, parameters, events, errors, and time scale.
#include <gtest/gtest.h>

#include "AnimTestEngine.h"

namespace engine::testing {
namespace {

// Runs the Animator of a loaded rig frame by frame and compares the bone's pose and the reported
// state with values worked out by hand. Tests change the animator between steps, and the next
// frame shows the outcome. Frames last 0.02 s, and the frame on which a state or fade begins does
// not advance it. "Slide" moves x from 0 to 1 in one second, so there x reads as the time played,
// while "Hold" keeps x at 10.
class AnimatorTest : public AnimTestEngine {
protected:
    AnimatorTest() : animator_(LoadRig()), bone_(BoneOf(animator_)) {}

    float X() const { return bone_.localPosition().x; }
    AnimatorStateInfo State() const { return animator_.GetCurrentAnimatorStateInfo(0); }

    // Declared before bone_ because members are initialised in this order and BoneOf needs the
    // animator bound.
    Animator& animator_;
    Transform& bone_;
};

TEST_F(AnimatorTest, TheDefaultStatePlaysFromItsStartAndAdvancesWithTheFrames) {
    EXPECT_TRUE(State().IsName("Slide"));
    Step();  // the first frame shows the start
    EXPECT_FLOAT_EQ(X(), 0.0f);
    Step(25);
    EXPECT_NEAR(X(), 0.5f, 1e-4f);
    EXPECT_NEAR(State().normalizedTime, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(State().length, 1.0f);
    EXPECT_TRUE(State().loop);
}

TEST_F(AnimatorTest, ACrossFadeBlendsTheOutgoingPoseIntoTheIncomingOne) {
    Step(11);  // Slide at 0.2 s
    animator_.CrossFadeInFixedTime("Hold", 0.2f);
    struct Row {
        int frames;  // frames stepped since the previous row
        float x;
        float yaw;
        bool inTransition;
        float normalizedTime;  // of Hold, the state faded into
    };
    // The fade's first frame still shows Slide at 0.2. Five frames later Slide is at 0.3, and 0.5
    // x 0.3 + 0.5 x 10 gives 5.15. State() names Hold from the first row on, so the incoming state
    // counts as current during the fade.
    const Row timeline[] = {
        {1, 0.2f, 0.0f, true, 0.0f},     // the fade's first frame shows the outgoing pose
        {5, 5.15f, 45.0f, true, 0.1f},   // half-way: Slide at 0.3 and Hold, half and half
        {5, 10.0f, 90.0f, false, 0.2f},  // the end: Hold alone
        {5, 10.0f, 90.0f, false, 0.3f},
    };
    for (const Row& row : timeline) {
        Step(row.frames);
        EXPECT_NEAR(X(), row.x, 1e-3f) << "after " << row.frames << " more frames";
        EXPECT_LT(Angle(bone_.localRotation(), Euler(Vector3(0.0f, row.yaw, 0.0f))), 0.05f);
        EXPECT_EQ(animator_.IsInTransition(0), row.inTransition);
        EXPECT_TRUE(State().IsName("Hold"));
        EXPECT_NEAR(State().normalizedTime, row.normalizedTime, 1e-4f);
    }
}

TEST_F(AnimatorTest, ANormalizedCrossFadeLastsThatShareOfTheStateLeft) {
    Step();
    animator_.CrossFade("Hold", 0.5f);  // Slide lasts 1 s: half a second
    // The first of these frames starts the fade, so 24 x 0.02 = 0.48 s have passed and it is still
    // running; one more frame completes it.
    Step(25);
    EXPECT_TRUE(animator_.IsInTransition(0));
    Step();
    EXPECT_FALSE(animator_.IsInTransition(0));
    EXPECT_NEAR(X(), 10.0f, 1e-4f);
}

TEST_F(AnimatorTest, APlayDuringAFadeCancelsItCleanly) {
    Step(11);
    animator_.CrossFadeInFixedTime("Hold", 0.4f);
    Step(5);
    animator_.Play("Slide", 0, 0.5f);
    Step();
    EXPECT_FALSE(animator_.IsInTransition(0));
    EXPECT_NEAR(X(), 0.5f, 1e-5f);
    // Hold had begun to turn the bone, so an unkeyed rotation must go back to rest rather than
    // keep the last blend.
    EXPECT_EQ(bone_.localRotation(), kIdentityRotation);  // Slide keys no rotation: rest pose
    Step(10);
    EXPECT_NEAR(X(), 0.7f, 1e-4f);
}

TEST_F(AnimatorTest, AFadeCutShortByAnotherFadesOnFromThePoseShown) {
    Step(11);
    animator_.CrossFadeInFixedTime("Hold", 0.2f);
    Step(6);  // half-way: x 5.15
    const float shown = X();
    animator_.CrossFadeInFixedTime("Once", 0.2f);
    Step();
    // The second fade starts from the blended 5.15, not from Slide or Hold alone, so the bone does
    // not jump.
    EXPECT_NEAR(X(), shown, 1e-4f);
    Step(10);
    EXPECT_NEAR(X(), 0.0f, 1e-4f);
    // Once raises y from 5 to 6 in 0.5 s; after 0.2 s that is 5 + 0.4.
    EXPECT_NEAR(bone_.localPosition().y, 5.4f, 1e-3f);
}

TEST_F(AnimatorTest, PlayStartsFromANormalizedTimeBeyondOneForALaterLoop) {
    Step(3);
    animator_.Play("Slide", 0, 1.25f);
    // The new time can be read at once, before a frame has posed the bone.
    EXPECT_NEAR(State().normalizedTime, 1.25f, 1e-5f);
    Step();
    // 1.25 is a quarter into the second loop, so x is 0.25, though normalizedTime keeps the whole
    // loops.
    EXPECT_NEAR(X(), 0.25f, 1e-5f);
    // A state can also be given by its hash, and layer -1 finds it without naming a layer. Once at
    // 0.9 of its length has y = 5.9.
    animator_.Play(Animator::StringToHash("Once"), -1, 0.9f);
    Step();
    EXPECT_TRUE(State().IsName("Once"));
    EXPECT_NEAR(bone_.localPosition().y, 5.9f, 1e-5f);
}

TEST_F(AnimatorTest, ATriggerStartsItsTransitionOnceAndIsUsedUp) {
    Step();
    animator_.SetTrigger("Go");
    Step();
    EXPECT_TRUE(State().IsName("Once"));
    Step(25);  // Once lasts 0.5 s, then returns to Slide by its exit time
    EXPECT_TRUE(State().IsName("Slide"));
    // More than a full loop of Slide goes by without a second jump, so the first transition used
    // the trigger up.
    Step(60);
    EXPECT_TRUE(State().IsName("Slide"));
    animator_.SetTrigger("Go");
    // A trigger taken back before the next frame starts nothing.
    animator_.ResetTrigger("Go");
    Step();
    EXPECT_TRUE(State().IsName("Slide"));
}

TEST_F(AnimatorTest,
       ConditionsOnSeveralParametersMustAllHoldAndAnyStateTransitionsApplyEverywhere) {
    Step();
    animator_.SetBool("Lock", true);
    // Lock holds but a Count of 2 does not meet its condition, so the state stays until Count is
    // 3.
    animator_.SetInteger(Animator::StringToHash("Count"), 2);
    Step();
    EXPECT_TRUE(State().IsName("Slide"));
    animator_.SetInteger("Count", 3);
    Step();
    EXPECT_TRUE(State().IsName("Hold"));
    EXPECT_TRUE(animator_.GetBool("Lock"));
    EXPECT_EQ(animator_.GetInteger("Count"), 3);
    Step(5);  // never into itself again
    // Five frames are 0.1 s of Hold. Had the any-state transition fired again while its conditions
    // still held, the time would have gone back to 0.
    EXPECT_NEAR(State().normalizedTime, 0.1f, 1e-4f);
}

TEST_F(AnimatorTest, SpeedAndTimeParametersDriveTheirStates) {
    animator_.Play("Fast");
    animator_.SetFloat("Pace", 1.5f);
    Step(11);  // 0.2 s at 2 x 1.5
    EXPECT_NEAR(X(), 0.6f, 1e-4f);
    // The animator's own speed multiplies the state's: 0.2 s x 2 x 1.5 x 0.5 adds 0.3 to the 0.6
    // reached.
    animator_.speed = 0.5f;
    Step(10);
    EXPECT_NEAR(X(), 0.9f, 1e-4f);
    animator_.Play("Fill");
    animator_.SetFloat("Pct", 0.3f);
    // Fill takes its time from Pct, so x stays at 0.3 however many frames run.
    Step(7);
    EXPECT_NEAR(X(), 0.3f, 1e-5f);
    EXPECT_NEAR(animator_.GetFloat("Pct"), 0.3f, 1e-6f);
}

TEST_F(AnimatorTest, EventsReachTheObjectsComponentsEachTimeTheyArePassed) {
    auto& counter = *animator_.GetComponent<EventCounter>();
    Step(25);  // up to 0.48 s: not passed yet
    EXPECT_EQ(counter.marks, 0);
    // Two frames, to 0.52 s: an event is passed by the step that leaves its time, not by the one
    // that arrives at 0.5 s.
    Step(2);
    EXPECT_EQ(counter.marks, 1);
    EXPECT_EQ(counter.lastMark, 7);
    // One more second ends at 1.52 s, past the event of the second loop.
    Step(50);
    EXPECT_EQ(counter.marks, 2);
}

TEST_F(AnimatorTest, UnknownStatesParametersAndLayersAreReportedAndChangeNothing) {
    Step(6);
    LogCapture log;
    animator_.Play("Nope");
    animator_.CrossFade("Nope", 0.5f);
    animator_.Play("Hold", 2);
    EXPECT_TRUE(log.ContainsError("no state 'Nope'"));
    EXPECT_TRUE(log.ContainsError("'Rig'"));
    EXPECT_TRUE(log.ContainsError("layer 2"));
    EXPECT_EQ(log.ErrorCount(), 3u);
    EXPECT_TRUE(State().IsName("Slide"));
    EXPECT_FALSE(animator_.IsInTransition(0));

    log.Clear();
    animator_.SetFloat("Speed", 1.0f);
    animator_.SetFloat("Speed", 2.0f);
    animator_.SetBool("Pace", true);  // a float, not a bool
    // Two errors from three calls: the unknown parameter is reported the first time only, the
    // wrong type once.
    EXPECT_EQ(log.ErrorCount(), 2u) << log.Joined();
    EXPECT_TRUE(log.ContainsError("no parameter 'Speed'"));
    EXPECT_TRUE(log.ContainsError("'Pace' is a float, not a bool"));
    EXPECT_FLOAT_EQ(animator_.GetFloat("Pace"), 1.0f);
    Step();
    // The failed calls did not disturb play: x goes from 0.1 to 0.12 in one frame.
    EXPECT_NEAR(X(), 0.12f, 1e-4f);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesAnimationAndOneResumesIt) {
    Step(11);
    engine_.time().SetTimeScale(0.0f);
    Step(20);
    EXPECT_NEAR(X(), 0.2f, 1e-4f);
    EXPECT_NEAR(State().normalizedTime, 0.2f, 1e-4f);
    engine_.time().SetTimeScale(1.0f);
    Step(5);
    EXPECT_NEAR(X(), 0.3f, 1e-4f);
}

TEST_F(AnimatorTest, ADisabledAnimatorLeavesTheBonesAlone) {
    Step(11);
    animator_.SetEnabled(false);
    bone_.SetLocalPosition(Vector3(-3.0f, 0.0f, 0.0f));
    Step(10);
    EXPECT_FLOAT_EQ(X(), -3.0f);
    animator_.SetEnabled(true);
    Step();
    // Play stood still while disabled and goes on from 0.2, so the ten frames in between are not
    // caught up.
    EXPECT_NEAR(X(), 0.22f, 1e-4f);
}

class AnimatorRigTest : public AnimTestEngine {};

TEST_F(AnimatorRigTest, BonesTheRigLacksAreReportedOnceAndSkipped) {
    // Capturing starts before the rig is loaded, so errors raised on loading count too.
    LogCapture log;
    Animator& animator = LoadRig("TestController", false);
    Step(5);
    animator.Play("Hold");
    Step(5);
    EXPECT_EQ(log.ErrorCount(), 1u) << log.Joined();
    EXPECT_TRUE(log.ContainsError("'Bone'"));
    EXPECT_TRUE(log.ContainsError("Animator on 'Rig'"));
    // Hold's x of 10 must not land on the rig's own transform in place of the lacking bone.
    EXPECT_EQ(animator.transform().localPosition(), Vector3(0.0f));
}

TEST_F(AnimatorRigTest, ControllerMistakesAreReportedOnceAndTheRestStillPlays) {
    LogCapture log;
    Animator& animator = LoadRig("BrokenController");
    Step(3);
    animator.SetTrigger("Go");
    Step(3);
    EXPECT_TRUE(log.ContainsError("default state 'Missing'"));
    EXPECT_TRUE(log.ContainsError("unknown state"));
    EXPECT_TRUE(log.ContainsError("in a way its type does not allow"));
    EXPECT_TRUE(log.ContainsError("neither conditions nor an exit time"));
    EXPECT_EQ(log.ErrorCount(), 4u) << log.Joined();
    // With its default state unknown the animator plays Slide instead, and six frames bring x to
    // 0.1.
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Slide"));
    EXPECT_NEAR(BoneOf(animator).localPosition().x, 0.1f, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
