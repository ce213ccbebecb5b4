// The one-off zoom of a virtual camera's framing distance, and its refusals.
#include <gtest/gtest.h>

#include "AnimationScene.h"
#include "animations/CameraDistanceAnimation.h"
#include "engine/vcam/FramingBody.h"

namespace Velk::Animations::testing {
namespace {

// Loads a scene with one object, Cam, steps game time, and reads the framing distance back from
// its FramingBody. Camera writes the scene text, with the camera components placed before the
// animation or left out altogether. Distance needs the body, so the test without one looks at the
// log and the tween count instead. Where there is a camera, the distance starts at 5.
std::string Camera(std::string_view animationFields, bool withCamera = true) {
    const std::string camera = withCamera ? R"({"type": "VirtualCamera"},
        {"type": "FramingBody", "fields": {"cameraDistance": 5}},)"
                                          : "";
    return fmt::format(R"({{"objects": [{{"name": "Cam", "components": [{}
        {{"type": "CameraDistanceAnimation", "fields": {{{}}}}}]}}]}})",
                       camera, animationFields);
}

float Distance(AnimationScene& scene) {
    return scene.Object("Cam").GetComponent<engine::FramingBody>()->CameraDistance();
}

TEST(CameraDistanceAnimationTest, ZoomsOnceAfterItsDelay) {
    AnimationScene scene(Camera(R"("_startDelay": 0.5, "_to": 9, "_duration": 1)"));
    scene.Seconds(0.4f);
    EXPECT_EQ(Distance(scene), 5.0f);
    // 0.4 s plus 0.6 s is 1 s, so after the 0.5 s delay half of the 1 s zoom is done: 5 + (9 - 5)
    // * 0.5 = 7.
    scene.Seconds(0.6f);
    EXPECT_NEAR(Distance(scene), 7.0f, 0.1f) << "half way, linearly";
    scene.Seconds(1.0f);
    EXPECT_NEAR(Distance(scene), 9.0f, 1e-4f);
}

TEST(CameraDistanceAnimationTest, ANegativeDelaySwitchesItOff) {
    AnimationScene scene(Camera(R"("_startDelay": -1, "_to": 9)"));
    scene.Seconds(3.0f);
    EXPECT_EQ(Distance(scene), 5.0f);
    EXPECT_FALSE(scene.Object("Cam").GetComponent<CameraDistanceAnimation>()->enabled());
}

TEST(CameraDistanceAnimationTest, WithoutAVirtualCameraItFailsAtStartAndAnimatesNothing) {
    // Opened before the scene, so that errors logged while it loads are caught too.
    engine::LogCapture log;
    AnimationScene scene(Camera(R"("_to": 9)", false));
    scene.Seconds(1.0f);
    EXPECT_TRUE(log.ContainsError("needs a virtual camera with a framing body")) << log.Joined();
    EXPECT_EQ(scene.engine().tweens().ActiveCount(), 0);
}

}  // namespace
}  // namespace Velk::Animations::testing
