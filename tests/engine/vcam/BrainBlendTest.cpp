// The brain: which virtual camera is live, and how the real camera blends between them.
#include <gtest/gtest.h>

#include "VcamTesting.h"
#include "engine/scene/SceneApi.h"
#include "engine/scene/Transform.h"
#include "engine/vcam/CameraBlend.h"

namespace engine {
namespace {

using vcamtesting::MainCamera;
using vcamtesting::SceneOf;

// A at the origin looking along +Z with the default lens; B ten units to the right, turned to
// look along +X, with a narrower lens; C ten units ahead, turned the other way.
std::string ThreeCameras(std::string_view brainFields, int priorityA = 10, int priorityB = 5) {
    // Doubled braces are literal JSON braces for fmt; the three single pairs take the main camera,
    // A's priority and B's. B differs from A by 10 in x, 90 in yaw and 30 in field of view, so a
    // blend weight can be read from each of them. C's priority of 0 keeps it out until a test
    // raises it or turns the others off.
    return SceneOf(fmt::format(R"({},
        {{"name": "A", "components": [{{"type": "VirtualCamera", "fields": {{"priority": {}}}}}]}},
        {{"name": "B", "position": [10, 0, 0], "rotation": [0, 90, 0], "components": [
            {{"type": "VirtualCamera", "fields": {{"priority": {}, "fieldOfView": 30}}}}]}},
        {{"name": "C", "position": [0, 0, 10], "rotation": [0, -90, 0], "components": [
            {{"type": "VirtualCamera", "fields": {{"priority": 0}}}}]}})",
                               MainCamera(brainFields), priorityA, priorityB));
}

class BrainBlendTest : public vcamtesting::VcamTest {
protected:
    // Checks the real camera, not a virtual one. The expected rotation has no pitch or roll, so a
    // tilt fails as well as a wrong yaw.
    void ExpectShown(Vector3 position, float yaw, float fieldOfView) {
        EXPECT_NEAR(glm::distance(main_->position(), position), 0.0f, 1e-3f)
            << "at " << main_->position().x << ", " << main_->position().y << ", "
            << main_->position().z;
        EXPECT_NEAR(Angle(main_->rotation(), Euler({0.0f, yaw, 0.0f})), 0.0f, 0.05f);
        EXPECT_NEAR(camera_->fieldOfView, fieldOfView, 1e-3f);
    }
};

TEST_F(BrainBlendTest, SwitchingPrioritiesBlendsAlongTheChosenCurve) {
    struct Row {
        const char* what;
        const char* brainFields;
        int framesAfterSwitch;  // of 0.02 s
        float x;
        float yaw;
        float fieldOfView;
        bool blending;
    };
    // Expected values are A's plus the weight times the difference to B. Ease-in-out after 0.5 s
    // of 2 s has t = 0.25 and weight t * t * (3 - 2 * t) = 0.15625, giving x 1.5625, yaw 14.0625
    // and field of view 60 - 30 * 0.15625 = 55.3125. Once the full length has passed, or with a
    // cut, the brain no longer reports a blend.
    const Row rows[] = {
        {"default ease-in-out, at the switch", "", 0, 0.0f, 0.0f, 60.0f, true},
        {"default ease-in-out, 0.5 s", "", 25, 1.5625f, 14.0625f, 55.3125f, true},
        {"default ease-in-out, 1 s", "", 50, 5.0f, 45.0f, 45.0f, true},
        {"default ease-in-out, 2 s", "", 100, 10.0f, 90.0f, 30.0f, false},
        {"a cut as the default", R"("defaultBlend": {"style": "Cut"})", 0, 10.0f, 90.0f, 30.0f,
         false},
        {"a longer default", R"("defaultBlend": {"style": "Linear", "seconds": 4})", 100, 5.0f,
         45.0f, 45.0f, true},
        {"pair override, 0.5 s of 1 s linear",
         R"("customBlends": [{"from": "A", "to": "B", "style": "Linear", "seconds": 1}])", 25, 5.0f,
         45.0f, 45.0f, true},
        {"pair override, 1 s of 1 s linear",
         R"("customBlends": [{"from": "A", "to": "B", "style": "Linear", "seconds": 1}])", 50,
         10.0f, 90.0f, 30.0f, false},
        {"an override for another pair does not apply",
         R"("customBlends": [{"from": "B", "to": "A", "style": "Cut"}])", 50, 5.0f, 45.0f, 45.0f,
         true},
        {"any camera to B", R"("customBlends": [{"from": "*", "to": "B", "style": "Cut"}])", 0,
         10.0f, 90.0f, 30.0f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Load(ThreeCameras(row.brainFields));
        engine_.Step();
        ExpectShown({0, 0, 0}, 0.0f, 60.0f);
        EXPECT_EQ(brain_->ActiveVirtualCamera(), &Vcam("A"));
        EXPECT_FALSE(brain_->IsBlending()) << "the first camera is shown at once";

        Vcam("B").SetPriority(20);
        EXPECT_EQ(brain_->ActiveVirtualCamera(), &Vcam("B"));
        // The extra step is the one that starts the blend and shows weight 0, so 25 further frames
        // are 0.5 s in.
        engine_.Step(1 + row.framesAfterSwitch);
        ExpectShown({row.x, 0, 0}, row.yaw, row.fieldOfView);
        EXPECT_EQ(brain_->ActiveVirtualCamera(), &Vcam("B"));
        EXPECT_EQ(brain_->IsBlending(), row.blending);
    }
}

TEST_F(BrainBlendTest, ASwitchMidBlendBlendsOnFromWhereTheCameraIs) {
    Load(ThreeCameras(""));
    engine_.Step();
    Vcam("B").SetPriority(20);
    engine_.Step(51);  // 1 s into A to B
    const Vector3 halfway = main_->position();
    const Quaternion halfwayTurn = main_->rotation();
    ASSERT_NEAR(halfway.x, 5.0f, 1e-3f);

    Vcam("C").SetPriority(30);
    engine_.Step();
    EXPECT_EQ(brain_->ActiveVirtualCamera(), &Vcam("C"));
    EXPECT_TRUE(brain_->IsBlending());
    EXPECT_NEAR(glm::distance(main_->position(), halfway), 0.0f, 1e-4f) << "no jump at the switch";
    EXPECT_NEAR(Angle(main_->rotation(), halfwayTurn), 0.0f, 0.05f);

    engine_.Step(50);  // 1 s of the 2 s ease-in-out: half-way from there to C
    // The blend to C starts from the pose held at the switch: half-way between (5, 0, 0) and (0,
    // 0, 10) is (2.5, 0, 5). Were the first blend still running underneath, it would have reached
    // B by now and the result would be (5, 0, 5).
    EXPECT_NEAR(glm::distance(main_->position(), glm::mix(halfway, Vector3(0, 0, 10), 0.5f)), 0.0f,
                1e-3f);
    EXPECT_NEAR(Angle(main_->rotation(), glm::slerp(halfwayTurn, Euler({0, -90, 0}), 0.5f)), 0.0f,
                0.05f);
    engine_.Step(50);
    EXPECT_FALSE(brain_->IsBlending());
    ExpectShown({0, 0, 10}, -90.0f, 60.0f);
}

TEST_F(BrainBlendTest, ABlendFollowsTheCameraItLeavesWhileThatOneMoves) {
    Load(ThreeCameras(R"("defaultBlend": {"style": "Linear", "seconds": 1})"));
    engine_.Step();
    Vcam("B").SetPriority(20);
    engine_.Step();
    // Moved after the blend began. Half-way through 1 s linear, the mix of (0, 4, 0) and (10, 0,
    // 0) is (5, 2, 0); a pose frozen at the switch would give y 0.
    Vcam("A").transform().SetPosition({0, 4, 0});
    engine_.Step(25);
    EXPECT_NEAR(glm::distance(main_->position(), Vector3(5, 2, 0)), 0.0f, 1e-3f);
}

TEST_F(BrainBlendTest, TheNextCameraTakesOverWhenTheLiveOneGoes) {
    enum class Way { DisableComponent, DeactivateObject, Destroy };
    const struct {
        const char* what;
        Way way;
    } rows[] = {
        {"component disabled", Way::DisableComponent},
        {"object deactivated", Way::DeactivateObject},
        {"object destroyed", Way::Destroy},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // B outranks A here, so taking B away is what causes the switch.
        Load(ThreeCameras("", 10, 20));
        engine_.Step();
        ExpectShown({10, 0, 0}, 90.0f, 30.0f);

        VirtualCamera& b = Vcam("B");
        switch (row.way) {
            case Way::DisableComponent:
                b.SetEnabled(false);
                break;
            case Way::DeactivateObject:
                b.gameObject().SetActive(false);
                break;
            case Way::Destroy:
                Destroy(b.gameObject());
                break;
        }
        EXPECT_EQ(brain_->ActiveVirtualCamera(), &Vcam("A"));
        // In all three ways the blend starts from the pose B had, even when B has been destroyed,
        // so the camera does not jump.
        engine_.Step();
        EXPECT_TRUE(brain_->IsBlending());
        ExpectShown({10, 0, 0}, 90.0f, 30.0f);
        engine_.Step(50);
        ExpectShown({5, 0, 0}, 45.0f, 45.0f);
        engine_.Step(50);
        EXPECT_FALSE(brain_->IsBlending());
        ExpectShown({0, 0, 0}, 0.0f, 60.0f);

        // SetEnabled can bring back only the disabled component: the deactivated object would
        // still be inactive, and b must not be used once its object is destroyed.
        if (row.way == Way::DisableComponent) {
            b.SetEnabled(true);
            EXPECT_EQ(brain_->ActiveVirtualCamera(), &b) << "back on, its priority wins again";
        }
    }
}

TEST_F(BrainBlendTest, TiesGoToTheCameraMostRecentlyEnabledOrRaised) {
    Load(ThreeCameras("", 10, 10));
    VirtualCamera& a = Vcam("A");
    VirtualCamera& b = Vcam("B");
    // B comes after A in the scene, so it was enabled later. This test needs no steps, as
    // ActiveVirtualCamera() reflects each change at once.
    EXPECT_EQ(brain_->ActiveVirtualCamera(), &b) << "enabled after A";

    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_EQ(brain_->ActiveVirtualCamera(), &a) << "enabled again, so most recent";

    // At 11 B is live, and coming down to 10 puts it behind A instead of counting as recent.
    b.SetPriority(11);
    b.SetPriority(10);
    EXPECT_EQ(brain_->ActiveVirtualCamera(), &a) << "lowered into a tie, B gives way";

    b.SetPriority(9);
    b.SetPriority(10);
    EXPECT_EQ(brain_->ActiveVirtualCamera(), &b) << "raised into a tie, B takes it";

    b.SetPriority(10);
    EXPECT_EQ(brain_->ActiveVirtualCamera(), &b) << "setting the same priority changes nothing";
}

TEST_F(BrainBlendTest, BlendsFollowGameTimeUnlessTheBrainIgnoresTheTimeScale) {
    for (const bool ignoreTimeScale : {false, true}) {
        SCOPED_TRACE(ignoreTimeScale ? "real time" : "game time");
        Load(ThreeCameras(fmt::format(R"("ignoreTimeScale": {})", ignoreTimeScale)));
        engine_.Step();
        Vcam("B").SetPriority(20);
        engine_.time().SetTimeScale(0.0f);
        // One step to start and 50 for 1 s, which is half-way by real time. By game time nothing
        // passes, so the blend stays at weight 0 and still counts as running.
        engine_.Step(51);
        EXPECT_NEAR(main_->position().x, ignoreTimeScale ? 5.0f : 0.0f, 1e-3f);
        EXPECT_TRUE(brain_->IsBlending());
        // Both passes use the same engine, so the stopped clock is set going again before the next
        // Load.
        engine_.time().SetTimeScale(1.0f);
    }
}

TEST_F(BrainBlendTest, WithNoVirtualCameraTheRealCameraStaysWhereItWas) {
    Load(ThreeCameras("", 10, 20));
    engine_.Step();
    for (const char* name : {"A", "B", "C"}) {
        Vcam(name).SetEnabled(false);
    }
    EXPECT_EQ(brain_->ActiveVirtualCamera(), nullptr);
    engine_.Step(10);
    EXPECT_FALSE(brain_->IsBlending());
    ExpectShown({10, 0, 0}, 90.0f, 30.0f);

    // The kept pose is B's, so the step that starts the blend to C shows (10, 0, 0) again and does
    // not cut to C.
    Vcam("C").SetEnabled(true);
    engine_.Step();
    EXPECT_TRUE(brain_->IsBlending()) << "after a gap it blends from the pose it kept";
    ExpectShown({10, 0, 0}, 90.0f, 30.0f);
}

TEST_F(BrainBlendTest, ABrainWithoutACameraReportsItOnceAndDrivesNothing) {
    // Created before Load, so that it also catches an error logged while loading.
    LogCapture log;
    Load(SceneOf(R"({"name": "Main", "components": [{"type": "CameraBrain"}]},
        {"name": "A", "position": [3, 0, 0], "components": [{"type": "VirtualCamera"}]})"));
    engine_.Step(3);
    EXPECT_EQ(log.ErrorCount(), 1u) << log.Joined();
    EXPECT_TRUE(log.ContainsError("no Camera")) << log.Joined();
    // A is at x 3, so a position at the origin shows that nothing was driven. ExpectShown would
    // also read camera_, and this object has no Camera.
    EXPECT_EQ(main_->position(), Vector3(0.0f));
}

TEST(FindBlendTest, ExactPairsComeFirstThenAnyToThenFromAny) {
    // The wildcard entries stand first, so taking the first match in list order would give 1 for A
    // to B instead of 3. The lengths differ, which lets seconds tell which entry was chosen.
    const std::vector<CustomBlend> blends = {
        {"A", "*", BlendStyle::Linear, 1.0f},
        {"*", "B", BlendStyle::Linear, 2.0f},
        {"A", "B", BlendStyle::Linear, 3.0f},
        {"A", "B", BlendStyle::Linear, 4.0f},
    };
    const BlendDefinition fallback{BlendStyle::Cut, 0.0f};
    const struct {
        const char* from;
        const char* to;
        float seconds;
    } rows[] = {
        {"A", "B", 3.0f},  // the first exact entry
        {"C", "B", 2.0f},  // any camera to B
        {"A", "C", 1.0f},  // A to any camera
        {"C", "D", 0.0f},  // nothing matches: the fallback
        {"", "B", 2.0f},   // no camera before: only "any" entries can match
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.from) + " to " + row.to);
        EXPECT_EQ(FindBlend(blends, row.from, row.to, fallback).seconds, row.seconds);
    }
}

TEST(BlendDefinitionTest, WeightsFollowTheStyle) {
    const BlendDefinition ease{BlendStyle::EaseInOut, 2.0f};
    const BlendDefinition linear{BlendStyle::Linear, 2.0f};
    const BlendDefinition cut{BlendStyle::Cut, 2.0f};
    const BlendDefinition empty{BlendStyle::Linear, 0.0f};
    // Weights stay within 0..1 outside the blend: 5 s into 2 s gives 1, and -1 s gives 0. Linear
    // at 0.5 s is 0.5 / 2 = 0.25.
    EXPECT_FLOAT_EQ(ease.WeightAt(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(ease.WeightAt(0.5f), 0.15625f);
    EXPECT_FLOAT_EQ(ease.WeightAt(1.0f), 0.5f);
    EXPECT_FLOAT_EQ(ease.WeightAt(5.0f), 1.0f);
    EXPECT_FLOAT_EQ(linear.WeightAt(0.5f), 0.25f);
    EXPECT_FLOAT_EQ(linear.WeightAt(-1.0f), 0.0f);
    EXPECT_TRUE(cut.IsCut());
    EXPECT_TRUE(empty.IsCut()) << "a blend of no length is a cut";
    // A length of zero gives the full weight at once instead of dividing 0 by 0.
    EXPECT_FLOAT_EQ(empty.WeightAt(0.0f), 1.0f);
}

}  // namespace
}  // namespace engine
