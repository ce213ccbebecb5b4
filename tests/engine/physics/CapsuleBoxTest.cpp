// Capsules and spheres on boxes (a ragdoll's limbs, head and hands on a floor): they come to rest
// lying at their radius, a tilted capsule settles flat, one lying over an edge rolls off it, a
// ball on a slope rolls down it, and they report their contacts as other pairs do.
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsTestWorld.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsListener.h"

namespace engine::testing {
namespace {

// Records what its object is told about collisions. Only the enter event is kept, so a contact
// that lasts over many steps adds a single entry.
class Hits : public Component, public PhysicsListener {
    DELVE_TYPE(Hits)
public:
    // Held as copies, so a test can read them after the steps that reported them.
    std::vector<Collision> collisions;
    void OnCollisionEnter(const Collision& collision) override { collisions.push_back(collision); }
};

class CapsuleBoxTest : public PhysicsTestWorld {
protected:
    // Passes the base a callback that registers Hits, the component type that this file adds.
    CapsuleBoxTest() : PhysicsTestWorld([](TypeRegistry& types) { types.Register<Hits>(); }) {}

    // The height includes the round ends, so the capsule reaches 0.6 to each side of its centre.
    // It has no rigidbody yet; a test that wants it to move passes it to Body.
    CapsuleCollider& Capsule(const std::string& name, Vector3 position, int axis) {
        auto& capsule = Spawn(name, position).AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.2f);
        capsule.SetHeight(1.2f);
        capsule.SetDirection(axis);
        return capsule;
    }

    // The capsule's long axis in world space. The direction is an index (0 for x, 1 for y, 2 for
    // z) that picks the local unit vector to rotate.
    static Vector3 AxisOf(const CapsuleCollider& capsule) {
        Vector3 axis(0.0f);
        axis[capsule.direction()] = 1.0f;
        return capsule.transform().rotation() * axis;
    }
};

struct RestCase {
    const char* name;
    int axis;
    Vector3 tilt;  // Euler angles the capsule starts with
};

TEST_F(CapsuleBoxTest, ACapsuleComesToRestLyingOnABox) {
    const RestCase cases[] = {
        {"along x", 0, Vector3(0.0f)},
        {"along z", 2, Vector3(0.0f)},
        {"tilted", 0, Vector3(0, 0, 30)},
        {"turned about the vertical", 2, Vector3(0, 40, 0)},
    };
    Floor();
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.name);
        CapsuleCollider& capsule = Capsule(c.name, Vector3(0, 1.0f, 0), c.axis);
        capsule.transform().SetEulerAngles(c.tilt);
        Body(capsule);
        // Three seconds, enough for the tilted case to land on one end first and then drop onto
        // its side.
        Step(150);
        EXPECT_NEAR(capsule.transform().position().y, 0.2f, 0.01f) << "resting on its radius";
        // The axis may point either way along the capsule, hence the absolute value. Its y is the
        // sine of the slope, so 0.02 allows about one degree.
        EXPECT_LT(std::abs(AxisOf(capsule).y), 0.02f) << "lying flat";
        // Every case starts at the same point, so the old capsule is removed before the next one
        // is dropped.
        scene().Destroy(capsule.gameObject());
        Step();
    }
}

TEST_F(CapsuleBoxTest, ACapsuleOverAnEdgeRollsOffIt) {
    // The step's top is at 0 and its edge at x = 1. The log's axis at 1.05 is just past that edge,
    // so its weight is not supported and it has to tip over.
    Box("Step", Vector3(0, -0.5f, 0), Vector3(2, 1, 2));
    Box("Ground", Vector3(0, -2.5f, 0), Vector3(20, 1, 20));
    // Lying along z with most of its length off the step's +x edge.
    CapsuleCollider& capsule = Capsule("Log", Vector3(1.05f, 0.25f, 0), 2);
    Body(capsule);
    Step(150);
    // The ground's top is at -2.5 + 0.5 = -2, and the log lies one radius above it.
    EXPECT_NEAR(capsule.transform().position().y, -2.0f + 0.2f, 0.02f) << "on the ground";
    EXPECT_GT(capsule.transform().position().x, 1.0f) << "off the step's edge";
}

