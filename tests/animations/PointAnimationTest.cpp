// Patrols through way points, and the tween presets.
#include <gtest/gtest.h>

#include "AnimationScene.h"
#include "animations/AnimationPresets.h"

namespace Velk::Animations::testing {
namespace {

// Steps scenes frame by frame and compares transforms with the points or presets that drive them.
// The patrol test records each arrival as it happens, since the end position alone would not show
// the order. The preset test plays several tweens on one transform and looks only at the result.
TEST(PointAnimationTest, VisitsItsPointsInOrderFacingItsWayAndStartsOver) {
    AnimationScene scene(R"({"objects": [{"name": "Walker", "components": [
        {"type": "PointAnimation", "fields": {"_speed": 10, "_rotationSpeed": 3600}}],
        "children": [{"name": "A", "position": [0, 0, 5]}, {"name": "B", "position": [5, 0, 5]},
                     {"name": "C", "position": [5, 0, 0]}]}]})");
    engine::Transform& walker = scene.Object("Walker").transform();
    std::vector<engine::Vector3> visits;
    // Four visits are the three points and the first again; the cap of 200 frames, 4 s of game
    // time, ends the loop if they do not come.
    for (int frame = 0; frame < 200 && visits.size() < 4; ++frame) {
        scene.engine().Step();
        const engine::Vector3 at = walker.position();
        for (const engine::Vector3 point :
             {engine::Vector3(0, 0, 5), engine::Vector3(5, 0, 5), engine::Vector3(5, 0, 0)}) {
            // Comparing with the last visit makes several frames spent at one point count once,
            // yet lets A be recorded again after C.
            if (glm::length(at - point) < 0.01f && (visits.empty() || visits.back() != point)) {
                visits.push_back(point);
            }
        }
        if (frame == 3) {
            EXPECT_NEAR(walker.forward().z, 1.0f, 1e-3f) << "facing A on the way there";
        }
    }
    EXPECT_EQ(visits, (std::vector<engine::Vector3>{{0, 0, 5}, {5, 0, 5}, {5, 0, 0}, {0, 0, 5}}));
    // The points are loaded as children of the walker; with no parent they are not carried along
    // when it moves.
    EXPECT_EQ(scene.Object("A").transform().parent(), nullptr) << "points stay put";
}

TEST(PointAnimationTest, WithoutPointsItStaysStill) {
    AnimationScene scene(R"({"objects": [{"name": "Walker", "position": [1, 2, 3],
        "components": [{"type": "PointAnimation"}]}]})");
    scene.Seconds(1.0f);
    EXPECT_EQ(scene.Object("Walker").transform().position(), engine::Vector3(1, 2, 3));
}

TEST(AnimationPresetsTest, EachPresetTweensItsProperty) {
    AnimationScene scene(R"({"objects": [{"name": "Box", "position": [1, 0, 0]}]})");
    engine::Transform& box = scene.Object("Box").transform();
    ::Utilities::Move move;
    move.to = {0.0f, 2.0f, 0.0f};
    ::Utilities::Scale scale;
    scale.to = 3.0f;
    ::Utilities::Rotation rotation;
    rotation.to = {0.0f, 90.0f, 0.0f};
    const ::Utilities::AnimationSettingsBase* presets[] = {&move, &scale, &rotation};
    // All three start before the first step and run side by side, each on its own property of the
    // same transform.
    for (const ::Utilities::AnimationSettingsBase* preset : presets) {
        preset->Play(box);
    }
    scene.Seconds(1.0f);
    EXPECT_NEAR(box.position().y, 2.0f, 1e-4f) << "a move is relative by default";
    // The x shows that the move is relative: (1, 0, 0) plus (0, 2, 0) keeps x at 1, while an
    // absolute move would end at 0.
    EXPECT_NEAR(box.position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(box.localScale().x, 3.0f, 1e-4f);
    EXPECT_NEAR(box.eulerAngles().y, 90.0f, 1e-2f);
}

}  // namespace
}  // namespace Velk::Animations::testing
