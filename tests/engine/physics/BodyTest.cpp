// Rigidbodies: force modes, the explosion falloff, axis locks, sleeping, and how bodies and
// transforms follow each other (dynamic bodies write back, code teleports them, kinematic bodies
// follow smoothly).
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestWorld.h"

namespace engine::testing {
namespace {

// The length of one simulation step in seconds, used to turn speeds into distances per step, so
// Step(50) covers one second.
constexpr float kStep = 0.02f;

class BodyTest : public PhysicsTestWorld {};

struct ForceCase {
    const char* name;
    ForceMode mode;
    // Impulse and VelocityChange alter the velocity inside AddForce, so their rows are read before
    // a step has run.
    bool stepFirst;  // the continuous modes act during the next step
    // Only Force and Impulse divide by the mass, and only the continuous modes multiply by the
    // step: 10 * 0.02 / 2 = 0.1, 10 * 0.02 = 0.2, 10 / 2 = 5, and plain 10.
    float expectedSpeed;
};

TEST_F(BodyTest, ForceModeTable) {
    // A push of 10 along x on a body of mass 2.
    const ForceCase cases[] = {
        {"force", ForceMode::Force, true, 10.0f * kStep / 2.0f},
        {"acceleration", ForceMode::Acceleration, true, 10.0f * kStep},
        {"impulse", ForceMode::Impulse, false, 10.0f / 2.0f},
        {"velocity change", ForceMode::VelocityChange, false, 10.0f},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody& body = Body(Sphere(c.name, Vector3(0, 10, 0), 0.5f), 2.0f, false);
        body.AddForce(Vector3(10, 0, 0), c.mode);
        if (c.stepFirst) {
            // A continuous push is only stored at this point; the velocity has to stay at zero
            // until a step consumes it.
            EXPECT_FLOAT_EQ(body.velocity().x, 0.0f);
            Step();
        }
        EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-4f);
        // A second step with no new push shows that the stored force was cleared. If it were still
        // there, the "force" row would go from 0.1 to 0.2.
        Step();
        EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-4f) << "a push acts once";
        // The next case spawns its sphere at the same point, so this one has to go first or the
        // two would overlap and push each other apart.
        scene().Destroy(body.gameObject());
    }
}

TEST_F(BodyTest, TorqueTurnsTheBody) {
    Rigidbody& body = Body(Box("Spinner", Vector3(0, 10, 0), Vector3(1.0f)), 1.0f, false);
    body.AddTorque(Vector3(0, 2, 0), ForceMode::VelocityChange);
    EXPECT_NEAR(body.angularVelocity().y, 2.0f, 1e-4f);
    Step(25);
    // VelocityChange leaves the inertia out, so the spin is 2 rad/s. Over 25 steps (0.5 s) that
    // makes 1 radian, and 57.2958 converts it to the degrees that Angle returns.
    EXPECT_NEAR(Angle(body.transform().rotation(), kIdentityRotation), 2.0f * 0.5f * 57.2958f,
                1.0f);
}

struct BlastCase {
    const char* name;
    // The falloff runs from the ball's surface, not its centre, so 0.5 comes off this distance
    // first: 1.75 leaves 1.25, a quarter of the radius of 5, and the push is 10 * 0.75 = 7.5. At
    // 5.5 the surface lies exactly on the edge and gets nothing.
    float centreDistance;  // from the blast to the ball's centre, along +x
    // Zero turns the falloff off instead of giving the blast no reach: the ball at 7 then takes
    // the full 10.
    float radius;
    float expectedSpeed;
};

TEST_F(BodyTest, ExplosionFalloffTable) {
    // Ball of radius 0.5 and mass 1; an impulse of 10 fades linearly to the blast's radius.
    const BlastCase cases[] = {
        {"touching the surface", 0.5f, 5.0f, 10.0f},
        {"a quarter out", 1.75f, 5.0f, 7.5f},
        {"half way", 3.0f, 5.0f, 5.0f},
        {"at the edge", 5.5f, 5.0f, 0.0f},
        {"beyond the radius", 7.0f, 5.0f, 0.0f},
        {"no falloff without a radius", 7.0f, 0.0f, 10.0f},
    };
    for (const BlastCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The ball sits at the blast's own height of 10, so the whole push goes along +x. With a
        // mass of 1 the impulse and the resulting speed are the same number.
        Rigidbody& ball = Body(Sphere(c.name, Vector3(c.centreDistance, 10, 0), 0.5f), 1.0f, false);
        ball.AddExplosionForce(10.0f, Vector3(0, 10, 0), c.radius, 0.0f, ForceMode::Impulse);
        EXPECT_NEAR(glm::length(ball.velocity()), c.expectedSpeed, 1e-3f);
        // The cases without a push leave the velocity at zero, which has no direction to
        // normalize, so only the moving balls have theirs checked.
        if (c.expectedSpeed > 0.0f) {
            EXPECT_NEAR(glm::normalize(ball.velocity()).x, 1.0f, 1e-4f) << "away from the blast";
            EXPECT_NEAR(glm::length(ball.angularVelocity()), 0.0f, 1e-4f)
                << "a push through the centre does not turn a ball";
        }
        scene().Destroy(ball.gameObject());
        Step();
    }
}