TEST_F(CapsuleBoxTest, ACapsulePartOfABodyRestsOnItsRadiusToo) {
    Floor();
    GameObject& carrier = Spawn("Carrier", Vector3(0, 1.0f, 0));
    GameObject& limb = Spawn("Limb", Vector3(0, 1.0f, 0), &carrier.transform());
    auto& capsule = limb.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.2f);
    capsule.SetHeight(1.2f);
    capsule.SetDirection(0);
    // The ball starts where the limb ends, 0.8 - 0.2 = 0.6, and has the same radius, so the joined
    // body can lie level with both parts touching the floor.
    GameObject& hand = Spawn("Hand", Vector3(0.8f, 1.0f, 0), &carrier.transform());
    hand.AddComponent<SphereCollider>().SetRadius(0.2f);
    // The only rigidbody is on the carrier, so the limb and the hand are shapes of one body and
    // their heights follow from its pose.
    carrier.AddComponent<Rigidbody>();
    Step(150);
    EXPECT_NEAR(limb.transform().position().y, 0.2f, 0.01f);
    EXPECT_NEAR(hand.transform().position().y, 0.2f, 0.01f);
}

TEST_F(CapsuleBoxTest, ABallRestsOnABoxAtItsRadiusAndRollsDownASlope) {
    Floor();
    BoxCollider& slope = Box("Slope", Vector3(5, 1, 0), Vector3(4, 0.5f, 4));
    // With the +x end up, downhill is -x, so the rolling ball has to end at a smaller x than the 5
    // it started from.
    slope.transform().SetEulerAngles(Vector3(0, 0, 20));  // its +x end raised
    SphereCollider& resting = Sphere("Resting", Vector3(-5, 1, 0), 0.3f);
    SphereCollider& rolling = Sphere("Rolling", Vector3(5, 2.5f, 0), 0.3f);
    Body(resting);
    Body(rolling);
    Step(100);
    EXPECT_NEAR(resting.transform().position().y, 0.3f, 0.01f) << "resting on its radius";
    EXPECT_NEAR(resting.transform().position().x, -5.0f, 0.01f) << "without sliding";
    EXPECT_LT(rolling.transform().position().x, 4.0f) << "it did not roll down the slope";
}

TEST_F(CapsuleBoxTest, ALandingBallReportsOneContactWithTheFloor) {
    BoxCollider& floor = Floor();
    SphereCollider& ball = Sphere("Ball", Vector3(0, 1.0f, 0), 0.25f);
    Body(ball);
    auto& hits = ball.gameObject().AddComponent<Hits>();
    // The ball drops 0.75 m in about 20 steps and spends the rest lying on the floor, which must
    // not be reported as further landings.
    Step(60);
    // An assertion, not an expectation, because front() on an empty list is undefined.
    ASSERT_EQ(hits.collisions.size(), 1u);
    const Collision& hit = hits.collisions.front();
    EXPECT_EQ(hit.collider.Get(), &floor);
    ASSERT_EQ(hit.contacts.size(), 1u);
    EXPECT_NEAR(hit.contacts.front().normal.y, 1.0f, 1e-3f) << "from the floor towards the ball";
    EXPECT_NEAR(hit.contacts.front().point.y, 0.0f, 0.05f);
}

TEST_F(CapsuleBoxTest, ALandingCapsuleReportsItsContactsWithTheFloor) {
    BoxCollider& floor = Floor();
    CapsuleCollider& capsule = Capsule("Falling", Vector3(0, 1.0f, 0), 0);
    Body(capsule);
    auto& hits = capsule.gameObject().AddComponent<Hits>();
    Step(60);
    ASSERT_EQ(hits.collisions.size(), 1u);
    const Collision& hit = hits.collisions.front();
    EXPECT_EQ(hit.collider.Get(), &floor);
    ASSERT_GE(hit.contacts.size(), 2u) << "landing flat, both ends touch";
    for (const ContactPoint& contact : hit.contacts) {
        EXPECT_NEAR(contact.normal.y, 1.0f, 1e-3f) << "from the floor towards the capsule";
        EXPECT_NEAR(contact.point.y, 0.0f, 0.05f);
        // Half the height of 1.2, since the capsule lies along x with its centre at x = 0.
        EXPECT_LE(std::abs(contact.point.x), 0.6f) << "within the capsule's length";
    }
}

}  // namespace
}  // namespace engine::testing
