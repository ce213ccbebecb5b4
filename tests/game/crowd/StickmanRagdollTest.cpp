// The stickman of the game's own template: alive, its ragdoll stays out of the physics; killed,
// its health wakes the ragdoll, which falls away from the attacker and comes to rest on the
// floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CrowdScene.h"
#include "ai/Health.h"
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

// Fixture that loads the scene above and looks up the parts of its one stickman by name. The
// pointers do not own anything; they are good as long as the scene keeps the figure, and the tests
// destroy only the attacker.
class StickmanRagdollTest : public CrowdScene {
protected:
    StickmanRagdollTest() {
        Load(kScene);
        ragdoll_ = Object("Hips").GetComponent<RagdollOperations>();
        animator_ = Object("Stickman").GetComponent<engine::Animator>();
        health_ = Object("Stickman").GetComponent<Gameplay::Health>();
    }
    // The tests count on this single blow being fatal. The attacker comes as a reference object,
    // so one whose target has been destroyed can be passed too.
    void Kill(engine::Ref<engine::GameObject> attacker) { health_->ApplyDamage(attacker, 100.0f); }

    // Plain pointers to the ragdoll's bodies. The stickman's own Rigidbody is not among them: the
    // first test finds it in the world while these are not.
    std::vector<engine::Rigidbody*> Bodies() const {
        std::vector<engine::Rigidbody*> bodies;
        for (const auto& body : ragdoll_->rbs()) {
            bodies.push_back(body.Get());
        }
        return bodies;
    }
    // The largest speed of the ragdoll's bodies; a limit on it is a limit on them all. Without
    // bodies it is 0.
    float FastestBody() const {
        float fastest = 0.0f;
        for (engine::Rigidbody* body : Bodies()) {
            fastest = std::max(fastest, glm::length(body->velocity()));
        }
        return fastest;
    }
    // Drops the vertical part, so that falling under gravity does not count as having been pushed.
    Vector3 Horizontal(Vector3 v) const { return {v.x, 0.0f, v.z}; }

    RagdollOperations* ragdoll_ = nullptr;
    engine::Animator* animator_ = nullptr;
    Gameplay::Health* health_ = nullptr;
};

TEST_F(StickmanRagdollTest, WhileItLivesItsRagdollStaysOutOfThePhysics) {
    ASSERT_NE(ragdoll_, nullptr);
    ASSERT_NE(animator_, nullptr);
    // Eleven bodies fit the ten joints expected after death: linked as a tree, each body but the
    // root hangs on one joint.
    ASSERT_EQ(ragdoll_->rbs().size(), 11u);
    ASSERT_EQ(ragdoll_->colliders().size(), 13u);
    const int ragdollLayer = engine::LayerMask::NameToLayer("Ragdoll");
    for (const auto& collider : ragdoll_->colliders()) {
        ASSERT_TRUE(collider) << "a collider reference of the template is broken";
        EXPECT_EQ(collider->gameObject().layer(), ragdollLayer) << collider->name();
    }
    // Running moves the bones the ragdoll sits on, so the checks below cover a ragdoll carried
    // along by the animation and not just one at rest.
    animator_->Play("Run");
    Step(10);
    EXPECT_EQ(engine_.physics().JointCount(), 0);
    for (engine::Rigidbody* body : Bodies()) {
        EXPECT_FALSE(body->IsInWorld()) << body->name();
    }
    for (const auto& collider : ragdoll_->colliders()) {
        EXPECT_FALSE(collider->IsInWorld()) << collider->name();
    }
    // The living stickman is still present in the physics through the body on its root.
    EXPECT_TRUE(Object("Stickman").GetComponent<engine::Rigidbody>()->IsInWorld());
}

// Compares the shin just before the kill with the shin one frame later. A ragdoll that woke in its
// rest pose instead of the running pose would show up as a jump of the bone.
TEST_F(StickmanRagdollTest, DyingWakesTheRagdollJointedAtThePoseOfTheMoment) {
    animator_->Play("Run");
    Step(10);
    engine::Rigidbody& shin = Body("LowerLeg.L");
    // Taken as a copy, because the transform itself moves on with the ragdoll.
    const Vector3 bone = shin.transform().position();
    Kill(Object("Attacker"));
    Step();
    EXPECT_EQ(engine_.physics().JointCount(), 10);
    EXPECT_FALSE(animator_->enabled());
    for (engine::Rigidbody* body : Bodies()) {
        EXPECT_TRUE(body->IsInWorld()) << body->name();
        EXPECT_FALSE(body->isKinematic()) << body->name();
    }
    // The 0.05 leaves room for the movement of the one frame simulated since the copy was taken.
    EXPECT_LT(glm::distance(shin.transform().position(), bone), 0.05f)
        << "the ragdoll starts where the animated bone was";
}