TEST_F(BodyTest, TheUpwardsModifierLiftsWhatTheBlastPushes) {
    Rigidbody& ball = Body(Sphere("Ball", Vector3(2, 10, 0), 0.5f), 1.0f, false);
    // The ball's surface is 2 - 0.5 = 1.5 from the blast, which gives 10 * (1 - 0.15) = 8.5. The
    // modifier, also 1.5, may tilt the push but not change its size: measured from a point 1.5
    // below the blast, the surface would be 2.5 - 0.5 = 2 away and the speed 8.
    ball.AddExplosionForce(10.0f, Vector3(0, 10, 0), 10.0f, 1.5f, ForceMode::Impulse);
    const Vector3 v = ball.velocity();
    EXPECT_NEAR(glm::length(v), 10.0f * (1.0f - 1.5f / 10.0f), 1e-3f) << "falloff from the blast";
    EXPECT_GT(v.y, 0.0f);
    EXPECT_GT(v.x, 0.0f);
}

TEST_F(BodyTest, AKinematicBodyIgnoresForces) {
    Rigidbody& body = Body(Sphere("Still", Vector3(0, 10, 0), 0.5f));
    body.SetIsKinematic(true);
    body.AddForce(Vector3(100, 0, 0), ForceMode::VelocityChange);
    body.AddExplosionForce(100, Vector3(0, 9, 0), 10);
    Step(10);
    // The comparison is exact because nothing may integrate this body at all. Gravity was not
    // switched off for it either, so a fall would show here as well as a push.
    EXPECT_EQ(body.transform().position(), Vector3(0, 10, 0));
}

TEST_F(BodyTest, ADynamicBodyFallsAndWritesItsPoseBack) {
    Rigidbody& body = Body(Sphere("Falling", Vector3(0, 10, 0), 0.5f));
    Step(50);  // one second
    // The exact fall is 4.905 m. Adding up fifty steps that update the speed before the position
    // gives about 5.003 m, and the tolerance leaves room for that difference.
    EXPECT_NEAR(body.transform().position().y, 10.0f - 0.5f * 9.81f, 0.2f);
    EXPECT_NEAR(body.velocity().y, -9.81f, 0.05f);
}

TEST_F(BodyTest, MovingADynamicBodysTransformTeleportsItAndKeepsItsVelocity) {
    Rigidbody& body = Body(Sphere("Teleported", Vector3(0, 10, 0), 0.5f), 1.0f, false);
    body.SetVelocity(Vector3(1, 0, 0));
    Step(5);
    body.transform().SetPosition(Vector3(20, 5, 0));
    Step();
    // The new place is taken over before the step and the kept velocity then adds 1 * 0.02, giving
    // 20.02. Had the body's own pose won, x would be 0.12.
    EXPECT_NEAR(body.transform().position().x, 20.0f + kStep, 1e-4f);
    EXPECT_NEAR(body.transform().position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f);
}

TEST_F(BodyTest, AKinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
    Floor();
    // The crate's near face is at 1.5 and the pusher's front face at 0.5, so the pusher crosses a
    // gap of 1 m before it touches, at about frame 20.
    Rigidbody& crate = Body(Box("Crate", Vector3(2, 0.5f, 0), Vector3(1.0f)));
    Rigidbody& pusher = Body(Box("Pusher", Vector3(0, 0.5f, 0), Vector3(1.0f)));
    pusher.SetIsKinematic(true);
    Step(10);
    for (int frame = 1; frame <= 50; ++frame) {
        // Each move is a small 0.05, because a kinematic body's velocity comes from the distance
        // covered in a step: 0.05 / 0.02 = 2.5 m/s. At the end the pusher's front face is at 3.0,
        // which puts the crate's centre near 3.5.
        pusher.transform().SetPosition(Vector3(0.05f * frame, 0.5f, 0));
        Step();
    }
    EXPECT_NEAR(pusher.transform().position().x, 2.5f, 1e-5f);
    EXPECT_NEAR(pusher.velocity().x, 0.05f / kStep, 0.01f) << "its speed follows its moves";
    EXPECT_GT(crate.transform().position().x, 3.4f) << "the crate was pushed ahead of it";
}

