// The bodies that drive a virtual camera: framing at a distance from the follow target, with
// offsets, screen position and damping, and aiming at the look-at target.
#include <gtest/gtest.h>

#include "VcamTesting.h"
#include "engine/scene/Transform.h"
#include "engine/vcam/FramingBody.h"
#include "engine/vcam/LookAtBody.h"

namespace engine {
namespace {

using vcamtesting::MainCamera;
using vcamtesting::SceneOf;

// "Target" (id 1) and "Cam", a virtual camera following it with a framing body.
std::string FramingScene(std::string_view cameraRotation, std::string_view targetRotation,
                         std::string_view framingFields, std::string_view mainCamera = "") {
    // Doubled braces are literal and {} takes an argument, so {{{}}} wraps the given fields in a
    // JSON object, which may be empty. The arguments follow the placeholders, not the parameters:
    // the target's rotation comes before the camera's.
    return SceneOf(fmt::format(
        R"({},
        {{"name": "Target", "id": 1, "rotation": {}}},
        {{"name": "Cam", "position": [3, 0, 0], "rotation": {}, "components": [
            {{"type": "VirtualCamera", "fields": {{"follow": {{"ref": 1}}}}}},
            {{"type": "FramingBody", "fields": {{{}}}}}]}})",
        mainCamera.empty() ? MainCamera() : std::string(mainCamera), targetRotation, cameraRotation,
        framingFields));
}

class CameraBodiesTest : public vcamtesting::VcamTest {
protected:
    Transform& Target() { return engine_.scene().Find("Target")->transform(); }
    FramingBody& Framing() { return *engine_.scene().Find("Cam")->GetComponent<FramingBody>(); }
};

// The wanted position is the target's, plus the offset turned by the target's rotation, minus the
// camera's forward axis times the distance. Pitched down 30 degrees, forward is (0, -0.5, 0.866),
// so ten units back is (0, 5, -8.66). A target turned 90 degrees turns the offset (0, 0, 3) into
// (3, 0, 0).
TEST_F(CameraBodiesTest, FramingKeepsTheDistanceBehindTheTargetAlongTheCameraAxis) {
    const struct {
        const char* what;
        const char* cameraRotation;
        const char* targetRotation;
        const char* fields;
        Vector3 expected;
    } rows[] = {
        {"straight", "[0, 0, 0]", "[0, 0, 0]", R"("damping": [0, 0, 0])", {0, 0, -10}},
        {"camera turned right", "[0, 90, 0]", "[0, 0, 0]", R"("damping": [0, 0, 0])", {-10, 0, 0}},
        {"camera pitched down",
         "[30, 0, 0]",
         "[0, 0, 0]",
         R"("damping": [0, 0, 0])",
         {0, 5, -8.660254f}},
        {"shorter distance",
         "[0, 0, 0]",
         "[0, 0, 0]",
         R"("cameraDistance": 4, "damping": [0, 0, 0])",
         {0, 0, -4}},
        {"tracked offset",
         "[0, 0, 0]",
         "[0, 0, 0]",
         R"("trackedObjectOffset": [0, 2, 0], "damping": [0, 0, 0])",
         {0, 2, -10}},
        {"tracked offset in the target's axes",
         "[0, 0, 0]",
         "[0, 90, 0]",
         R"("trackedObjectOffset": [0, 0, 3], "damping": [0, 0, 0])",
         {3, 0, -10}},
        {"damping does not hold back the first frame",
         "[0, 0, 0]",
         "[0, 0, 0]",
         R"("damping": [1, 1, 1])",
         {0, 0, -10}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Load(FramingScene(row.cameraRotation, row.targetRotation, row.fields));
        // Cam starts at (3, 0, 0), which no row expects, so a body that did nothing would fail.
        engine_.Step();
        EXPECT_NEAR(glm::distance(main_->position(), row.expected), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(Vcam("Cam").transform().position(), row.expected), 0.0f, 1e-4f)
            << "the virtual camera's own transform shows where it is";
    }
}

TEST_F(CameraBodiesTest, DampingCatchesUpPerAxisOfTheCamera) {
    // Damping is the time in which 99% of a gap closes: after t seconds, 0.01^(t / damping) of it
    // is left. With a damping of 1 and a frame of 0.02 s, 0.912 is left, so a gap of 5 closes by
    // about 0.44.
    const float firstFrame = 5.0f * (1.0f - std::pow(0.01f, 0.02f));
    // The target's move shifts the wanted position from (0, 0, -10) to (5, 0, -5), a gap of 5 on
    // both x and z, so firstFrame serves both. After 50 frames, one second, 1% of each gap is
    // left.
    const struct {
        const char* what;
        const char* damping;
        Vector3 afterOneFrame;
        Vector3 afterOneSecond;
    } rows[] = {
        {"rigid", "[0, 0, 0]", {5, 0, -5}, {5, 0, -5}},
        {"damped on every axis",
         "[1, 1, 1]",
         {firstFrame, 0, -10 + firstFrame},
         {4.95f, 0, -5.05f}},
        {"damped along the view only", "[0, 0, 1]", {5, 0, -10 + firstFrame}, {5, 0, -5.05f}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Load(FramingScene("[0, 0, 0]", "[0, 0, 0]", fmt::format(R"("damping": {})", row.damping)));
        // This frame settles the camera at (0, 0, -10) undamped. If the target moved before it,
        // there would be no gap to catch up.
        engine_.Step();
        Target().SetPosition({5, 0, 5});
        engine_.Step();
        EXPECT_NEAR(glm::distance(main_->position(), row.afterOneFrame), 0.0f, 1e-3f);
        engine_.Step(49);
        EXPECT_NEAR(glm::distance(main_->position(), row.afterOneSecond), 0.0f, 2e-3f);
    }
}

TEST_F(CameraBodiesTest, ScreenPositionPutsTheTargetThereInTheView) {
    // In perspective the size of the view at the target grows with the distance, in orthographic
    // it does not, so both are tried. The given fields replace the helper's default, hence the
    // repeated isMainCamera.
    for (const char* cameraFields :
         {R"("isMainCamera": true)", R"("isMainCamera": true, "orthographic": true)"}) {
        SCOPED_TRACE(cameraFields);
        Load(FramingScene("[0, 0, 0]", "[0, 0, 0]",
                          R"("screenX": 0.75, "screenY": 0.25, "damping": [0, 0, 0])",
                          MainCamera("", cameraFields)));
        engine_.Step();
        const Vector3 seen = camera_->WorldToViewportPoint(Target().position());
        EXPECT_NEAR(seen.x, 0.75f, 1e-4f);
        EXPECT_NEAR(seen.y, 0.25f, 1e-4f);
        // Depth runs along the view axis, so it equals the default distance of 10 though the
        // target is off centre.
        EXPECT_NEAR(seen.z, 10.0f, 1e-4f);
    }
}

TEST_F(CameraBodiesTest, WithoutAFollowTargetTheCameraKeepsItsOwnPose) {
    Load(FramingScene("[0, 0, 0]", "[0, 0, 0]", ""));
    // Cleared before the first frame, which would otherwise take the camera away from (3, 0, 0).
    Vcam("Cam").SetFollow(nullptr);
    engine_.Step();
    EXPECT_NEAR(glm::distance(main_->position(), Vector3(3, 0, 0)), 0.0f, 1e-5f);

    // A target given to a camera on screen is reached with the damping, not by a jump.
    Vcam("Cam").SetFollow(&Target());
    engine_.Step();
    // The gap to (0, 0, -10) is about 10.44. The default damping of 1 closes 8.8% of it in one
    // frame, about 0.92; a jump would give the whole 10.44.
    const float moved = glm::distance(main_->position(), Vector3(3, 0, 0));
    EXPECT_GT(moved, 0.1f);
    EXPECT_LT(moved, 2.0f);
    engine_.Step(60);
    EXPECT_NEAR(glm::distance(main_->position(), Vector3(0, 0, -10)), 0.0f, 0.05f);
}

TEST_F(CameraBodiesTest, TweensAnimateTheCameraDistanceThroughItsAccessors) {
    Load(FramingScene("[0, 0, 0]", "[0, 0, 0]", R"("damping": [0, 0, 0])"));
    engine_.Step();
    FramingBody& framing = Framing();
    engine_.tweens().To<float>([&framing] { return framing.CameraDistance(); },
                               [&framing](float distance) { framing.SetCameraDistance(distance); },
                               20.0f, 1.0f);
    // Half of the one-second tween has run. The bounds are wide so that they hold for different
    // easings, and zero damping lets the position show the distance directly.
    engine_.Step(25);
    EXPECT_GT(-main_->position().z, 10.5f);
    EXPECT_LT(-main_->position().z, 19.5f);
    engine_.Step(30);
    EXPECT_NEAR(main_->position().z, -20.0f, 1e-4f);
}

// "Target" (id 1) at (5, 0, 0) and "Cam" at (0, 0, -10) aiming at it.
std::string LookAtScene(std::string_view lookAtFields) {
    return SceneOf(fmt::format(R"({},
        {{"name": "Target", "id": 1, "position": [5, 0, 0]}},
        {{"name": "Cam", "position": [0, 0, -10], "components": [
            {{"type": "VirtualCamera", "fields": {{"lookAt": {{"ref": 1}}}}}},
            {{"type": "LookAtBody", "fields": {{{}}}}}]}})",
                               MainCamera(), lookAtFields));
}

TEST_F(CameraBodiesTest, LookAtAimsAtTheTargetPlusItsOffset) {
    const struct {
        const char* fields;
        Vector3 direction;
    } rows[] = {
        {"", {5, 0, 10}},
        {R"("offset": [0, 3, 0])", {5, 3, 10}},
        {R"("damping": 2)", {5, 0, 10}},  // the first frame is aimed at once
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fields);
        Load(LookAtScene(row.fields));
        engine_.Step();
        EXPECT_NEAR(glm::distance(main_->forward(), glm::normalize(row.direction)), 0.0f, 1e-4f);
        // The forward axis alone would not reveal a roll about it, so the whole rotation is
        // compared.
        EXPECT_NEAR(Angle(main_->rotation(), LookRotation(row.direction)), 0.0f, 0.05f)
            << "world up stays up";
        EXPECT_EQ(main_->position(), Vector3(0, 0, -10));
    }
}

TEST_F(CameraBodiesTest, DampedLookAtTurnsTowardsAMovingTarget) {
    Load(LookAtScene(R"("damping": 0.5)"));
    engine_.Step();
    const Quaternion before = main_->rotation();
    engine_.scene().Find("Target")->transform().SetPosition({-5, 0, 0});
    const Quaternion wanted = LookRotation({-5, 0, 10});
    // The target swings from 26.6 degrees on one side to 26.6 on the other, a gap of 53.1. One
    // frame leaves 0.01^0.04 = 0.832 of it, about 44.2 degrees.
    const float gap = Angle(before, wanted);
    engine_.Step();
    const float fraction = 1.0f - std::pow(0.01f, 0.02f / 0.5f);
    EXPECT_NEAR(Angle(main_->rotation(), wanted), gap * (1.0f - fraction), 0.05f);
    // One second is twice the damping time, so only 0.01 squared of the gap is left, about 0.005
    // degrees.
    engine_.Step(49);
    EXPECT_LT(Angle(main_->rotation(), wanted), 0.05f);
}

}  // namespace
}  // namespace engine
