// The game's stickman rig and its clips as they ship in content/: they load, every bone a clip
// names exists, each state moves its bones, the events reach their receivers, a jump settles
// back into idle, and the gatherer controller follows its parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CrowdContent.h"
#include "GameSetup.h"
#include "engine/anim/AnimTestEngine.h"
#include "engine/anim/AnimationClip.h"
#include "engine/scene/SceneApi.h"

namespace engine::testing {
namespace {

// Fixture that loads the game's content with the game's own component types registered, and starts
// from an empty scene. The tests put their stickman there through Spawn, so the one they look at
// is a fresh copy of the shipped template.
class StickmanContentTest : public AnimTestEngine {
protected:
    StickmanContentTest() : AnimTestEngine(Velk::Testing::CrowdContent(), RegisterGameTypes) {
        engine_.LoadText(R"({"objects": []})");
    }

    // A null `controller` leaves the copy with the controller its template names; a name replaces
    // it with that asset, which is how the gatherer test gets its states on the same rig.
    Animator& Spawn(const char* controller = nullptr) {
        GameObject& copy = Instantiate(engine_.content().LoadTemplate("Stickman"));
        Animator& animator = *copy.GetComponent<Animator>();
        if (controller != nullptr) {
            animator.controller = MakeRef(
                dynamic_cast<AnimatorController*>(&engine_.content().LoadAsset(controller)));
        }
        // The counter sits on the same object as the animator, where the event test looks it up
        // again.
        copy.AddComponent<EventCounter>();
        return animator;
    }
};

// The heights are world positions, so they hold while the template's root stands at y = 0. The
// paths start below the root, with one name per level of the hierarchy.
TEST_F(StickmanContentTest, TheRigHasItsJointsWhereTheProportionsPutThem) {
    // Capturing starts before Spawn so that errors logged while the template is loaded and copied
    // count too.
    LogCapture log;
    Animator& stickman = Spawn();
    Transform& root = stickman.transform();
    const char* bones[] = {"Hips",
                           "Hips/Torso",
                           "Hips/Torso/Head",
                           "Hips/Torso/UpperArm.L/LowerArm.L",
                           "Hips/Torso/UpperArm.R/LowerArm.R/PickaxeSocket",
                           "Hips/UpperLeg.L/LowerLeg.L",
                           "Hips/UpperLeg.R/LowerLeg.R"};
    for (const char* path : bones) {
        EXPECT_NE(root.Find(path), nullptr) << path;
    }
    EXPECT_NEAR(root.Find("Hips/Torso/Head")->position().y, 1.35f, 1e-4f);
    // The shin ends at the ground: its joint is one shin length (0.41) up.
    EXPECT_NEAR(root.Find("Hips/UpperLeg.L/LowerLeg.L")->position().y, 0.41f, 1e-4f);
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Joined();
}

TEST_F(StickmanContentTest, EachStateMovesEveryBoneItsClipNames) {
    LogCapture log;
    Animator& stickman = Spawn();
    const AnimatorController& controller = *stickman.controller;
    // The exact count ties the controller to the list of names below: a fifth state fails here
    // until it is added to the loop.
    ASSERT_EQ(controller.states.size(), 4u);
    for (const char* state : {"Idle", "Run", "Mine", "Jump"}) {
        const int index = controller.FindState(Animator::StringToHash(state));
        // The index is cast to an unsigned type next, so a negative "not found" has to stop the
        // test before it is used.
        ASSERT_GE(index, 0) << state;
        const AnimationClip& clip = *controller.states[static_cast<std::size_t>(index)].clip;
        stickman.Play(state);
        // One step lets the state write its pose before the starting pose is sampled; otherwise
        // the rest pose or the previous state's pose would be the reference.
        Step();
        std::vector<LocalPose> start;
        std::vector<float> farthest(clip.bones.size(), 0.0f);
        for (const BoneCurves& bone : clip.bones) {
            const Transform* t = stickman.transform().Find(bone.path);
            ASSERT_NE(t, nullptr) << bone.path;
            start.push_back({t->localPosition(), t->localRotation(), t->localScale()});
        }
        // Over the whole clip, each bone it names goes some way from where it started.
        for (float played = 0.0f; played < clip.length(); played += TestEngine::kFrameSeconds) {
            Step();
            // `start` and `farthest` run parallel to clip.bones. Keeping the largest distance
            // seen, instead of the one at the end, matters because a cyclic clip finishes near the
            // pose it began with.
            for (std::size_t i = 0; i < clip.bones.size(); ++i) {
                const Transform& t = *stickman.transform().Find(clip.bones[i].path);
                // The factor 100 makes 0.01 units of travel weigh as much as one degree of turn,
                // so the limit of 1 below means more than 0.01 units or more than one degree.
                // Scale is recorded but not compared.
                farthest[i] = std::max({farthest[i],
                                        100.0f * glm::length(t.localPosition() - start[i].position),
                                        Angle(t.localRotation(), start[i].rotation)});
            }
        }
        for (std::size_t i = 0; i < clip.bones.size(); ++i) {
            EXPECT_GT(farthest[i], 1.0f) << state << " leaves " << clip.bones[i].path << " still";
        }
    }
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Joined();
}

TEST_F(StickmanContentTest, RunningStepsTwicePerCycleMiningHitsOnceAndAJumpEndsInIdle) {
    Animator& stickman = Spawn();
    auto& counter = *stickman.GetComponent<EventCounter>();
    stickman.Play("Run");
    // A frame lasts 0.02 s, so 30 frames fill the cycle and the 31st carries it past the end. The
    // same holds for mining: 40 frames and one more.
    Step(31);  // one 0.6 s cycle
    EXPECT_EQ(counter.footsteps, 2);
    stickman.Play("Mine");
    Step(41);  // one 0.8 s cycle
    EXPECT_EQ(counter.hits, 1);
    stickman.Play("Jump");
    // The jump still plays after 40 frames (0.8 s) and has given way to idle by frame 50 (1 s),
    // without a parameter being set.
    Step(40);
    EXPECT_TRUE(stickman.GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    Step(10);
    EXPECT_TRUE(stickman.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(StickmanContentTest, TheGathererControllerFollowsSpeedHarvestAndFlee) {
    LogCapture log;
    Animator& gatherer = Spawn("StickmanGathererController");
    // Reads the current state of layer 0 at the time of the call, so it has to be asked again
    // after stepping.
    const auto is = [&](const char* name) {
        return gatherer.GetCurrentAnimatorStateInfo(0).IsName(name);
    };
    Step();
    EXPECT_TRUE(is("Idle"));
    static const int kSpeed = Animator::StringToHash("Speed");
    gatherer.SetFloat(kSpeed, 1.0f);
    Step();
    EXPECT_TRUE(is("Run"));
    gatherer.SetFloat(kSpeed, 0.0f);
    // Entering the run is expected within one frame, while the way back gets ten (0.2 s).
    Step(10);
    EXPECT_TRUE(is("Idle"));
    // A trigger needs no reset by the caller: the swing ends and the state returns by itself. Flee
    // below is a bool and holds until it is cleared.
    gatherer.SetTrigger("Harvest");
    Step(10);
    EXPECT_TRUE(is("Harvest"));
    Step(45);  // one swing, then back
    EXPECT_TRUE(is("Idle"));
    gatherer.SetBool("Flee", true);
    Step(10);
    EXPECT_TRUE(is("Flee"));
    gatherer.SetBool("Flee", false);
    Step(20);
    EXPECT_TRUE(is("Idle"));
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Joined();
}

}  // namespace
}  // namespace engine::testing
