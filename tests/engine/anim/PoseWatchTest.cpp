// Pose drivers nobody is looking at: play goes on while the bones stay behind, PoseNow catches
// them up, ShowClipPose poses a clip for a picture, and shownClip tells which clip alone poses.
#include <gtest/gtest.h>

#include "AnimTestEngine.h"
#include "engine/anim/AnimationPlayer.h"

namespace engine::testing {
namespace {

class PoseWatchTest : public AnimTestEngine {
protected:
    PoseWatchTest() : animator_(LoadRig()), bone_(BoneOf(animator_)) {}

    float X() const { return bone_.localPosition().x; }
    const EventCounter& Events() const { return *animator_.GetComponent<EventCounter>(); }

    Animator& animator_;
    Transform& bone_;
};

TEST_F(PoseWatchTest, UnwatchedBonesStayBehindWhilePlayAndEventsGoOn) {
    Step(10);
    const float before = X();
    animator_.SetPoseWatched(false);
    Step(20);  // past the "Mark" event at half a second
    EXPECT_FLOAT_EQ(X(), before);
    EXPECT_TRUE(animator_.poseBehind());
    EXPECT_NEAR(animator_.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.58f, 1e-4f);
    EXPECT_EQ(Events().marks, 1);

    animator_.PoseNow();
    EXPECT_NEAR(X(), 0.58f, 1e-4f);
    EXPECT_FALSE(animator_.poseBehind());
}

TEST_F(PoseWatchTest, WatchedAgainTheBonesFollowFromTheNextFrame) {
    animator_.SetPoseWatched(false);
    Step(10);
    animator_.SetPoseWatched(true);
    Step();
    EXPECT_NEAR(X(), 0.2f, 1e-4f);
    EXPECT_FALSE(animator_.poseBehind());
}

TEST_F(PoseWatchTest, ShowClipPosePosesAClipForAPictureUntilPoseNow) {
    Step(10);
    // Slot 1 is the "Hold" state, which keeps the bone at x = 10.
    ASSERT_TRUE(animator_.ShowClipPose(1, 0.0f));
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_TRUE(animator_.poseBehind());
    animator_.PoseNow();
    EXPECT_NEAR(X(), 0.18f, 1e-4f);
    EXPECT_FALSE(animator_.ShowClipPose(99, 0.0f)) << "no such slot";
    EXPECT_NEAR(X(), 0.18f, 1e-4f);
}

TEST_F(PoseWatchTest, TheShownClipIsNamedExceptWhileTwoAreMixed) {
    Step(10);
    std::optional<PoseDriver::ShownClip> shown = animator_.shownClip();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->clip->name(), "Anim_Slide");
    EXPECT_EQ(shown->slot, 0u);
    EXPECT_NEAR(shown->time, 0.18f, 1e-4f);
    EXPECT_TRUE(shown->loop);

    animator_.CrossFadeInFixedTime("Hold", 0.1f);
    Step();
    EXPECT_FALSE(animator_.shownClip().has_value());
    Step(10);
    ASSERT_TRUE(animator_.shownClip().has_value());
    EXPECT_EQ(animator_.shownClip()->slot, 1u);
}

TEST_F(PoseWatchTest, AFadeCutShortWhileBehindFadesOnFromThePosePlaying) {
    animator_.SetPoseWatched(false);
    Step(10);  // the bone stays at rest (x = 0) while play reaches x = 0.18
    animator_.CrossFadeInFixedTime("Hold", 1.0f);
    Step();
    animator_.CrossFadeInFixedTime("Slide", 1.0f);
    animator_.SetPoseWatched(true);
    Step();
    // The new fade starts from the pose that played when it was cut, not from the bones at rest.
    EXPECT_NEAR(X(), 0.18f, 1e-4f);
}

TEST(PoseWatchPlayerTest, APlayerAtRestCatchesUpOnceWatchedAgain) {
    TestEngine engine(AnimTestContent(), RegisterAnimTypes);
    engine.LoadText(R"({"objects": [ { "name": "Chest", "components": [
        { "type": "AnimationPlayer", "fields": { "clip": { "asset": "Anim_Once" } } } ],
        "children": [ { "name": "Bone" } ] } ]})");
    auto* player = engine.scene().GetRootGameObjects().front()->GetComponent<AnimationPlayer>();
    Transform& bone = *player->transform().Find("Bone");
    player->SetPoseWatched(false);
    engine.Step(100);  // long past the end of the clip
    const Vector3 behind = bone.localPosition();
    EXPECT_FALSE(player->IsPlaying());
    player->SetPoseWatched(true);
    engine.Step();
    EXPECT_NE(bone.localPosition(), behind);
    EXPECT_FALSE(player->poseBehind());
}

}  // namespace
}  // namespace engine::testing