TEST_F(BodyTest, MovePositionCarriesAKinematicBodyOverTheNextStep) {
    Rigidbody& platform = Body(Box("Platform", Vector3(0.0f), Vector3(1.0f)));
    platform.SetIsKinematic(true);
    // Unlike SetPosition on the transform, this only sets a target for the next step, and the
    // whole metre is covered in that step, at 1 / 0.02 = 50 m/s.
    platform.MovePosition(Vector3(1, 0, 0));
    platform.MoveRotation(AngleAxis(90, kUp));
    EXPECT_EQ(platform.transform().position(), Vector3(0.0f)) << "it moves during the step";
    Step();
    EXPECT_NEAR(glm::length(platform.transform().position() - Vector3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(Angle(platform.transform().rotation(), AngleAxis(90, kUp)), 0.0f, 0.01f);
    EXPECT_NEAR(platform.velocity().x, 1.0f / kStep, 0.01f);
}

// Writing a parent's pose moves its children's transforms along, so a child written first would be
// displaced by its parent's write. Here the two move apart by 1 m each, and the child has to end
// at 9 without picking up the parent's rise.
TEST_F(BodyTest, BodiesInAHierarchyWriteTheirPosesParentsFirst) {
    Rigidbody& parent = Body(Sphere("Parent", Vector3(0, 10, 0), 0.5f), 1.0f, false);
    GameObject& childObject = Spawn("Child", Vector3(3, 10, 0), &parent.transform());
    childObject.AddComponent<SphereCollider>();
    Rigidbody& child = childObject.AddComponent<Rigidbody>();
    child.SetUseGravity(false);
    parent.SetVelocity(Vector3(0, 1, 0));
    child.SetVelocity(Vector3(0, -1, 0));
    Step(50);
    EXPECT_NEAR(parent.transform().position().y, 11.0f, 1e-3f);
    EXPECT_NEAR(child.transform().position().y, 9.0f, 1e-3f);
    EXPECT_NEAR(child.transform().position().x, 3.0f, 1e-3f);
}

// A crowd member: a dynamic body without gravity under a parent that code moves every step. It
// goes where the parent takes it and keeps its place below the parent to the last bit (writing
// Bullet's copy of its pose back would wear it down step by step).
TEST_F(BodyTest, AStillBodyCarriedByItsParentKeepsItsPlaceBelowIt) {
    GameObject& carrier = Spawn("Carrier", Vector3(0));
    carrier.transform().SetEulerAngles(Vector3(0, 90, 0));
    GameObject& member = Spawn("Member", Vector3(0), &carrier.transform());
    member.transform().SetLocalPosition(Vector3(0.3f, 0, 2.0f));
    Body(member.AddComponent<CapsuleCollider>(), 1.0f, false);
    // The local pose is recorded after one step, so the loop measures only what repeated carrying
    // does to it.
    Step();
    const Vector3 local = member.transform().localPosition();
    const Quaternion turn = member.transform().localRotation();
    for (int i = 1; i <= 100; ++i) {
        carrier.transform().SetPosition(Vector3(0, 0, 0.13f * static_cast<float>(i)));
        Step();
    }
    // Exact equality is intended: a tolerance would hide rounding that builds up a little with
    // every step.
    EXPECT_EQ(member.transform().localPosition(), local);
    EXPECT_EQ(member.transform().localRotation(), turn);
    // The carrier's quarter turn about y maps local (0.3, 0, 2) to (2, 0, -0.3), and its last move
    // adds 100 * 0.13 = 13 along z.
    EXPECT_NEAR(glm::distance(member.transform().position(), Vector3(2.0f, 0, 13.0f - 0.3f)), 0.0f,
                1e-4f);
}

TEST_F(BodyTest, AKinematicBodyReleasedFallsFromWhereItWasCarried) {
    Rigidbody& body = Body(Box("Carried", Vector3(0, 10, 0), Vector3(1.0f)));
    body.SetIsKinematic(true);
    Step(10);
    // Jumping 3 m in a single step amounts to 150 m/s. A body that kept this speed on release
    // would travel some 75 m in the 25 steps that follow, so the check on x shows that it is
    // dropped.
    body.transform().SetPosition(Vector3(3, 8, 0));
    Step();
    body.SetIsKinematic(false);
    Step(25);
    EXPECT_NEAR(body.transform().position().x, 3.0f, 0.2f) << "it keeps little of its carry";
    // Half a second of free fall is a little over 1.2 m, which from a height of 8 ends below 7.
    EXPECT_LT(body.transform().position().y, 7.0f);
}

TEST_F(BodyTest, ConstraintsLockAxes) {
    Rigidbody& body = Body(Sphere("Locked", Vector3(0, 10, 0), 0.5f));
    body.SetConstraints(RigidbodyConstraints::FreezePositionY |
                        RigidbodyConstraints::FreezeRotation);
    // The push has a free and a locked part: x moves 1 m in the second that follows, while the 5
    // along y has to vanish.
    body.AddForce(Vector3(1, 5, 0), ForceMode::VelocityChange);
    body.AddTorque(Vector3(0, 5, 0), ForceMode::VelocityChange);
    Step(50);
    EXPECT_NEAR(body.transform().position().y, 10.0f, 1e-5f) << "gravity is locked out too";
    EXPECT_NEAR(body.transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(Angle(body.transform().rotation(), kIdentityRotation), 0.0f, 1e-3f);
}

TEST_F(BodyTest, DragSlowsABodyByItsShareEveryStep) {
    Rigidbody& body = Body(Sphere("Dragged", Vector3(0, 10, 0), 0.5f), 1.0f, false);
    body.SetDrag(5.0f);
    body.SetVelocity(Vector3(10, 0, 0));
    Step();
    // Drag removes a linear share, 5 * 0.02 = 0.1, leaving 9.0. An exponential decay would leave
    // about 9.048, which the tolerance rejects.
    EXPECT_NEAR(body.velocity().x, 10.0f * (1.0f - 5.0f * kStep), 1e-3f);
}

TEST_F(BodyTest, ARestingBodySleepsAndAPushWakesIt) {
    Floor();
    Rigidbody& crate = Body(Box("Crate", Vector3(0, 0.5f, 0), Vector3(1.0f)));
    Step(200);
    EXPECT_TRUE(crate.IsSleeping());
    crate.AddForce(Vector3(0, 5, 0), ForceMode::VelocityChange);
    // Checked before the next step, since the push itself has to wake the body; a sleeping one
    // would not be moved by the simulation.
    EXPECT_FALSE(crate.IsSleeping());
    Step(5);
    // Five steps at 5 m/s less gravity lift the crate from 0.5 to about 0.94.
    EXPECT_GT(crate.transform().position().y, 0.6f);
}

TEST_F(BodyTest, AMassAtOrBelowZeroIsRefused) {
    Rigidbody& body = Body(Sphere("Heavy", Vector3(0.0f), 0.5f), 3.0f);
    // The capture has to exist before the refused call, or the error would be logged unseen.
    LogCapture logged;
    body.SetMass(0.0f);
    EXPECT_EQ(body.mass(), 3.0f);
    EXPECT_TRUE(logged.ContainsError("mass"));
}

TEST_F(BodyTest, CollidersOfChildrenMakeOneBodyWithItsCentreOfMassBetweenThem) {
    GameObject& root = Spawn("Dumbbell", Vector3(0, 10, 0));
    Spawn("Left", Vector3(-1, 10, 0), &root.transform()).AddComponent<SphereCollider>();
    Spawn("Right", Vector3(1, 10, 0), &root.transform()).AddComponent<SphereCollider>();
    // The body is added last and has to gather colliders that already exist on its children. The
    // two equal spheres balance at the midpoint, which is also where the root is.
    Rigidbody& body = root.AddComponent<Rigidbody>();
    EXPECT_EQ(physics_.BodyCount(), 1);
    EXPECT_NEAR(glm::length(body.worldCenterOfMass() - Vector3(0, 10, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(scene().Find("Left")->GetComponent<Collider>()->attachedRigidbody(), &body);
    const auto hit = physics_.Raycast(Vector3(1, 20, 0), -kUp);
    ASSERT_TRUE(hit);
    // A hit names the child whose shape was struck, while its rigidbody is the one on the root.
    EXPECT_EQ(hit->collider->name(), "Right");
    EXPECT_EQ(hit->rigidbody.Get(), &body);
    // Without the body they stand on their own.
    body.SetEnabled(false);
    EXPECT_EQ(scene().Find("Left")->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    EXPECT_TRUE(physics_.Raycast(Vector3(1, 20, 0), -kUp));
}

TEST_F(BodyTest, ABodyThatLosesAPartWhileTouchingTheFloorGoesOnWithTheRest) {
    Floor();
    GameObject& root = Spawn("Dumbbell", Vector3(0, 0.6f, 0));
    Spawn("Left", Vector3(-1, 0.6f, 0), &root.transform()).AddComponent<SphereCollider>();
    GameObject& right = Spawn("Right", Vector3(1, 0.6f, 0), &root.transform());
    right.AddComponent<SphereCollider>();
    Rigidbody& body = root.AddComponent<Rigidbody>();
    Step(5);  // resting on the floor, with contacts cached against both spheres
    scene().Destroy(right);
    Step(20);
    EXPECT_EQ(physics_.BodyCount(), 1);
    // The ray ends at 20 - 19.5 = 0.5, above the floor, so only a sphere still standing at x = 1
    // could stop it.
    EXPECT_FALSE(physics_.Raycast(Vector3(1, 20, 0), -kUp, 19.5f)) << "the right sphere is gone";
    const auto hit = physics_.Raycast(Vector3(-1, 20, 0), -kUp);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody.Get(), &body);
    // The remaining sphere is off the root's centre and the body may tip around it, so the
    // sphere's own height is checked, not the root's.
    EXPECT_NEAR(root.transform().Find("Left")->position().y, 0.5f, 0.05f) << "resting on the floor";
}

// The same scene stepped in two fresh worlds ends bit for bit the same.
std::vector<Vector3> SimulatePile() {
    // Each call builds its own engine and world, so the two runs can agree only if the outcome
    // does not depend on anything left over from the first.
    TestEngine engine(TestEngine::DefaultContentRoot(), RegisterPhysicsTypes);
    PhysicsWorld world(engine.time());
    world.Attach(engine.scenes());
    Scene& scene = engine.LoadText(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]}]})");
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        GameObject& thing = scene.CreateGameObject("Thing");
        // The things start 1.1 apart in height with small sideways offsets that repeat every three
        // and every two, so they land on one another off-centre and the run depends on many
        // contacts.
        thing.transform().SetPosition(Vector3(0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)));
        thing.transform().SetEulerAngles(Vector3(10.0f * i, 20.0f * i, 0));
        if (i % 2 == 0) {
            thing.AddComponent<BoxCollider>();
        } else {
            thing.AddComponent<SphereCollider>();
        }
        bodies.push_back(&thing.AddComponent<Rigidbody>());
    }
    engine.Step(150);
    std::vector<Vector3> poses;
    for (const Rigidbody* body : bodies) {
        // Two entries per body, position then Euler angles, in order of creation; the comparison
        // of the runs relies on this order.
        poses.push_back(body->transform().position());
        poses.push_back(body->transform().eulerAngles());
    }
    return poses;
}

