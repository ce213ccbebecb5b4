// The clip player of props: plays at once or cross-fades, stops, ends a clip that does not loop.
#include <gtest/gtest.h>

#include "AnimTestEngine.h"
#include "engine/anim/AnimationPlayer.h"

namespace engine::testing {
namespace {

class AnimationPlayerTest : public AnimTestEngine {
protected:
    AnimationPlayerTest() {
        engine_.LoadText(R"({"objects": [ { "name": "Chest", "components": [
            { "type": "AnimationPlayer", "fields": {
                "clips": [ { "asset": "Anim_Slide" }, { "asset": "Anim_Once" } ],
                "clip": { "asset": "Anim_Hold" } } } ],
            "children": [ { "name": "Bone" } ] } ]})");
        player_ = engine_.scene().GetRootGameObjects().front()->GetComponent<AnimationPlayer>();
        bone_ = &BoneOf(*player_);
    }

    AnimationPlayer* player_ = nullptr;
    Transform* bone_ = nullptr;
};

TEST_F(AnimationPlayerTest, PlaysItsDefaultClipOnWakingAndCrossFadesByName) {
    Step();
    EXPECT_TRUE(player_->IsPlaying("Anim_Hold"));
    EXPECT_FLOAT_EQ(bone_->localPosition().x, 10.0f);
    player_->CrossFade("Anim_Slide", 0.2f);
    Step();
    EXPECT_FLOAT_EQ(bone_->localPosition().x, 10.0f);
    Step(5);
    // 0.1 s into the fade both clips weigh half: Anim_Hold gives 10 and Anim_Slide 0.1, so x is
    // 5.05.
    EXPECT_NEAR(bone_->localPosition().x, 0.5f * 10.0f + 0.5f * 0.1f, 1e-3f);
    Step(5);
    EXPECT_NEAR(bone_->localPosition().x, 0.2f, 1e-3f);
    EXPECT_EQ(player_->currentClipName(), "Anim_Slide");
}

TEST_F(AnimationPlayerTest, AClipThatDoesNotLoopEndsAtItsLastPoseAndLeavesTheBonesAlone) {
    player_->Play("Anim_Once");
    // One frame for the start and 25 more make 0.5 s, the clip's whole length.
    Step(26);
    EXPECT_FALSE(player_->IsPlaying());
    EXPECT_NEAR(bone_->localPosition().y, 6.0f, 1e-5f);
    // The ended clip must not write the bone again, or this position would be lost.
    bone_->SetLocalPosition(Vector3(1.0f, 2.0f, 3.0f));
    Step(3);
    EXPECT_EQ(bone_->localPosition(), Vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(AnimationPlayerTest, StopFreezesTheBonesAndUnknownClipsAreReported) {
    player_->Play("Anim_Slide");
    Step(6);
    player_->Stop();
    Step(5);
    EXPECT_FALSE(player_->IsPlaying());
    EXPECT_NEAR(bone_->localPosition().x, 0.1f, 1e-4f);

    LogCapture log;
    player_->CrossFade("Lid_Open", 0.3f);
    EXPECT_TRUE(log.ContainsError("no clip 'Lid_Open'"));
    EXPECT_TRUE(log.ContainsError("'Chest'"));
    // The default clip is known by name too, listed after those of "clips".
    EXPECT_TRUE(log.ContainsError("Anim_Slide, Anim_Once, Anim_Hold"));
    EXPECT_FALSE(player_->IsPlaying());
}

}  // namespace
}  // namespace engine::testing
