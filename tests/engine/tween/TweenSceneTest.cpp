// Tweens as scene code meets them: awaited from routines, seen from LateUpdate, and the punches,
// shakes and jumps of transforms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TweenTestEngine.h"
#include "engine/scene/Reflection.h"

namespace engine::testing {
namespace {

// Runs tweens inside a scene and checks what other scene code sees of them. The Awaiter component
// is the probe: its routine suspends on a tween and notes the frame it resumes in, and its
// LateUpdate copies a watched float, which shows whether a tween has moved by then. The fixture
// registers that type and puts one on an object before each test body runs. The transform tests
// read positions, scales and rotations back after stepping or seeking instead, and count on the
// fixed frame length to know on which step a punch, shake or jump ends.
class Awaiter : public Component {
    DELVE_TYPE(Awaiter)
public:
    // Stays -1 for as long as the routine is suspended, so -1 means "not resumed yet".
    int resumedAtFrame = -1;
    float valueSeenLate = -1.0f;
    // Borrowed and read every frame while set; it has to point at a float that outlives the steps.
    // Null leaves valueSeenLate as it was.
    float* watched = nullptr;

    Routine Await(Tween tween) {
        co_await tween;
        resumedAtFrame = static_cast<int>(Time::Instance().frameCount());
    }

protected:
    void LateUpdate() override {
        if (watched != nullptr) {
            valueSeenLate = *watched;
        }
    }
};

class TweenSceneTest : public TweenTestEngine {
protected:
    // The registration goes through the base constructor so that the type is known to the engine
    // before the body adds the component.
    TweenSceneTest() : TweenTestEngine([](TypeRegistry& types) { types.Register<Awaiter>(); }) {
        awaiter_ = &Spawn("Awaiter").AddComponent<Awaiter>();
    }

    int Frame() const { return static_cast<int>(Time::Instance().frameCount()); }

