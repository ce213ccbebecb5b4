// Joints: a chain of capsules held by hinges and cone twists falls onto the floor and comes to
// rest there in one piece; bodies a joint kept from colliding collide once it lets go, even when
// nothing moves.
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsTestWorld.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"

namespace engine::testing {
namespace {

// Drives jointed bodies through the engine's components and judges them by where they end up. The
// fixture's Chain lays capsules end to end and joins each to the one before, alternating two joint
// kinds, while the other two tests build a single hinge by hand. Each test sets up its objects,
// steps the engine, then reads positions and, in two of them, the world's joint count. Checks made
// before and after a hinge is disabled show what the joint was doing.
constexpr int kLinks = 10;
constexpr float kLinkLength = 0.5f;

class JointTest : public PhysicsTestWorld {
protected:
    // Links along +x at height `y`, each joined at its left end to the one before.
    std::vector<Rigidbody*> Chain(float y) {
        std::vector<Rigidbody*> links;
        for (int i = 0; i < kLinks; ++i) {
            // Centres are one link length apart, so link 3 sits at x = 1.5 and its left end, at
            // 1.25, is also the right end of link 2.
            GameObject& link = Spawn("Link" + std::to_string(i), Vector3(i * kLinkLength, y, 0));
            auto& capsule = link.AddComponent<CapsuleCollider>();
            capsule.SetDirection(0);
            capsule.SetRadius(0.1f);
            capsule.SetHeight(kLinkLength);
            links.push_back(&link.AddComponent<Rigidbody>());
            if (i == 0) {
                // The first link has nothing before it, so ten links carry nine joints.
                continue;
            }
            Joint* joint = nullptr;
            // Even links get a hinge and odd ones a cone twist, so every inner link is held by one
            // of each.
            if (i % 2 == 0) {
                auto& hinge = link.AddComponent<HingeJoint>();
                hinge.axis = Vector3(0, 0, 1);
                hinge.useLimits = true;
                hinge.minAngle = -60.0f;
                hinge.maxAngle = 60.0f;
                joint = &hinge;
            } else {
                auto& cone = link.AddComponent<ConeTwistJoint>();
                cone.axis = Vector3(1, 0, 0);
                cone.swing1Limit = 40.0f;
                cone.swing2Limit = 40.0f;
                cone.twistLimit = 10.0f;
                joint = &cone;
            }
            // Half a link to the left is the capsule's end, where the previous link's end already
            // lies, so the joint starts unstretched.
            joint->anchor = Vector3(-kLinkLength * 0.5f, 0, 0);
            joint->connectedBody = links[static_cast<std::size_t>(i - 1)];
        }
        return links;
    }
};

TEST_F(JointTest, AJointedChainFallsAndComesToRestOnTheFloorInOnePiece) {
    Floor();
    const std::vector<Rigidbody*> links = Chain(2.0f);
    // Only the first link is pushed, across the chain, so the joints have to drag the others
    // along.
    links.front()->AddForce(Vector3(0, 0, 2), ForceMode::VelocityChange);  // a twist on the way
    Step(250);                                                             // five seconds
    EXPECT_EQ(physics_.JointCount(), kLinks - 1);
    for (std::size_t i = 0; i < links.size(); ++i) {
        SCOPED_TRACE(i);
        const Rigidbody& link = *links[i];
        EXPECT_LT(glm::length(link.velocity()), 0.05f);
        EXPECT_LT(glm::length(link.angularVelocity()), 0.1f);
        // A capsule lying flat has its centre one radius, 0.1, above the floor's top at y = 0. One
        // standing on end would be at 0.25 and fail.
        EXPECT_NEAR(link.transform().position().y, 0.1f, 0.05f) << "lying on the floor";
        if (i > 0) {
            // Each joint holds: the ends of neighbouring links stay together.
            const Vector3 end =
                links[i - 1]->transform().TransformPoint(Vector3(kLinkLength * 0.5f, 0, 0));
            const Vector3 start =
                link.transform().TransformPoint(Vector3(-kLinkLength * 0.5f, 0, 0));
            EXPECT_LT(glm::length(end - start), 0.02f);
        }
    }
}

TEST_F(JointTest, AJointWaitsForItsBodiesAndLetsGoWhenOneLeaves) {
    GameObject& anchor = Spawn("Anchor", Vector3(0, 5, 0));
    anchor.AddComponent<SphereCollider>();
    GameObject& weight = Spawn("Weight", Vector3(1, 5, 0));
    weight.AddComponent<SphereCollider>().SetRadius(0.2f);
    auto& hinge = weight.AddComponent<HingeJoint>();  // before its body: it waits
    hinge.axis = Vector3(0, 0, 1);
    // The weight is at x = 1, so this puts the pivot at (0, 5, 0), with an arm of length 1 that
    // the distance checks measure. No connected body is set, which is why the hinge holds to the
    // world.
    hinge.anchor = Vector3(-1, 0, 0);
    Rigidbody& body = weight.AddComponent<Rigidbody>();
    Step();
    EXPECT_EQ(physics_.JointCount(), 1) << "held to the world at the anchor";
    Step(100);
    EXPECT_NEAR(glm::length(body.transform().position() - Vector3(0, 5, 0)), 1.0f, 0.02f)
        << "it swings around the anchor";
    hinge.SetEnabled(false);
    EXPECT_EQ(physics_.JointCount(), 0);
    Step(50);
    // A held weight stays 1 from the pivot, so a distance above 2 shows that the hinge has stopped
    // acting.
    EXPECT_GT(glm::length(body.transform().position() - Vector3(0, 5, 0)), 2.0f)
        << "it flies off, free";
}

TEST_F(JointTest, BodiesCollideOnceTheJointBetweenThemLetsGoThoughNeitherMoves) {
    // Without gravity nothing sets the bodies moving, so the contact after release has to come
    // from the joint's going alone.
    physics_.SetGravity(Vector3(0.0f));
    GameObject& first = Spawn("First", Vector3(0, 2, 0));
    first.AddComponent<BoxCollider>();
    Rigidbody& firstBody = first.AddComponent<Rigidbody>();
    GameObject& second = Spawn("Second", Vector3(0.5f, 2, 0));
    second.AddComponent<BoxCollider>();
    Rigidbody& secondBody = second.AddComponent<Rigidbody>();
    auto& hinge = second.AddComponent<HingeJoint>();
    hinge.axis = Vector3(0, 0, 1);
    hinge.connectedBody = &firstBody;
    Step(5);
    // Colliding boxes would have pushed each other apart during these steps, so an unchanged 0.5
    // shows that the joint keeps the contact off.
    EXPECT_NEAR(glm::length(secondBody.transform().position() - firstBody.transform().position()),
                0.5f, 1e-4f)
        << "overlapping, held together and left alone";
    hinge.SetEnabled(false);
    Step(10);
    EXPECT_GT(glm::length(secondBody.transform().position() - firstBody.transform().position()),
              0.6f)
        << "free, they push each other apart";
}

}  // namespace
}  // namespace engine::testing
