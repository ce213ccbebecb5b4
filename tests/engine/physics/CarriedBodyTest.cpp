// A kinematic body with no collider (a tool carried by a character, say) stays out of the
// simulation and is not followed as its carrier moves. Whatever asks where it is, or lets it
// take part, finds it where its transform is now: its centre of mass, a collider switched on, a
// release into a dynamic body, a body hung on it by a joint, a layer changed meanwhile.
#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"
#include "engine/physics/HingeJoint.h"

namespace engine::testing {
namespace {

class CarriedBodyTest : public PhysicsTestWorld {
protected:
    // A carrier with a kinematic body below it, half a metre up; the carrier then moves 5 m
    // along x over a few steps.
    CarriedBodyTest()
        : carrier_(Spawn("Carrier", Vector3(0))),
          tool_(Spawn("Tool", Vector3(0, 0.5f, 0), &carrier_.transform())),
          body_(tool_.AddComponent<Rigidbody>()) {
        body_.SetIsKinematic(true);
        Step();
        for (int i = 1; i <= 5; ++i) {
            carrier_.transform().SetPosition(Vector3(static_cast<float>(i), 0, 0));
            Step();
        }
    }

    GameObject& carrier_;
    GameObject& tool_;
    Rigidbody& body_;
};

TEST_F(CarriedBodyTest, ItsCentreOfMassIsWhereItIsCarried) {
    EXPECT_NEAR(glm::distance(body_.worldCenterOfMass(), Vector3(5, 0.5f, 0)), 0.0f, 1e-5f);
}

TEST_F(CarriedBodyTest, AColliderSwitchedOnAppearsWhereItIsNow) {
    auto& box = tool_.AddComponent<BoxCollider>();
    box.SetSize(Vector3(0.4f));
    Step();
    const std::optional<RaycastHit> hit = physics_.Raycast(Vector3(5, 5, 0), Vector3(0, -1, 0));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider.Get(), &box);
    EXPECT_NEAR(hit->point.y, 0.7f, 0.02f);
    EXPECT_FALSE(physics_.Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0)).has_value());
}

TEST_F(CarriedBodyTest, ReleasedItFallsFromWhereItIsNow) {
    Floor();
    tool_.AddComponent<SphereCollider>().SetRadius(0.1f);
    body_.SetIsKinematic(false);
    Step(100);
    const Vector3 at = tool_.transform().position();
    EXPECT_NEAR(at.x, 5.0f, 0.05f);
    EXPECT_NEAR(at.y, 0.1f, 0.02f) << "it lies on the floor";
}

TEST_F(CarriedBodyTest, ABodyHungOnItHangsWhereItIs) {
    GameObject& weight = Spawn("Weight", Vector3(5, -0.5f, 0));
    weight.AddComponent<SphereCollider>().SetRadius(0.1f);
    weight.AddComponent<Rigidbody>();
    auto& hinge = weight.AddComponent<HingeJoint>();
    hinge.axis = Vector3(0, 0, 1);
    hinge.anchor = Vector3(0, 1, 0);  // the tool's place
    hinge.connectedBody = &body_;
    Step(10);
    EXPECT_NEAR(glm::distance(weight.transform().position(), Vector3(5, -0.5f, 0)), 0.0f, 0.05f)
        << "it is not held below the tool";
}

TEST_F(CarriedBodyTest, ALayerChangedMeanwhileHoldsOnceItTakesPart) {
    physics_.IgnoreLayerCollision(kTrap, kTrap);
    tool_.SetLayer(kTrap);
    GameObject& stone = Spawn("Stone", Vector3(5, 2, 0));
    stone.SetLayer(kTrap);
    Body(stone.AddComponent<SphereCollider>());
    tool_.AddComponent<BoxCollider>().SetSize(Vector3(0.4f));
    Step(60);
    EXPECT_LT(stone.transform().position().y, 0.0f) << "the stone fell through the tool";
}

}  // namespace
}  // namespace engine::testing
