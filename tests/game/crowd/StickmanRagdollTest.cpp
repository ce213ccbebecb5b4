// The stickman of the game's own template: alive, its bodies are kinematic and follow the
// animation; pushed away, it falls as a ragdoll away from the attacker and comes to rest on the
// floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CrowdScene.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/SceneApi.h"
#include "game/crowd/RagdollOperations.h"

namespace Velk::Testing {
namespace {

using engine::Vector3;

// The stickman faces -Z; the attacker stands behind it at hip height.
constexpr const char* kScene = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
  {"name": "Figure", "children": [{"template": "Stickman"}]},
  {"name": "Attacker", "position": [0, 0.85, 2]}
]})";

class StickmanRagdollTest : public CrowdScene {
protected:
    StickmanRagdollTest() {
        Load(kScene);
        ragdoll_ = Object("Hips").GetComponent<RagdollOperations>();
        animator_ = Object("Stickman").GetComponent<engine::Animator>();
    }

    std::vector<engine::Rigidbody*> Bodies() const {
        std::vector<engine::Rigidbody*> bodies;
        for (const auto& body : ragdoll_->rbs()) {
            bodies.push_back(body.Get());
        }
        return bodies;
    }
    float FastestBody() const {
        float fastest = 0.0f;
        for (engine::Rigidbody* body : Bodies()) {
            fastest = std::max(fastest, glm::length(body->velocity()));
        }
        return fastest;
    }
    Vector3 Horizontal(Vector3 v) const { return {v.x, 0.0f, v.z}; }

    RagdollOperations* ragdoll_ = nullptr;
    engine::Animator* animator_ = nullptr;
};

TEST_F(StickmanRagdollTest, StandsAnimatedOnKinematicBodiesThatFollowItsBones) {
    ASSERT_NE(ragdoll_, nullptr);
    ASSERT_NE(animator_, nullptr);
    ASSERT_EQ(ragdoll_->rbs().size(), 11u);
    ASSERT_EQ(ragdoll_->colliders().size(), 13u);
    const int ragdollLayer = engine::LayerMask::NameToLayer("Ragdoll");
    for (const auto& collider : ragdoll_->colliders()) {
        ASSERT_TRUE(collider) << "a collider reference of the template is broken";
        EXPECT_EQ(collider->gameObject().layer(), ragdollLayer) << collider->name();
    }
    animator_->Play("Run");
    Step(2);
    EXPECT_EQ(engine_.physics().JointCount(), 10);
    engine::Rigidbody& shin = Body("LowerLeg.L");
    std::vector<Vector3> seen;
    for (int frame = 0; frame < 15; ++frame) {
        Step();
        for (engine::Rigidbody* body : Bodies()) {
            EXPECT_TRUE(body->isKinematic()) << body->name();
        }
        seen.push_back(shin.transform().position());
        // The body keeps to the animated bone (a step behind it at most); nothing pulls it away.
        EXPECT_LT(glm::distance(shin.worldCenterOfMass(),
                                shin.transform().TransformPoint(Vector3(0.0f, -0.19f, 0.0f))),
                  0.1f);
    }
    EXPECT_GT(glm::distance(seen.front(), seen[7]), 0.05f) << "the running leg does not move";
    EXPECT_TRUE(animator_->enabled());
}

TEST_F(StickmanRagdollTest, PushedFromBehindFallsForwardAndComesToRestOnTheFloor) {
    animator_->Play("Run");
    Step(10);
    const Vector3 hipsBefore = Body("Hips").transform().position();
    ragdoll_->PushAway(Object("Attacker").transform());
    Step();
    EXPECT_FALSE(animator_->enabled());
    for (engine::Rigidbody* body : Bodies()) {
        EXPECT_FALSE(body->isKinematic()) << body->name();
    }
    StepSeconds(0.2f);
    // Every body was sent off at 2..3.5 m/s away from the attacker: towards -Z, hardly sideways.
    const Vector3 torso = Body("Torso").velocity();
    EXPECT_LT(torso.z, -1.0f);
    EXPECT_GT(torso.z, -4.0f);
    EXPECT_LT(std::abs(torso.x), std::abs(torso.z));

    StepSeconds(4.0f);
    EXPECT_LT(FastestBody(), 0.3f) << "the ragdoll is still moving after four seconds";
    const Vector3 hipsAfter = Body("Hips").transform().position();
    EXPECT_LT(hipsAfter.z, hipsBefore.z - 0.3f) << "it was not pushed away from the attacker";
    EXPECT_LT(Body("Head").worldCenterOfMass().y, 0.5f) << "it did not fall";
    for (engine::Rigidbody* body : Bodies()) {
        EXPECT_GT(body->worldCenterOfMass().y, 0.0f) << body->name() << " sank into the floor";
        EXPECT_LT(body->worldCenterOfMass().y, 0.6f) << body->name() << " is not lying down";
    }
}

TEST_F(StickmanRagdollTest, AnAttackerGoneBeforeThePushIsAnErrorAndTheBodyFallsUnpushed) {
    Step(5);
    engine::Ref<engine::Transform> attacker(Object("Attacker").transform());
    engine::Destroy(Object("Attacker"));
    Step();
    ASSERT_FALSE(attacker);
    engine::LogCapture log;
    ragdoll_->PushAway(attacker);
    EXPECT_TRUE(log.ContainsError("RagdollOperations on 'Hips'"));
    EXPECT_FALSE(animator_->enabled());
    StepSeconds(0.3f);
    for (engine::Rigidbody* body : Bodies()) {
        EXPECT_FALSE(body->isKinematic());
        EXPECT_LT(glm::length(Horizontal(body->velocity())), 0.5f) << body->name() << " was pushed";
    }
}

TEST_F(StickmanRagdollTest, AnAttackerStandingOnTheRagdollGivesNoDirectionAndNoPush) {
    Step(5);
    Object("Attacker").transform().SetPosition(Object("Hips").transform().position());
    ragdoll_->PushAway(Object("Attacker").transform());
    StepSeconds(0.3f);
    for (engine::Rigidbody* body : Bodies()) {
        EXPECT_LT(glm::length(Horizontal(body->velocity())), 0.5f) << body->name() << " was pushed";
    }
}

}  // namespace
}  // namespace Velk::Testing