    Awaiter* awaiter_ = nullptr;
};

TEST_F(TweenSceneTest, ARoutineAwaitingATweenResumesInTheFrameAfterItCompletes) {
    float value = 0.0f;
    const Tween tween = FloatTween(value, 1.0f, 0.2f);
    const int start = Frame();
    // The 0.2 s tween ends in step 10. The routine is still suspended after that step and goes on
    // in step 11, hence start + 11.
    awaiter_->StartRoutine(awaiter_->Await(tween));
    Step(10);
    EXPECT_EQ(awaiter_->resumedAtFrame, -1);
    Step();
    EXPECT_EQ(awaiter_->resumedAtFrame, start + 11);
}

TEST_F(TweenSceneTest, ARoutineAwaitingAKilledTweenResumesToo) {
    float value = 0.0f;
    const Tween tween = FloatTween(value, 1.0f, 5.0f);
    awaiter_->StartRoutine(awaiter_->Await(tween));
    Step(3);
    // Left alone the tween would run for 250 frames, so a resume after the fourth can only come
    // from the kill. Without it a routine would wait forever on a tween that no longer exists.
    tween.Kill();
    Step();
    EXPECT_NE(awaiter_->resumedAtFrame, -1);
}

TEST_F(TweenSceneTest, LateTweensMoveAfterLateUpdateNormalOnesBefore) {
    float normal = 0.0f;
    float late = 0.0f;
    FloatTween(normal, 1.0f, 1.0f);
    FloatTween(late, 1.0f, 1.0f).SetUpdate(UpdateType::Late);
    awaiter_->watched = &normal;
    Step();
    EXPECT_NEAR(awaiter_->valueSeenLate, 0.02f, 1e-6f);
    // In the second frame LateUpdate still finds the late tween at 0.02, its value from the first
    // frame. It moves on to 0.04 only afterwards, which the last check reads.
    awaiter_->watched = &late;
    Step();
    EXPECT_NEAR(awaiter_->valueSeenLate, 0.02f, 1e-6f);
    EXPECT_NEAR(late, 0.04f, 1e-6f);
}

bool Within(Vector3 value, Vector3 centre, Vector3 reach) {
    // Compares axis by axis, not by distance, so a strength of 0 on one axis demands that this
    // axis stays still, within the slack for float rounding.
    const Vector3 d = glm::abs(value - centre);
    constexpr float kSlack = 1e-4f;
    return d.x <= reach.x + kSlack && d.y <= reach.y + kSlack && d.z <= reach.z + kSlack;
}

TEST_F(TweenSceneTest, PunchesSwingWithinTheirStrengthAndEndExactlyAtTheStart) {
    Transform& target = Spawn("Punched", {1.0f, 2.0f, 3.0f}).transform();
    target.SetLocalScale({2.0f, 2.0f, 2.0f});
    target.SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    const Vector3 position = target.localPosition();
    const Vector3 scale = target.localScale();
    const Quaternion rotation = target.localRotation();
    const Vector3 strength{0.5f, 1.0f, 0.0f};
    tweens_.PunchPosition(target, strength, 0.5f);
    // An elasticity of 0 keeps the punch on one side: the scale may swing from 2 up to 2.4 but not
    // back below 2. The position punch keeps the default and is only held to its strength either
    // way.
    tweens_.PunchScale(target, Vector3(0.4f), 0.5f, {.vibrato = 8.0f, .elasticity = 0.0f});
    tweens_.PunchRotation(target, {0.0f, 20.0f, 0.0f}, 0.5f);
    float furthest = 0.0f;
    // Starts above any scale the punch can reach (2.4), so the first frame replaces it.
    float smallestScale = 10.0f;
    // The punches last 0.5 s, which is 25 frames. The loop covers the 24 on the way and the single
    // step after it lands on the end, where position and scale must match the start bit for bit.
    for (int frame = 0; frame < 24; ++frame) {
        Step();
        ASSERT_TRUE(Within(target.localPosition(), position, strength));
        ASSERT_TRUE(Within(target.localScale(), scale, Vector3(0.4f)));
        ASSERT_LE(Angle(target.localRotation(), rotation), 20.0f + 1e-3f);
        furthest = std::max(furthest, glm::length(target.localPosition() - position));
        smallestScale = std::min(smallestScale, target.localScale().x);
    }
    // Guards against a punch that does nothing, which would pass all the range checks above.
    EXPECT_GT(furthest, 0.3f);
    EXPECT_GE(smallestScale, scale.x - 1e-5f);  // no elasticity: never below the start
    Step();
    EXPECT_EQ(target.localPosition(), position);
    EXPECT_EQ(target.localScale(), scale);
    // The transform normalises every rotation it is given, which may move the last bit.
    EXPECT_NEAR(std::abs(glm::dot(target.localRotation(), rotation)), 1.0f, 1e-6f);
}

TEST_F(TweenSceneTest, ShakesStayWithinTheirStrengthEndAtTheStartAndRepeatWithTheSeed) {
    const auto shakePath = [this](std::uint32_t seed) {
        // Seeding has to come before the shake is made, so that whatever it draws follows from the
        // seed alone. Each call also spawns a fresh object, so the runs share no transform.
        Random::Instance().InitState(seed);
        Transform& target = Spawn("Shaken", {0.0f, 1.0f, 0.0f}).transform();
        const Vector3 start = target.localPosition();
        tweens_.ShakePosition(target, {1.0f, 0.5f, 0.25f}, 0.4f, {.vibrato = 20.0f});
        std::vector<Vector3> path;
        for (int frame = 0; frame < 20; ++frame) {
            Step();
            path.push_back(target.localPosition());
            // EXPECT and not ASSERT, because an ASSERT returns without a value and this lambda
            // returns the path.
            EXPECT_TRUE(Within(path.back(), start, {1.0f, 0.5f, 0.25f}));
        }
        EXPECT_EQ(path.back(), start);
        return path;
    };
    const std::vector<Vector3> first = shakePath(11);
    // The last entry equals the start position, so this measures how far the shake has moved by
    // its fourth frame.
    EXPECT_GT(glm::length(first[3] - first.back()), 0.05f);
    // Exact equality of all 20 positions: the same seed must give the same floats, and another
    // seed a different path.
    EXPECT_EQ(shakePath(11), first);
    EXPECT_NE(shakePath(12), first);
}

TEST_F(TweenSceneTest, ScaleAndRotationShakesEndAtTheStart) {
    Transform& target = Spawn("Shaken").transform();
    target.SetLocalScale(Vector3(1.5f));
    const Quaternion rotation = target.localRotation();
    tweens_.ShakeScale(target, Vector3(1.0f), 0.2f, {.vibrato = 10.0f, .randomness = 90.0f});
    tweens_.ShakeRotation(target, Vector3(0.0f, 0.0f, 15.0f), 0.2f);
    // Both shakes take 10 frames. Four steps in, the scale must have left 1.5; six more bring both
    // to the end.
    Step(4);
    EXPECT_NE(target.localScale(), Vector3(1.5f));
    Step(6);
    EXPECT_EQ(target.localScale(), Vector3(1.5f));
    EXPECT_NEAR(std::abs(glm::dot(target.localRotation(), rotation)), 1.0f, 1e-6f);
}

TEST_F(TweenSceneTest, AJumpLandsOnItsEndAfterHopsOfItsPower) {
    Transform& jumper = Spawn("Jumper", {0.0f, 1.0f, 0.0f}).transform();
    // Two hops in 2 s take 50 frames each. The straight line stays at height 1, so a hop of power
    // 3 peaks at 4. Linear easing is what puts the peaks on whole frames.
    const Tween jump =
        tweens_.Jump(jumper, {4.0f, 1.0f, 2.0f}, 3.0f, 2, 2.0f).SetEase(Ease::Linear);
    float highest = 0.0f;
    for (int frame = 0; frame < 99; ++frame) {  // the hops peak at frames 25 and 75
        Step();
        highest = std::max(highest, jumper.position().y);
    }
    EXPECT_NEAR(highest, 4.0f, 1e-3f);
    Step();
    EXPECT_EQ(jumper.position(), Vector3(4.0f, 1.0f, 2.0f));
    EXPECT_FALSE(jump.IsActive());
}

TEST_F(TweenSceneTest, AJumpsHopsPeakAndTouchDownOnTheWay) {
    Transform& jumper = Spawn("Jumper").transform();
    const Tween jump = tweens_.Jump(jumper, {6.0f, 3.0f, 0.0f}, 2.0f, 3, 3.0f)
                           .SetEase(Ease::Linear)
                           .SetAutoKill(false);
    // Three hops in 3 s last 1 s each. At 0.5 s a sixth of the way is done, so x is 6 / 6 = 1 and
    // the line is at height 3 / 6 = 0.5, with the hop's 2 on top.
    jump.Goto(0.5f);  // the middle of the first hop: on the way, plus the full power
    EXPECT_NEAR(jumper.position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(jumper.position().y, 0.5f + 2.0f, 1e-5f);
    jump.Goto(1.0f);  // between hops: on the straight line
    EXPECT_NEAR(jumper.position().y, 1.0f, 1e-5f);
    jump.Goto(3.0f);
    EXPECT_EQ(jumper.position(), Vector3(6.0f, 3.0f, 0.0f));
}

TEST_F(TweenSceneTest, AMoveUnderAParentMovesInTheWorld) {
    GameObject& parent = Spawn("Parent", {5.0f, 0.0f, 0.0f});
    // With the parent moved and turned, local and world coordinates differ on both counts. A tween
    // that wrote the target as a local position would leave the child far from it.
    parent.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    GameObject& child = engine_.scene().CreateGameObject("Child", &parent.transform());
    tweens_.Move(child.transform(), {5.0f, 0.0f, 3.0f}, 0.4f);
    Step(20);
    EXPECT_NEAR(glm::length(child.transform().position() - Vector3(5.0f, 0.0f, 3.0f)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
