// Sleeping: bodies fall asleep soon after they come to rest, each heap on its own, and wake when
// something hits them or takes away what holds them; the settings asset says how soon.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestWorld.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine::testing {
namespace {

class SleepTest : public PhysicsTestWorld {
protected:
    // A one metre cube, so a crate centred at y = 0.5 starts with its underside on the floor at y
    // = 0 and has no fall to finish before it rests.
    Rigidbody& Crate(const std::string& name, Vector3 position) {
        return Body(Box(name, position, Vector3(1.0f)));
    }

    Rigidbody& Limb(const std::string& name, Vector3 position, Vector3 size) {
        return Body(Box(name, position, size));
    }

    // A figure of five jointed bodies standing with its feet at `feet`.
    std::vector<Rigidbody*> Figure(Vector3 feet) {
        // Heights are chosen so that neighbours do not overlap: legs from 0 to 0.8, pelvis to 1.0,
        // chest to 1.5, head from 1.525.
        const auto at = [&](float x, float y) { return feet + Vector3(x, y, 0); };
        Rigidbody& pelvis = Limb("Pelvis", at(0, 0.9f), Vector3(0.4f, 0.2f, 0.2f));
        Rigidbody& chest = Limb("Chest", at(0, 1.25f), Vector3(0.4f, 0.5f, 0.2f));
        Rigidbody& head = Limb("Head", at(0, 1.65f), Vector3(0.25f));
        Rigidbody& left = Limb("LeftLeg", at(-0.12f, 0.4f), Vector3(0.14f, 0.8f, 0.14f));
        Rigidbody& right = Limb("RightLeg", at(0.12f, 0.4f), Vector3(0.14f, 0.8f, 0.14f));
        // Anchors are measured from the child's centre: 0.25 below the chest's 1.25 is 1.0, the
        // top of the pelvis, and 0.4 above a leg's 0.4 is 0.8, its underside.
        Join<ConeTwistJoint>(chest, pelvis, Vector3(0, -0.25f, 0));
        Join<ConeTwistJoint>(head, chest, Vector3(0, -0.125f, 0));
        Join<HingeJoint>(left, pelvis, Vector3(0, 0.4f, 0));
        Join<HingeJoint>(right, pelvis, Vector3(0, 0.4f, 0));
        // The order matters: the collapse test takes index 1 as the chest.
        return {&pelvis, &chest, &head, &left, &right};
    }

    template <class Kind>
    void Join(Rigidbody& child, Rigidbody& parent, Vector3 anchor) {
        auto& joint = child.gameObject().AddComponent<Kind>();
        joint.anchor = anchor;
        joint.connectedBody = &parent;
    }