TEST(PhysicsDeterminismTest, TheSameSceneEndsTheSameInEveryRun) {
    const std::vector<Vector3> first = SimulatePile();
    const std::vector<Vector3> second = SimulatePile();
    EXPECT_EQ(first, second);
    EXPECT_LT(first.front().y, 5.0f) << "the pile fell";
}

TEST_F(BodyTest, ComponentsReadTheirFieldsFromContent) {
    Scene& loaded = engine_.LoadText(R"({"objects": [
        {"name": "Crate", "position": [0, 3, 0], "layer": "Trap", "components": [
            {"type": "Rigidbody", "fields": {"mass": 4, "isKinematic": true, "constraints": 14}},
            {"type": "BoxCollider", "fields": {"size": [2, 2, 2], "center": [0, 1, 0]}}]},
        {"name": "Pill", "components": [
            {"type": "CapsuleCollider", "fields": {"radius": 0.25, "height": 1, "direction": 2,
                                                   "isTrigger": true}}]}]})");
    const Rigidbody* crate = loaded.Find("Crate")->GetComponent<Rigidbody>();
    EXPECT_EQ(crate->mass(), 4.0f);
    EXPECT_TRUE(crate->isKinematic());
    // The constraints arrive as a plain number of combined flags, and 14 has to read as all three
    // position axes.
    EXPECT_EQ(crate->constraints(), RigidbodyConstraints::FreezePosition);
    const auto hit = physics_.Raycast(Vector3(0, 10, 0), -kUp);
    ASSERT_TRUE(hit);
    // The top of the box is the object's height 3, plus the centre offset 1, plus half the size,
    // 1.
    EXPECT_NEAR(hit->point.y, 5.0f, 0.02f);
    // Content gives the layer by name, and it has to resolve to its index.
    EXPECT_EQ(hit->collider->gameObject().layer(), 8);
    const auto* pill = loaded.Find("Pill")->GetComponent<CapsuleCollider>();
    EXPECT_TRUE(pill->isTrigger());
    EXPECT_EQ(pill->direction(), 2);
}

}  // namespace
}  // namespace engine::testing
