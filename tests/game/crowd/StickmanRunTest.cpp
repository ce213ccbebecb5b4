// Stickmen running in the crowd of a small level: traps and fire kill them into ragdolls, free
// stickmen the crowd bumps into join it, crowd members leave each other alone, and the steering
// leans the members into the finger's movement.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RunScene.h"
#include "ai/Health.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/crowd/CrowdServices.h"
#include "game/crowd/PopUpText.h"
#include "game/crowd/RagdollOperations.h"

namespace Velk::Testing {
namespace {

using engine::Color;
using engine::Vector3;

// The first member stands in slot 0, at world x = -4 on the start line.
constexpr float kLaneX = -4.0f;

// Searches anew at each call, so the result follows pop-ups as they appear and vanish. The
// pointers are for immediate use, not for keeping across steps.
std::vector<PopUpText*> PopUps() {
    return engine::FindObjectsOfType<PopUpText>();
}

// The torso mesh stands for the whole body. The colour is that of the material the renderer draws
// with, so a change made during play is seen.
Color BodyColor(const Stickman& stickman) {
    const engine::Transform* torso = stickman.transform().Find("Hips/Torso/TorsoMesh");
    return torso->gameObject().GetComponent<engine::MeshRenderer>()->drawnMaterial().GetColor(
        "_Color");
}

// Steps until `done` holds, at most `seconds`; false when it never did.
template <class Done>
bool StepUntil(GameWorld& world, float seconds, Done&& done) {
    // The time is turned into frames of 0.02 s, so 2 seconds are 100 steps. Asking before each
    // step means the world is left in the very frame in which the condition first held.
    for (int frame = 0; frame < static_cast<int>(seconds / 0.02f); ++frame) {
        if (done()) {
            return true;
        }
        world.Step();
    }
    // Covers the last step, whose result the loop no longer looks at.
    return done();
}

// One obstacle and what it should leave behind. `layer` serves both as the layer of the box and as
// the name of the case; `color` is what the body should end up with.
struct ObstacleCase {
    const char* layer;
    Color color;
    bool burns;  // the fire effect stays on the stickman; else the explosion stays behind
};

class StickmanObstacleTest : public ::testing::TestWithParam<ObstacleCase> {};

// Runs a crowd of one into a solid box in its lane and checks the death in three stages: the frame
// it happens, 0.2 s later when the ragdoll must be free, and a second after that when colour and
// dropped pickaxe have settled.
TEST_P(StickmanObstacleTest, KillsTheStickmanIntoARagdollWithItsEffect) {
    const ObstacleCase& obstacle = GetParam();
    RunWorld world(RunSceneDesc::Crowd(1, 1).With(
        Box("Obstacle", obstacle.layer, {kLaneX, 1.0f, 6.0f}, {3.0f, 2.0f, 0.5f})));
    world.StartRun(2);
    Stickman& runner = world.Member(0);
    // These are looked up while the stickman is alive, because the explosion and the back pickaxe
    // leave its hierarchy on death and the paths would no longer find them.
    engine::GameObject& explosion = runner.transform().Find("ExplodeFX")->gameObject();
    engine::GameObject& fire = runner.transform().Find("FireFX")->gameObject();
    engine::GameObject& backPickaxe =
        runner.transform().Find("Hips/Torso/BackPickaxe")->gameObject();
    // At speed 8 the way of about 5.5 takes roughly 0.7 s, so 2 s is ample. Stopping in the frame
    // of death keeps `diedAt` exact for the comparison with the explosion's place.
    ASSERT_TRUE(StepUntil(world, 2.0f, [&] { return runner.isRagdolling(); }));
    const Vector3 diedAt = runner.transform().position();
    // The box is centred at z = 6 and 0.5 deep, so its front is at 5.75. The expected 5.45 with
    // 0.3 either way gives 5.15 to 5.75: at the front face but not inside the box.
    EXPECT_NEAR(diedAt.z, 6.0f - 0.25f - 0.3f, 0.3f) << "it did not die at the obstacle";
    // Out of the crowd's hierarchy, the dead stickman is no longer carried along by the crowd as
    // it runs on.
    EXPECT_EQ(runner.transform().parent(), nullptr) << "it is still in the crowd";
    EXPECT_FALSE(runner.GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(runner.GetComponent<Gameplay::Health>()->IsAlive());
    if (obstacle.burns) {
        EXPECT_TRUE(fire.activeSelf());
        EXPECT_EQ(fire.transform().parent(), &runner.transform()) << "the fire was left behind";
        EXPECT_FALSE(explosion.activeSelf());
    } else {
        EXPECT_TRUE(explosion.activeSelf());
        EXPECT_EQ(explosion.transform().parent(), nullptr) << "the explosion went along";
        EXPECT_LT(glm::distance(explosion.transform().position(), diedAt), 1e-3f);
        EXPECT_FALSE(fire.activeSelf());
    }
    // The pickaxe must be both unparented and no longer kinematic: the first frees it from the
    // torso, the second lets gravity take it, which the height check at the end confirms.
    EXPECT_EQ(backPickaxe.transform().parent(), nullptr) << "the back pickaxe was not dropped";
    EXPECT_FALSE(backPickaxe.GetComponent<engine::Rigidbody>()->isKinematic());

    world.StepSeconds(0.2f);
    const auto* ragdoll = runner.GetComponentInChildren<RagdollOperations>();
    for (const auto& body : ragdoll->rbs()) {
        EXPECT_FALSE(body->isKinematic()) << body->name() << " was not let go";
    }
    EXPECT_FALSE(runner._animator->enabled());
    world.StepSeconds(1.0f);
    // Read 1.2 s after the death; the test fixes the final colour and says nothing about how the
    // body gets there.
    const Color body = BodyColor(runner);
    EXPECT_NEAR(body.r, obstacle.color.r, 1e-3f);
    EXPECT_NEAR(body.g, obstacle.color.g, 1e-3f);
    EXPECT_NEAR(body.b, obstacle.color.b, 1e-3f);
    EXPECT_LT(backPickaxe.transform().position().y, 0.5f) << "the dropped pickaxe did not fall";
}

// The suffix of a case's name comes from its layer, giving ".../Trap" and ".../Fire". GoogleTest
// needs these names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Obstacles, StickmanObstacleTest,
                         ::testing::Values(ObstacleCase{"Trap", {0.5f, 0.5f, 0.5f, 1.0f}, false},
                                           ObstacleCase{"Fire", {1.0f, 0.0f, 0.0f, 1.0f}, true}),
                         [](const ::testing::TestParamInfo<ObstacleCase>& info) {
                             return std::string(info.param.layer);
                         });

// A colour handed straight to Explode, and whether it should pick the fire (`burns`) or the
// explosion.
struct ColorCase {
    const char* name;
    Color color;
    bool burns;
};

class StickmanExplodeColorTest : public ::testing::TestWithParam<ColorCase> {};

// Only the exact red of fire, within the engine's colour tolerance, burns on the stickman.
TEST_P(StickmanExplodeColorTest, PicksTheEffectByTheColour) {
    // Speed 0 and no press of the pointer: the stickman stays put, and the call to Explode is the
    // sole cause of what follows.
    RunWorld world(RunSceneDesc::Crowd(1, 1, 0.0f));
    world.Step();
    Stickman& runner = world.Member(0);
    engine::GameObject& explosion = runner.transform().Find("ExplodeFX")->gameObject();
    engine::GameObject& fire = runner.transform().Find("FireFX")->gameObject();
    runner.Explode(GetParam().color);
    // Both effects are checked without a step in between, so the choice is made inside the call,
    // and exactly one of the two must be on.
    EXPECT_EQ(fire.activeSelf(), GetParam().burns);
    EXPECT_EQ(explosion.activeSelf(), !GetParam().burns);
    EXPECT_TRUE(runner.isRagdolling());
}

INSTANTIATE_TEST_SUITE_P(
    Colours, StickmanExplodeColorTest,
    ::testing::Values(ColorCase{"ExactRed", {1.0f, 0.0f, 0.0f, 1.0f}, true},
                      ColorCase{"RedWithinTolerance", {0.999999f, 0.0f, 0.0f, 1.0f}, true},
                      ColorCase{"RedJustOutside", {0.99999f, 0.0f, 0.0f, 1.0f}, false},
                      ColorCase{"TranslucentRed", {1.0f, 0.0f, 0.0f, 0.5f}, false},
                      ColorCase{"Grey", {0.5f, 0.5f, 0.5f, 1.0f}, false}),
    [](const ::testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

// The runner meets "Touched" head on. Measured from there, "Beside" is 2.4 away, "Behind" about
// 2.2 (1 across, 2 further on) and "Far" 5.5, so the first two must be taken along by the one
// contact and the last must stay.
TEST(StickmanPickUpTest, FreeStickmenNearTheContactJoinEachWithItsPopUp) {
    RunWorld world(RunSceneDesc::Crowd(1, 1)
                       .With(FreeStickman("Touched", {kLaneX, 0.0f, 8.0f}))
                       .With(FreeStickman("Beside", {kLaneX + 2.4f, 0.0f, 8.0f}))
                       .With(FreeStickman("Behind", {kLaneX + 1.0f, 0.0f, 10.0f}))
                       .With(FreeStickman("Far", {kLaneX + 5.5f, 0.0f, 8.0f})));
    world.StartRun(2);
    Stickman& touched = world.Named("Touched");
    // Waiting stops in the frame "Touched" joins, and the others are checked without another step,
    // so they must have joined in that same frame.
    ASSERT_TRUE(StepUntil(world, 2.0f, [&] { return touched.isParented; }));
    for (const char* name : {"Touched", "Beside", "Behind"}) {
        const Stickman& joined = world.Named(name);
        EXPECT_TRUE(joined.isParented) << name;
        EXPECT_EQ(joined.transform().parent(), &world.crowdParent()) << name;
        EXPECT_TRUE(joined._animator->GetCurrentAnimatorStateInfo(0).IsName("Run")) << name;
    }
    EXPECT_FALSE(world.Named("Far").isParented);
    const std::vector<PopUpText*> popUps = PopUps();
    ASSERT_EQ(popUps.size(), 3u) << "one pop-up per stickman that joined";
    for (const PopUpText* popUp : popUps) {
        EXPECT_EQ(popUp->_label->text, "+1");
        EXPECT_NEAR(popUp->transform().position().y, Stickman::kPopUpHeight, 0.1f);
    }
    EXPECT_EQ(world.generator().GetStickmanAmount(), 1) << "pick-ups do not change the count";

    // The steering limits follow the wider crowd a moment later, and the pop-ups go.
    world.StepSeconds(0.15f);
    // The crowd is turned by 90 degrees, so a member's local z is its sideways place. "Beside" was
    // set at x = -1.6, further right than the others at -4 and -3, and so determines the upper
    // limit in crowdWidth().y.
    const float beside = world.Named("Beside").transform().localPosition().z;
    EXPECT_NEAR(world.movement().crowdWidth().y, beside, 1e-4f);
    world.StepSeconds(1.0f);
    EXPECT_TRUE(PopUps().empty());
    EXPECT_FALSE(world.Named("Far").isParented) << "the far one was never touched";
}

TEST(StickmanPickUpTest, CrowdMembersTouchingEachOtherChangeNothing) {
    RunWorld world(RunSceneDesc::Crowd(2, 2));
    world.Step();
    // Puts the second member 0.3 from the first, far closer than the 2 between neighbouring slots,
    // so that they touch during the run.
    world.Member(1).transform().SetPosition(world.Member(0).transform().position() +
                                            Vector3(0.3f, 0.0f, 0.0f));
    world.StartRun(3);
    world.StepSeconds(0.5f);
    // A pick-up shows a pop-up, so none after half a second means that no member took another for
    // a free stickman.
    EXPECT_TRUE(PopUps().empty());
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(world.Member(i).isParented);
        EXPECT_EQ(world.Member(i).transform().parent(), &world.crowdParent());
    }
}

// The lean of a crowd member: its local yaw beyond the running 90 degrees.
float Lean(const Stickman& member) {
    // The angle between two rotations has no sign: this gives the size of the lean, not its side.
    // The swipe test reads the yaw itself for the side.
    return engine::Angle(member.transform().localRotation(), engine::AngleAxis(90.0f, engine::kUp));
}

TEST(StickmanLeanTest, LeansAtMostItsAngleAndStraightensWhenLetGo) {
    RunWorld world(RunSceneDesc::Crowd(1, 1));
    world.StartRun(2);
    world.Step(3);
    Stickman& runner = world.Member(0);
    EXPECT_LT(Lean(runner), 0.01f);
    // A fast swipe to the right, then holding still.
    world.Script(engine::InputScript().Drag(6, {100.0f, 480.0f}, {500.0f, 480.0f}, 40));
    float most = 0.0f;
    // Three steps have gone by, so these 41 lead to frame 44; the drag lasts 40 frames from frame
    // 6, and the two steps after the loop reach its end. The limit is checked in each frame, since
    // a brief overshoot would be lost in the maximum alone.
    for (int frame = 0; frame < 41; ++frame) {
        world.Step();
        most = std::max(most, Lean(runner));
        EXPECT_LE(Lean(runner), 45.01f);
    }
    EXPECT_GT(most, 44.0f) << "a fast finger leans fully";
    EXPECT_GT(engine::EulerAngles(runner.transform().localRotation()).y, 90.0f)
        << "it leans into the finger's direction";
    world.Step(2);  // let go
    const float released = Lean(runner);
    world.Step();
    // 5 x 0.02 s is 0.1, so a frame takes away a tenth of the lean: 40 degrees become 36. Over the
    // 75 frames of the next 1.5 s about 0.0004 of it is left, well under the 0.1 allowed.
    EXPECT_NEAR(Lean(runner), released * 0.9f, 0.5f) << "eases back by 5 x frame time";
    world.StepSeconds(1.5f);
    EXPECT_LT(Lean(runner), 0.1f);
}

TEST(StickmanLeanTest, AnExplodedStickmanIgnoresTheFinger) {
    RunWorld world(RunSceneDesc::Crowd(2, 2, 0.0f));
    world.StartRun(2);
    world.Step(3);
    Stickman& runner = world.Member(0);
    runner.Explode({0.5f, 0.5f, 0.5f, 1.0f});
    // Taken after the explosion, so a turn made by Explode itself does not count, just what the
    // finger would add.
    const engine::Quaternion before = runner.transform().localRotation();
    world.Script(engine::InputScript().Drag(7, {100.0f, 480.0f}, {500.0f, 480.0f}, 20));
    // 3 + 25 steps end at frame 28, just past the drag's end at 27. The second member has hardly
    // begun to straighten, and its lean proves that the swipe did reach the crowd.
    world.Step(25);
    EXPECT_LT(engine::Angle(runner.transform().localRotation(), before), 1e-3f);
    EXPECT_GT(Lean(world.Member(1)), 1.0f) << "the living member leaned";
}

TEST(StickmanSubtractionTest, LeavesTheCrowdInPlaceAndTheOthersCloseUp) {
    RunWorld world(RunSceneDesc::Crowd(5, 5, 0.0f));
    world.Step();
    CrowdGenerator& crowd = world.generator();
    ASSERT_EQ(crowd.activeStickmen.size(), 5u);
    int told = 0;
    // The subscription is held in a variable for the whole test, and declared after `told` so that
    // it is destroyed before the counter its callback writes to.
    const engine::Subscription listening = crowd.StickmanAnoundChanged.Subscribe([&] { ++told; });
    // Sorted by world x: pool entries 0 to 4 stand at x = -4, -2, 0, 2, 4.
    Stickman& leaving = *crowd.activeStickmen[2];
    // Positions and order are copied beforehand because activeStickmen changes when the member
    // leaves. With the copies, index i means the same stickman before and after.
    std::vector<Vector3> before;
    for (const auto& member : crowd.activeStickmen) {
        before.push_back(member->transform().position());
    }
    const std::vector<engine::Ref<Stickman>> order = crowd.activeStickmen;
    leaving.ExplodeWithSubtraction();
    // Unlike a death at an obstacle, this switches the whole object off at once, takes the count
    // from 5 to 4 and notifies listeners once.
    EXPECT_FALSE(leaving.gameObject().activeSelf());
    EXPECT_EQ(crowd.GetStickmanAmount(), 4);
    EXPECT_EQ(told, 1);
    world.StepSeconds(1.1f);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const float moved = order[i]->transform().position().x - before[i].x;
        // Entries from the leaver's place onwards shift by -0.6: x = 2 becomes 1.4 and 4 becomes
        // 3.4, while -4 and -2 stay. The leaver at index 2 is part of the loop and shifts as well,
        // although it is inactive.
        EXPECT_NEAR(moved, i >= 2 ? -0.6f : 0.0f, 1e-3f) << "member " << i;
    }
}

TEST(StickmanAnimationTest, StartsAStateFromItsStartOrFromARandomMomentOfTheFirstTwoSeconds) {
    RunWorld world(RunSceneDesc::Crowd(1, 1, 0.0f));
    world.Step();
    Stickman& runner = world.Member(0);
    runner.PlayAnimation("Mine", false);
    EXPECT_TRUE(runner._animator->GetCurrentAnimatorStateInfo(0).IsName("Mine"));
    // No step has run since the call, so a start from the beginning is exactly 0.
    EXPECT_EQ(runner._animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // The two extremes start at the opposite ends of the range, so that the first samples replace
    // them.
    float earliest = 2.0f;
    float latest = 0.0f;
    // If the moments are spread evenly, 200 draws miss the first or the last 0.1 s of the two
    // seconds with a chance of 0.95^200 each, about 1 in 29000, so both ends can be asserted.
    for (int i = 0; i < 200; ++i) {
        runner.PlayAnimation("Run", true);
        const engine::AnimatorStateInfo state = runner._animator->GetCurrentAnimatorStateInfo(0);
        ASSERT_TRUE(state.IsName("Run"));
        // normalizedTime counts cycles and may exceed 1: with a clip of 0.6 s, a start at 2 s
        // reads as about 3.33.
        const float seconds = state.normalizedTime * state.length;
        earliest = std::min(earliest, seconds);
        latest = std::max(latest, seconds);
    }
    EXPECT_GE(earliest, 0.0f);
    EXPECT_LT(earliest, 0.1f);
    EXPECT_LE(latest, 2.0f + 1e-4f);
    EXPECT_GT(latest, 1.9f);
}

TEST(StickmanAnimationTest, AFootstepRaisesDustJustAlongItsForwardAxis) {
    RunWorld world(RunSceneDesc::Crowd(1, 1, 0.0f));
    world.Step();
    Stickman& runner = world.Member(0);
    // Called directly, where in play the running clip's event would do it, so the dust found below
    // stems from this one step.
    runner.Footstep();
    engine::GameObject* dust = nullptr;
    for (const auto& object : world.scene().allObjects()) {
        // The dust is not handed back by the call, so it is found by the name a copy of the prefab
        // carries.
        if (object->name() == "FootstepDust(Clone)") {
            dust = object.get();
        }
    }
    ASSERT_NE(dust, nullptr);
    const Vector3 expected = runner.transform().position() + runner.transform().forward() * 0.1f;
    EXPECT_LT(glm::distance(dust->transform().position(), expected), 1e-4f);
    // The puff keeps the world's orientation and does not take over the stickman's yaw.
    EXPECT_EQ(dust->transform().rotation(), engine::kIdentityRotation);
    // The plain pointer would dangle once the dust is destroyed; the reference turns false instead
    // and can be asked afterwards.
    const engine::Ref<engine::GameObject> puff(*dust);
    world.StepSeconds(1.0f);
    EXPECT_FALSE(puff) << "the dust clears itself away";
}

TEST(StickmanGateTest, MembersAGateAddsDuringTheRunJoinRunning) {
    // Two of the four pool entries start inactive. Entries 2 and 3 are the ones the gate must
    // wake, and they have missed the start of the run, so they have to be set running when they
    // are added.
    RunWorld world(RunSceneDesc::Crowd(2, 4));
    world.StartRun(2);
    world.Step(4);
    world.generator().AddStickmen(2);
    // Two frames are allowed for the new members to take up their state.
    world.Step(2);
    for (int i = 2; i < 4; ++i) {
        const Stickman& added = world.Member(i);
        EXPECT_TRUE(added.isParented) << i;
        EXPECT_TRUE(added._animator->GetCurrentAnimatorStateInfo(0).IsName("Run")) << i;
        EXPECT_EQ(added.stamina(), 5.0f) << "its level's stamina";
    }
}

TEST(StickmanEffectTest, AnEffectSwitchesItselfOffWhenItsParticlesAreDone) {
    RunWorld world(RunSceneDesc::Crowd(1, 1, 0.0f));
    world.Step();
    Stickman& runner = world.Member(0);
    engine::GameObject& explosion = runner.transform().Find("ExplodeFX")->gameObject();
    // Played directly on a living stickman, so switching off and detaching are tested apart from a
    // death. The effect must still be on after 0.3 s and be off, without a parent, by 1.8 s.
    runner.PlayParticleEffect(explosion, true);
    EXPECT_TRUE(explosion.activeSelf());
    world.StepSeconds(0.3f);
    EXPECT_TRUE(explosion.activeSelf());
    world.StepSeconds(1.5f);
    EXPECT_FALSE(explosion.activeSelf());
    EXPECT_EQ(explosion.transform().parent(), nullptr);
}

TEST(StickmanSoundTest, AnEmptyListOfSoundsPlaysNothingAndRaisesNothing) {
    RunWorld world(RunSceneDesc::Crowd(1, 1, 0.0f));
    world.Step();
    engine::LogCapture log;
    // First a list without entries, then one whose single entry refers to no clip: the second does
    // have something to pick, and must cope with it being empty.
    EXPECT_NO_THROW(CrowdServices::PlayRandomClip({}));
    EXPECT_NO_THROW(CrowdServices::PlayRandomClip({engine::Ref<engine::AudioClip>()}));
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Joined();
}

}  // namespace
}  // namespace Velk::Testing