    static bool AllAsleep(const std::vector<Rigidbody*>& bodies) {
        for (const Rigidbody* body : bodies) {
            if (!body->IsSleeping()) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(SleepTest, AFigureThatCollapsesFallsAsleepSoonAfterRestingAndABallWakesIt) {
    Floor();
    std::vector<Rigidbody*> figure = Figure(Vector3(0.0f));
    figure[1]->AddForce(Vector3(2, 0, 0), ForceMode::VelocityChange);  // a shove at the chest
    // A figure that slept at once would end the loop below straight away and pass, so it must
    // still be awake after 0.2 s.
    Step(10);
    EXPECT_FALSE(AllAsleep(figure)) << "falling";
    int steps = 10;
    while (!AllAsleep(figure) && steps < 250) {
        Step();
        ++steps;
    }
    EXPECT_LT(steps, 250) << "it lies still within five seconds";
    const Vector3 restingAt = figure[1]->transform().position();

    // Aimed at where the chest really came to rest. At 10 m/s the ball covers 0.2 m a step, so the
    // 3 m take about 15 of the 30 steps and the rest let the push show.
    Rigidbody& ball = Body(Sphere("Ball", restingAt + Vector3(-3, 0.2f, 0), 0.3f), 5.0f, false);
    ball.SetVelocity(Vector3(10, 0, 0));
    Step(30);
    EXPECT_FALSE(AllAsleep(figure)) << "the ball woke the heap it hit";
    // One waking body of the five satisfies the check before; this one shows that the chest itself
    // was pushed.
    EXPECT_GT(glm::length(figure[1]->transform().position() - restingAt), 0.05f);
}

struct DriftCase {
    const char* name;
    float speed;
    bool sleeps;
};

// The energy is half the speed squared: 0.13 gives 0.00845, under 0.01, while 0.3 gives 0.045.
// Were it the full square, the limit would be 0.1 m/s and the second case would stay awake.
TEST_F(SleepTest, ABodySleepsWhenSlowerThanTheSleepEnergyAllows) {
    // A sleep energy of 0.01 m²/s² is a speed of about 0.14 m/s.
    const DriftCase cases[] = {
        {"creeping", 0.05f, true},
        {"just below", 0.13f, true},
        {"moving", 0.3f, false},
    };
    for (const DriftCase& c : cases) {
        SCOPED_TRACE(c.name);
        physics_.SetSleepEnergy(0.01f);
        Rigidbody& body = Body(Sphere(c.name, Vector3(0, 10, 0), 0.5f), 1.0f, false);
        body.SetVelocity(Vector3(c.speed, 0, 0));
        Step(50);
        EXPECT_EQ(body.IsSleeping(), c.sleeps);
        // Falling asleep clears the leftover velocity, so the comparison with zero is exact on
        // purpose.
        EXPECT_EQ(glm::length(body.velocity()) == 0.0f, c.sleeps) << "a sleeping body is still";
        scene().Destroy(body.gameObject());
        Step();
    }
}

struct NeighbourCase {
    const char* name;
    Vector3 offset;  // of the restless box from the resting one
    bool restingOneSleeps;
};

TEST_F(SleepTest, ABodySleepsBesideARestlessOneUnlessTheyTouch) {
    const NeighbourCase cases[] = {
        // Their bounding boxes overlap, but they do not touch.
        {"side by side, a few centimetres apart", Vector3(1.06f, 0, 0), true},
        {"stacked", Vector3(0, 1.0f, 0), false},
    };
    Floor();
    for (const NeighbourCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody& resting = Crate("Resting", Vector3(0, 0.5f, 0));
        Rigidbody& restless = Crate("Restless", Vector3(0, 0.5f, 0) + c.offset);
        for (int i = 0; i < 75; ++i) {
            // Woken before every step, since after a single call it could fall asleep again within
            // the 1.5 s.
            restless.WakeUp();
            Step();
        }
        // A body in contact with a restless one is kept awake by it; the 0.06 m of air between the
        // sides is enough to part them.
        EXPECT_EQ(resting.IsSleeping(), c.restingOneSleeps);
        EXPECT_FALSE(restless.IsSleeping());
        scene().Destroy(resting.gameObject());
        scene().Destroy(restless.gameObject());
        Step();
    }
}

struct SupportCase {
    const char* name;
    std::function<void(BoxCollider& floor)> takeAway;
};

TEST_F(SleepTest, TakingAwayWhatASleepingBodyRestsOnWakesItAndItFalls) {
    // Matters to the last case alone: the floor starts on a layer the crate does meet and comes
    // under this rule only when moved.
    physics_.IgnoreLayerCollision(kTrap, 0);
    const SupportCase cases[] = {
        {"the floor is destroyed",
         [this](BoxCollider& floor) { scene().Destroy(floor.gameObject()); }},
        {"the floor is switched off", [](BoxCollider& floor) { floor.SetEnabled(false); }},
        {"the floor becomes a trigger", [](BoxCollider& floor) { floor.SetIsTrigger(true); }},
        {"the floor is moved down",
         [](BoxCollider& floor) { floor.transform().SetPosition(Vector3(0, -20.5f, 0)); }},
        {"the floor moves to a layer the crate's does not meet",
         [](BoxCollider& floor) { floor.gameObject().SetLayer(kTrap); }},
    };
    for (const SupportCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider& floor = Floor();
        // Still usable after a case has destroyed the floor: it then gives null, and the clean-up
        // below does not destroy the object twice.
        const Ref<GameObject> floorObject(&floor.gameObject());
        Rigidbody& crate = Crate("Crate", Vector3(0, 0.5f, 0));
        Step(100);
        // A crate still awake would fall without having to be woken, and the case would prove
        // nothing.
        ASSERT_TRUE(crate.IsSleeping());
        c.takeAway(floor);
        // In 0.8 s a free fall under earth gravity is about 3 m, enough to take the crate from 0.5
        // past -1. The floor moved to -20.5 is too far down to catch it.
        Step(40);
        EXPECT_LT(crate.transform().position().y, -1.0f);
        scene().Destroy(crate.gameObject());
        if (GameObject* left = floorObject.Get()) {
            scene().Destroy(*left);
        }
        Step();
    }
}

TEST_F(SleepTest, TheSettingsAssetSetsTheSolverAndSleeping) {
    PhysicsSettings settings;
    settings.solverIterations = 12;
    settings.splitImpulse = false;
    settings.sleepEnergy = 0.02f;
    settings.sleepDelay = 1.5f;
    physics_.ApplySettings(settings);
    EXPECT_EQ(physics_.solverIterations(), 12);
    EXPECT_FALSE(physics_.splitImpulse());
    EXPECT_EQ(physics_.sleepEnergy(), 0.02f);
    EXPECT_EQ(physics_.sleepDelay(), 1.5f);

    // A refused value logs an error naming the setter and leaves the earlier one in force: asking
    // for zero iterations keeps the asset's 12.
    LogCapture logged;
    physics_.SetSolverIterations(0);
    physics_.SetSleepEnergy(-1.0f);
    physics_.SetSleepDelay(-0.5f);
    EXPECT_EQ(physics_.solverIterations(), 12);
    EXPECT_EQ(physics_.sleepEnergy(), 0.02f);
    EXPECT_EQ(physics_.sleepDelay(), 1.5f);
    EXPECT_TRUE(logged.ContainsError("SetSolverIterations"));
    EXPECT_TRUE(logged.ContainsError("SetSleepEnergy"));
    EXPECT_TRUE(logged.ContainsError("SetSleepDelay"));
}

struct DelayCase {
    const char* name;
    float delay;
    bool asleepAfterASecond;
};

// The checks come after one second and after three, so a two second delay must fail the first and
// pass the second. The default has to be shorter than a second.
TEST_F(SleepTest, TheSleepDelayIsHowLongABodyRestsBeforeItSleeps) {
    const DelayCase cases[] = {
        {"the default", PhysicsSettings::kSleepDelay, true},
        {"two seconds", 2.0f, false},
    };
    Floor();
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.name);
        physics_.SetSleepDelay(c.delay);
        Rigidbody& crate = Crate("Crate", Vector3(0, 0.5f, 0));
        Step(50);
        EXPECT_EQ(crate.IsSleeping(), c.asleepAfterASecond);
        Step(100);
        EXPECT_TRUE(crate.IsSleeping());
        scene().Destroy(crate.gameObject());
        Step();
    }
}

}  // namespace
}  // namespace engine::testing
