// The character controller walking on a floor: stopped by walls, sliding along them, climbing low
// steps, refusing high ones and steep slopes, and falling when the ground ends.
#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"
#include "engine/physics/CharacterController.h"

namespace engine::testing {
namespace {

// Walks a controller across a floor and checks where it ends up against positions worked out from
// the boxes in its way. The constructor settles the walker; each test then adds its obstacle,
// moves the walker with Walk or SimpleMove, and reads the controller's state. Tolerances include
// skinWidth where the walker rests against something, since it may stop that far off a surface.
class CharacterControllerTest : public PhysicsTestWorld {
protected:
    CharacterControllerTest() {
        Floor();
        GameObject& walker = Spawn("Walker", Vector3(0, 1.0f, 0));
        controller_ = &walker.AddComponent<CharacterController>();
        controller_->Move(Vector3(0, -0.1f, 0));  // settle onto the floor
    }

    // Walks `frames` frames of `step` each.
    void Walk(Vector3 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            controller_->Move(step);
            Step();
        }
    }
    Vector3 Position() const { return controller_->transform().position(); }

    CharacterController* controller_ = nullptr;
};

TEST_F(CharacterControllerTest, StandsGroundedOnTheFloor) {
    EXPECT_TRUE(controller_->isGrounded());
    EXPECT_NEAR(Position().y, 1.0f, controller_->skinWidth + 1e-3f);
    Walk(Vector3(0.1f, 0, 0), 10);
    EXPECT_TRUE(controller_->isGrounded());
    EXPECT_NEAR(Position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(Position().y, 1.0f, controller_->skinWidth + 1e-3f);
    EXPECT_NEAR(controller_->velocity().x, 0.1f / 0.02f, 1e-2f);
}

TEST_F(CharacterControllerTest, AWallStopsItAndItSlidesAlongIt) {
    Box("Wall", Vector3(3, 1.5f, 0), Vector3(1, 3, 10));
    Walk(Vector3(0.1f, 0, 0.05f), 40);
    // The wall's near face is at 3 - 0.5 = 2.5 and the walker's radius takes another 0.5.
    // Unblocked, 40 frames of 0.1 would have reached x = 4.
    EXPECT_NEAR(Position().x, 2.5f - 0.5f, controller_->skinWidth + 1e-2f) << "against the wall";
    EXPECT_NEAR(Position().z, 2.0f, 1e-2f) << "it kept its sideways part";
    EXPECT_EQ(
        static_cast<int>(controller_->collisionFlags()) & static_cast<int>(CollisionFlags::Sides),
        static_cast<int>(CollisionFlags::Sides));
}

TEST_F(CharacterControllerTest, ItClimbsALowStepAndNotAHighOne) {
    Box("Step", Vector3(3, 0.125f, 0), Vector3(2, 0.25f, 4));
    Box("Ledge", Vector3(3, 0.5f, 6), Vector3(2, 1.0f, 4));
    // The downward part of each move presses the walker onto whatever is below. The step's top is
    // at 0.25, so the resting height of 1 becomes 1.25.
    Walk(Vector3(0.1f, -0.05f, 0), 30);
    EXPECT_GT(Position().x, 2.5f);
    EXPECT_NEAR(Position().y, 1.25f, controller_->skinWidth + 1e-2f) << "standing on the step";
    EXPECT_TRUE(controller_->isGrounded());

    // The step spans z from -2 to 2 and the ledge from 4 to 8, so at z = 6 only the ledge is in
    // the way.
    controller_->transform().SetPosition(Vector3(0, 1, 6));
    Walk(Vector3(0.1f, -0.05f, 0), 30);
    EXPECT_NEAR(Position().x, 2.0f - 0.5f, controller_->skinWidth + 1e-2f)
        << "stopped by the ledge";
    EXPECT_NEAR(Position().y, 1.0f, controller_->skinWidth + 1e-2f);
}

TEST_F(CharacterControllerTest, ASteepSlopeStopsItLikeAWall) {
    GameObject& ramp = Box("Ramp", Vector3(4, 0, 0), Vector3(4, 0.2f, 4)).gameObject();
    ramp.transform().SetEulerAngles(Vector3(0, 0, 60));
    // Walk calls Move before its first Step, so the turned ramp is pushed into the physics world
    // here.
    physics_.SyncTransforms();
    Walk(Vector3(0.1f, -0.05f, 0), 40);
    // The capsule's lower sphere meets the 60 degree face at x = 3.59.
    EXPECT_NEAR(Position().x, 3.59f, 0.05f);
    EXPECT_NEAR(Position().y, 1.0f, controller_->skinWidth + 1e-2f) << "it did not climb";
}

TEST_F(CharacterControllerTest, SimpleMoveFallsOffAnEdgeUnderGravity) {
    GameObject& walker = controller_->gameObject();
    walker.transform().SetPosition(Vector3(0, 30, 0));  // above nothing but the far floor
    Step();
    for (int i = 0; i < 25; ++i) {
        controller_->SimpleMove(Vector3(1, 0, 0));
        Step();
    }
    EXPECT_FALSE(controller_->isGrounded());
    // 25 steps of 0.02 s make 0.5 s: a fall of about 1.23, and x = 0.5 because SimpleMove takes a
    // speed where Move takes a displacement.
    EXPECT_NEAR(Position().y, 30.0f - 0.5f * 9.81f * 0.25f, 0.2f);
    EXPECT_NEAR(Position().x, 0.5f, 1e-3f);
}

TEST_F(CharacterControllerTest, TriggersSeeTheController) {
    BoxCollider& zone = Box("Zone", Vector3(2, 1, 0), Vector3(1, 2, 1));
    zone.SetIsTrigger(true);
    Walk(Vector3(0.1f, 0, 0), 20);
    EXPECT_NEAR(Position().x, 2.0f, 1e-3f) << "a trigger does not stop it";
    const std::vector<Collider*> inside =
        physics_.OverlapBox(Vector3(2, 1, 0), Vector3(0.5f, 1, 0.5f));
    EXPECT_EQ(inside.size(), 2u);
}

}  // namespace
}  // namespace engine::testing