// The attacker stands at z = 2 and the figure at the origin, so away from the attacker is -Z. The
// test looks first at the speed shortly after the push, then at where the body lies once it has
// settled.
TEST_F(StickmanRagdollTest, PushedFromBehindFallsForwardAndComesToRestOnTheFloor) {
    animator_->Play("Run");
    Step(10);
    const Vector3 hipsBefore = Body("Hips").transform().position();
    Kill(Object("Attacker"));
    Step();
    EXPECT_FALSE(animator_->enabled());
    for (engine::Rigidbody* body : Bodies()) {
        EXPECT_FALSE(body->isKinematic()) << body->name();
    }
    StepSeconds(0.2f);
    // Every body was sent off at 2..3.5 m/s away from the attacker: towards -Z, hardly sideways.
    const Vector3 torso = Body("Torso").velocity();
    // The band from -4 to -1 is wider than the launch speeds, because joints and gravity have
    // worked on the torso for 0.2 s. Comparing x with z keeps the direction within 45 degrees of
    // -Z.
    EXPECT_LT(torso.z, -1.0f);
    EXPECT_GT(torso.z, -4.0f);
    EXPECT_LT(std::abs(torso.x), std::abs(torso.z));

    StepSeconds(4.0f);
    EXPECT_LT(FastestBody(), 0.3f) << "the ragdoll is still moving after four seconds";
    const Vector3 hipsAfter = Body("Hips").transform().position();
    EXPECT_LT(hipsAfter.z, hipsBefore.z - 0.3f) << "it was not pushed away from the attacker";
    EXPECT_LT(Body("Head").worldCenterOfMass().y, 0.5f) << "it did not fall";
    // The floor box is 1 high and centred at y = -0.5, so its top is y = 0. A centre of mass below
    // that has gone through it, and one at 0.6 or more is still propped up.
    for (engine::Rigidbody* body : Bodies()) {
        EXPECT_GT(body->worldCenterOfMass().y, 0.0f) << body->name() << " sank into the floor";
        EXPECT_LT(body->worldCenterOfMass().y, 0.6f) << body->name() << " is not lying down";
    }
}

TEST_F(StickmanRagdollTest, AnAttackerGoneBeforeThePushIsAnErrorAndTheBodyFallsUnpushed) {
    Step(5);
    // The reference is made while the attacker exists. After the destroy and one step it must test
    // false, which is the state the kill is meant to meet.
    const engine::Ref<engine::GameObject> attacker(Object("Attacker"));
    engine::Destroy(Object("Attacker"));
    Step();
    ASSERT_FALSE(attacker);
    // Opened after the attacker is gone, so the error found below comes from the kill itself. It
    // is expected at once, before another step.
    engine::LogCapture log;
    Kill(attacker);
    EXPECT_TRUE(log.ContainsError("RagdollOperations on 'Hips'"));
    // The missing push does not hold back the rest of the death: the animator goes off and the
    // bodies are released to fall.
    EXPECT_FALSE(animator_->enabled());
    StepSeconds(0.3f);
    for (engine::Rigidbody* body : Bodies()) {
        EXPECT_FALSE(body->isKinematic());
        EXPECT_LT(glm::length(Horizontal(body->velocity())), 0.5f) << body->name() << " was pushed";
    }
}

TEST_F(StickmanRagdollTest, AnAttackerStandingOnTheRagdollGivesNoDirectionAndNoPush) {
    Step(5);
    // With both at one point the difference between them is the zero vector, which has no
    // direction; normalizing it would divide by zero. A NaN velocity would fail the check below
    // too, as a comparison with NaN is false.
    Object("Attacker").transform().SetPosition(Object("Hips").transform().position());
    Kill(Object("Attacker"));
    StepSeconds(0.3f);
    for (engine::Rigidbody* body : Bodies()) {
        EXPECT_LT(glm::length(Horizontal(body->velocity())), 0.5f) << body->name() << " was pushed";
    }
}

}  // namespace
}  // namespace Velk::Testing
