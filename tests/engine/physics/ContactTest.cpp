// Trigger enter/stay/exit and collision callbacks as objects move, are switched off and are
// destroyed, and the collision matrix that decides which layers meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "PhysicsTestWorld.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine::testing {
namespace {

// Records the contact callbacks an object receives, so that tests can compare what each side of a
// pair was told, and in what order. The fixtures register Recorder as a component type, build
// colliders and attach recorders to them; a test then moves, disables or destroys objects, steps
// the engine and reads the logs. Entries pile up over steps until a test clears them, so an
// expected log is the full history since the last clear. Stays are counted by name and kept out of
// the log, which would otherwise gain an entry per step.
class Recorder : public Component, public PhysicsListener {
    DELVE_TYPE(Recorder)
public:
    std::vector<std::string> log;
    std::map<std::string, int> stays;
    // Copies taken during the callback, so a test can examine contacts and velocities after the
    // step that reported them.
    std::vector<Collision> collisions;
    bool destroyOtherOnEnter = false;
    static inline int everyCall = 0;  // survives the recorders, for tests that unload them

    void OnTriggerEnter(Collider& other) override {
        ++everyCall;
        log.push_back("enter " + other.name());
        if (destroyOtherOnEnter) {
            // Runs while the enter is still being delivered, after it has been logged, so the log
            // shows the enter ahead of the exit that the destruction causes.
            gameObject().scene().Destroy(other.gameObject());
        }
    }
    void OnTriggerStay(Collider& other) override {
        ++everyCall;
        ++stays[other.name()];
    }
    void OnTriggerExit(Collider& other) override {
        ++everyCall;
        log.push_back("exit " + other.name());
    }
    void OnCollisionEnter(const Collision& collision) override {
        ++everyCall;
        log.push_back("hit " + collision.collider->name());
        collisions.push_back(collision);
    }
    void OnCollisionExit(const Collision& collision) override {
        ++everyCall;
        log.push_back("part " + collision.collider->name());
    }
};

using Log = std::vector<std::string>;

// A static 2 m trigger box at the origin and a small kinematic sphere that starts clear of it at x
// = -3, each with its own recorder, so both views of one overlap can be checked.
class TriggerTest : public PhysicsTestWorld {
protected:
    TriggerTest() : PhysicsTestWorld([](TypeRegistry& types) { types.Register<Recorder>(); }) {
        trigger_ = &Box("Trigger", Vector3(0.0f), Vector3(2.0f));
        trigger_->SetIsTrigger(true);
        triggerLog_ = &trigger_->gameObject().AddComponent<Recorder>();
        mover_ = &Sphere("Mover", Vector3(-3, 0, 0), 0.25f);
        // The trigger has no body, and two static colliders never meet, so the mover needs one.
        // Kinematic keeps gravity from shifting it between the positions that MoveTo sets.
        Body(*mover_).SetIsKinematic(true);
        moverLog_ = &mover_->gameObject().AddComponent<Recorder>();
    }

    // Places the mover and runs one step, so a single call yields at most one enter, stay or exit
    // for the pair.
    void MoveTo(float x) {
        mover_->transform().SetPosition(Vector3(x, 0, 0));
        Step();
    }
    // Brings the mover inside and clears both logs, so that a test sees only what happens after
    // the enter. The ASSERT needs a void function, and on failure it leaves this helper, not the
    // calling test.
    void Enter() {
        MoveTo(0.0f);
        ASSERT_EQ(triggerLog_->log, Log{"enter Mover"});
        triggerLog_->log.clear();
        moverLog_->log.clear();
    }

    BoxCollider* trigger_ = nullptr;
    SphereCollider* mover_ = nullptr;
    Recorder* triggerLog_ = nullptr;
    Recorder* moverLog_ = nullptr;
};

TEST_F(TriggerTest, AMoverPassingThroughEntersStaysAndExitsOnce) {
    // 0.25 is exact in binary, so x lands on -1.25 and 1.25 without drift, and the touching
    // positions at both ends count as inside.
    for (float x = -3.0f; x <= 3.0f; x += 0.25f) {
        MoveTo(x);
    }
    EXPECT_EQ(triggerLog_->log, (Log{"enter Mover", "exit Mover"}));
    EXPECT_EQ(moverLog_->log, (Log{"enter Trigger", "exit Trigger"}));
    // Inside for x in [-1.25, 1.25] (the sphere touches the box): 11 steps, the first an enter.
    EXPECT_EQ(triggerLog_->stays["Mover"], 10);
    EXPECT_EQ(moverLog_->stays["Trigger"], 10);
}

TEST_F(TriggerTest, DeactivatingTheMoverInsideExitsAtOnceAndReactivatingEntersAgain) {
    Enter();
    mover_->gameObject().SetActive(false);
    // Checked with no Step in between: the exit is delivered during SetActive itself. The steps
    // that follow show that it is not sent a second time.
    EXPECT_EQ(triggerLog_->log, Log{"exit Mover"});
    EXPECT_TRUE(moverLog_->log.empty()) << "an inactive object hears nothing";
    Step(3);
    EXPECT_EQ(triggerLog_->log, Log{"exit Mover"});
    mover_->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(triggerLog_->log, (Log{"exit Mover", "enter Mover"}));
}

TEST_F(TriggerTest, DisablingTheColliderInsideExitsAtOnce) {
    Enter();
    // Only the collider is switched off here. The object and its recorder stay active, yet the
    // exit still goes to the other side alone.
    mover_->SetEnabled(false);
    EXPECT_EQ(triggerLog_->log, Log{"exit Mover"});
    EXPECT_EQ(moverLog_->log, Log{}) << "the departing side is told nothing";
}

// The exit handler reads other.name(), so the pair has to be closed while the mover's collider
// still exists. After the Step, mover_ and moverLog_ point to destroyed components and must not be
// used.
TEST_F(TriggerTest, DestroyingTheMoverInsideExitsWhileItIsStillThere) {
    Enter();
    scene().Destroy(mover_->gameObject());
    Step();
    EXPECT_EQ(triggerLog_->log, Log{"exit Mover"});
    EXPECT_EQ(physics_.OverlapSphere(Vector3(0.0f), 0.5f).size(), 1u);  // only the trigger
    Step(3);
    EXPECT_EQ(triggerLog_->log, Log{"exit Mover"});
}

// The mirror case: the side being destroyed is the one that owns a listener, so only moverLog_ may
// be read after the Step.
TEST_F(TriggerTest, DestroyingTheTriggerTellsTheMoverAndNeverTheDestroyedListener) {
    Enter();
    scene().Destroy(trigger_->gameObject());
    Step();  // the destroyed trigger's recorder is gone after this frame
    EXPECT_EQ(moverLog_->log, Log{"exit Trigger"});
    Step(2);
    EXPECT_EQ(moverLog_->log, Log{"exit Trigger"});
}

TEST_F(TriggerTest, DestroyingTheOtherFromInsideTheCallbackKeepsThePairBalanced) {
    triggerLog_->destroyOtherOnEnter = true;
    MoveTo(0.0f);
    // Further steps give a second exit, or an enter for the departed mover, the chance to show up
    // in the log.
    Step(3);
    EXPECT_EQ(triggerLog_->log, (Log{"enter Mover", "exit Mover"}));
}

TEST_F(TriggerTest, ADestroyedObjectBetweenFramesIsGoneBeforeTheNextStep) {
    Enter();
    // Destroyed after the frame's steps: taken down at the frame's end, which closes the pair.
    scene().Destroy(mover_->gameObject());
    engine_.Step(1, 0.001f);  // a frame too short for a fixed step
    EXPECT_EQ(triggerLog_->log, Log{"exit Mover"});
}

// Loading another scene destroys the recorders along with their logs, so the static call count is
// the one record that can still be read. It is never reset, hence the comparison with the value
// taken before the load.
TEST_F(TriggerTest, UnloadingTheSceneEmptiesTheWorldAndCallsNoOne) {
    Enter();
    const int before = Recorder::everyCall;
    engine_.LoadText(R"({"objects": []})");
    EXPECT_EQ(Recorder::everyCall, before);
    EXPECT_EQ(physics_.ColliderCount(), 0);
    EXPECT_EQ(physics_.BodyCount(), 0);
    Step(2);
    EXPECT_EQ(Recorder::everyCall, before);
}

// The recorder sits on the carrier while the collider sits on its child. The carrier hears of the
// overlap through the body that the sensor is attached to, but the other side is told the
// collider's own name, Sensor, not Carrier.
TEST_F(TriggerTest, ATriggerOnAChildOfABodyReportsToTheBodysObjectToo) {
    GameObject& carrier = Spawn("Carrier", Vector3(0, 5, 0));
    auto& carrierLog = carrier.AddComponent<Recorder>();
    auto& body = carrier.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    GameObject& sensor = Spawn("Sensor", Vector3(0, 5, 0), &carrier.transform());
    sensor.AddComponent<SphereCollider>().SetIsTrigger(true);
    // At y = 5 the sensor is clear of the trigger, whose top is at y = 1. This step lets the
    // child's collider join the parent's body before the move.
    Step();
    EXPECT_EQ(sensor.GetComponent<SphereCollider>()->attachedRigidbody(), &body);
    carrier.transform().SetPosition(Vector3(0.0f));
    Step();
    EXPECT_EQ(carrierLog.log, Log{"enter Trigger"});
    EXPECT_EQ(triggerLog_->log, Log{"enter Sensor"});
}

TEST_F(TriggerTest, AnIgnoredLayerPairNeverReports) {
    trigger_->gameObject().SetLayer(kTrap);
    physics_.IgnoreLayerCollision(kTrap, 0);
    for (float x = -3.0f; x <= 3.0f; x += 0.25f) {
        MoveTo(x);
    }
    EXPECT_TRUE(triggerLog_->log.empty());
    // Stays are checked apart because they never reach the log: a pair that skipped its enter but
    // still reported stays would otherwise pass.
    EXPECT_TRUE(triggerLog_->stays.empty());
    EXPECT_TRUE(moverLog_->log.empty());
}

TEST_F(TriggerTest, IgnoringTheLayersMidwayEndsTheOverlapAndAllowingThemBeginsItAgain) {
    Enter();
    trigger_->gameObject().SetLayer(kTrap);
    physics_.IgnoreLayerCollision(kTrap, 0);
    // Unlike switching a collider off, a change to the layers is checked after a step, when the
    // pair is looked at again. The mover has not moved, so only the matrix can have ended the
    // overlap.
    Step();
    EXPECT_EQ(triggerLog_->log, Log{"exit Mover"});
    physics_.IgnoreLayerCollision(kTrap, 0, false);
    Step();
    EXPECT_EQ(triggerLog_->log, (Log{"exit Mover", "enter Mover"}));
}

// The floor's top is at y = -1, level with the trigger's bottom, so the crate comes to rest at
// about y = -0.75, wholly inside. The floor touches the trigger too but is never logged, as both
// are static.
TEST_F(TriggerTest, AStaticTriggerKeepsCountingASleepingBodyInside) {
    Box("Floor", Vector3(0, -1.5f, 0), Vector3(10, 1, 10));
    Rigidbody& crate = Body(Box("Crate", Vector3(0, -0.4f, 0), Vector3(0.5f)));
    Step(60);
    ASSERT_TRUE(crate.IsSleeping());
    ASSERT_EQ(triggerLog_->log, Log{"enter Crate"});
    const int staysBefore = triggerLog_->stays["Crate"];
    Step(10);
    // One stay per step, although the sleeping crate no longer moves.
    EXPECT_EQ(triggerLog_->stays["Crate"], staysBefore + 10);
    EXPECT_EQ(triggerLog_->log, Log{"enter Crate"}) << "no exit while it sleeps inside";
    EXPECT_TRUE(crate.IsSleeping());
}

// The capsule's bottom is at -9.1 - 0.9 = -10, the floor's top, so it touches the floor throughout
// and logs one enter for it. Crates stand 1 m apart and the capsule is 0.6 m wide, so it leaves
// one before it reaches the next: out of Crate0 at x = 1, into Crate1 at 1.25.
TEST_F(TriggerTest, AKinematicTriggerPassingSleepingCratesReportsEachAndLeavesThemAsleep) {
    Box("Floor", Vector3(0, -10.5f, 0), Vector3(40, 1, 40));
    std::vector<Rigidbody*> crates;
    for (int i = 0; i < 3; ++i) {
        crates.push_back(
            &Body(Box("Crate" + std::to_string(i), Vector3(static_cast<float>(i) * 2.0f, -9.5f, 0),
                      Vector3(1.0f))));
    }
    GameObject& runner = Spawn("Runner", Vector3(-3, -9.1f, 0));
    auto& capsule = runner.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    capsule.SetIsTrigger(true);
    runner.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& runnerLog = runner.AddComponent<Recorder>();
    Step(60);
    for (const Rigidbody* crate : crates) {
        // A precondition: crates still awake here would prove nothing about the trigger leaving
        // them asleep.
        ASSERT_TRUE(crate->IsSleeping());
    }
    for (int i = 0; i < 40; ++i) {
        runner.transform().Translate(Vector3(0.25f, 0, 0), true);
        Step();
    }
    EXPECT_EQ(runnerLog.log, (Log{"enter Floor", "enter Crate0", "exit Crate0", "enter Crate1",
                                  "exit Crate1", "enter Crate2", "exit Crate2"}));
    for (const Rigidbody* crate : crates) {
        EXPECT_TRUE(crate->IsSleeping()) << "a trigger pushes nothing";
    }
}

enum class TriggerShape { Capsule, Sphere, Box };

// One placement of a collider against a trigger at the origin, with whether the two should meet.
struct OverlapCase {
    const char* name;
    TriggerShape shape;
    Vector3 otherPosition;
    bool touches;
};

class TriggerShapeTest : public PhysicsTestWorld {
protected:
    TriggerShapeTest()
        : PhysicsTestWorld([](TypeRegistry& types) { types.Register<Recorder>(); }) {}

    // A trigger of the shape at the origin on a kinematic body (two static colliders never
    // meet), listened to.
    Recorder& Trigger(TriggerShape shape) {
        // Each case sets this, and the steps after the switch then apply to all shapes alike. A
        // new shape needs its own case, or the pointer stays null when it is used.
        Collider* made = nullptr;
        switch (shape) {
            case TriggerShape::Capsule: {
                auto& capsule = Spawn("Capsule", Vector3(0.0f)).AddComponent<CapsuleCollider>();
                capsule.SetRadius(0.3f);
                capsule.SetHeight(1.8f);
                made = &capsule;
                break;
            }
            case TriggerShape::Sphere:
                made = &Sphere("Sphere", Vector3(0.0f), 0.5f);
                break;
            case TriggerShape::Box:
                made = &Box("Box", Vector3(0.0f), Vector3(1.0f));
                break;
        }
        made->SetIsTrigger(true);
        made->gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
        return made->gameObject().AddComponent<Recorder>();
    }
};

// The touching distances are sums of half sizes: 0.9 + 0.5 = 1.4 for the upright capsule on the
// cube, and 0.5 + 0.5 = 1 for the sphere and the box. Exact contact must count as an overlap.
TEST_F(TriggerShapeTest, TriggersOfEveryShapeMeetEveryKindOfCollider) {
    // Each trigger is tried against a unit cube hull (measured by Bullet) and a unit box part of
    // a body (measured exactly), touching and 5 cm apart.
    const OverlapCase cases[] = {
        {"capsule standing on it", TriggerShape::Capsule, Vector3(0, -1.4f, 0), true},
        {"capsule above it", TriggerShape::Capsule, Vector3(0, -1.45f, 0), false},
        {"sphere beside it", TriggerShape::Sphere, Vector3(1.0f, 0, 0), true},
        {"sphere apart", TriggerShape::Sphere, Vector3(1.05f, 0, 0), false},
        {"box face to face", TriggerShape::Box, Vector3(0, 0, 1.0f), true},
        {"box apart", TriggerShape::Box, Vector3(0, 0, 1.05f), false},
    };
    for (const OverlapCase& c : cases) {
        for (const bool hull : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (hull ? ", hull" : ", part of a body"));
            Recorder& log = Trigger(c.shape);
            GameObject& other = Spawn("Other", c.otherPosition);
            if (hull) {
                std::vector<Vector3> cube;
                for (int i = 0; i < 8; ++i) {
                    // The three low bits of i choose the sign on each axis, so 0 to 7 give the
                    // eight corners: i = 5 is (0.5, -0.5, 0.5).
                    cube.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                                      (i & 4) ? 0.5f : -0.5f);
                }
                other.AddComponent<MeshCollider>().SetPoints(cube);
            } else {
                // Gravity is off so that the body does not fall during the step that measures the
                // overlap.
                other.AddComponent<Rigidbody>().SetUseGravity(false);
                GameObject& part = Spawn("Part", c.otherPosition, &other.transform());
                part.AddComponent<BoxCollider>().SetSize(Vector3(1.0f));
            }
            Step();
            const std::string expected = hull ? "enter Other" : "enter Part";
            EXPECT_EQ(log.log, c.touches ? Log{expected} : Log{});
            scene().Destroy(log.gameObject());
            scene().Destroy(other);
            // Destruction is completed by a step. Without it the next case would find the old
            // trigger and collider still in place; the log reference is dead afterwards.
            Step();
        }
    }
}

// A runner on a lane of trigger boxes: a kinematic capsule trigger moved by code each step.
struct LaneCase {
    const char* name;
    std::vector<float> moves;  // along +X, one per step
};

TEST_F(TriggerShapeTest, KinematicTriggersMovingSteadilyEnterAndExitEachTriggerOnTime) {
    // Trigger boxes of 1 m every 2 m; a capsule of radius 0.3 overlaps one while its axis is
    // within 0.8 m (and the 1 cm every trigger overlap allows) of the box's centre. The runners
    // start at x = -2.03 and move by whole multiples of 5 cm, so they always stand 2 cm or more
    // from those bounds: every step is clearly in or out.
    constexpr int kBoxes = 8;
    constexpr float kSpacing = 2.0f;
    constexpr float kReach = 0.8f + 0.01f;
    // Round brackets select the count-and-value constructor, giving `steps` copies of `move`.
    const auto steady = [](int steps, float move) { return std::vector<float>(steps, move); };
    const auto joined = [](std::vector<float> a, const std::vector<float>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const LaneCase lanes[] = {
        {"walking 10 cm a step", steady(150, 0.1f)},
        {"running 35 cm a step", steady(45, 0.35f)},
        {"turning back halfway", joined(steady(70, 0.1f), steady(70, -0.1f))},
        {"stopping inside a box",
         joined(joined(steady(22, 0.1f), steady(15, 0.0f)), steady(100, 0.1f))},
        {"speeding up", joined(joined(steady(30, 0.05f), steady(30, 0.15f)), steady(30, 0.3f))},
    };
    struct Runner {
        Transform* transform;
        Recorder* log;
        std::vector<std::string> expected;
        std::map<std::string, int> expectedStays;
        // All false matches the start: at x = -2.03 a runner is well outside the reach of Box0.
        std::vector<bool> touching = std::vector<bool>(kBoxes, false);
    };
    std::vector<Runner> runners;
    for (std::size_t lane = 0; lane < std::size(lanes); ++lane) {
        // Lanes lie 4 m apart in z, far more than a box and a capsule extend, so a runner meets
        // only its own boxes. That matters because box names repeat in every lane.
        const float z = static_cast<float>(lane) * 4.0f;
        for (int i = 0; i < kBoxes; ++i) {
            Box("Box" + std::to_string(i), Vector3(static_cast<float>(i) * kSpacing, 0, z),
                Vector3(1.0f))
                .SetIsTrigger(true);
        }
        GameObject& runner = Spawn("Runner", Vector3(-2.03f, 0, z));
        auto& capsule = runner.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        capsule.SetIsTrigger(true);
        runner.AddComponent<Rigidbody>().SetIsKinematic(true);
        runners.push_back({&runner.transform(), &runner.AddComponent<Recorder>(), {}, {}});
    }
    std::size_t longest = 0;
    for (const LaneCase& lane : lanes) {
        longest = std::max(longest, lane.moves.size());
    }
    std::vector<std::vector<std::string>> seen(runners.size());
    for (std::size_t step = 0; step < longest; ++step) {
        for (std::size_t lane = 0; lane < runners.size(); ++lane) {
            const std::vector<float>& moves = lanes[lane].moves;
            // Lanes with fewer moves stand still until the longest is done, and their stays go on
            // counting. The 35 cm runner stops at x = 13.72, inside Box7, after 45 moves and
            // gathers stays there up to the last of the 150 steps.
            const float move = step < moves.size() ? moves[step] : 0.0f;
            runners[lane].transform->Translate(Vector3(move, 0, 0), true);
        }
        Step();
        for (std::size_t lane = 0; lane < runners.size(); ++lane) {
            Runner& runner = runners[lane];
            const float x = runner.transform->position().x;
            // The step number becomes part of each event, so an enter or exit that comes one step
            // early or late fails. At 10 cm a step, Box0 gives "12 enter Box0" (x = -0.73) and "28
            // exit Box0" (x = 0.87).
            const std::string at = std::to_string(step) + " ";
            // Held back so that exits are listed before enters within a step. The gap between two
            // reaches is 2 - 1.62 = 0.38 m and the longest move is 0.35 m, so no current lane does
            // both in one step; a faster one could.
            std::vector<std::string> enters;
            for (int i = 0; i < kBoxes; ++i) {
                const std::string box = "Box" + std::to_string(i);
                const bool now = std::abs(x - static_cast<float>(i) * kSpacing) <= kReach;
                if (now && runner.touching[i]) {
                    ++runner.expectedStays[box];
                } else if (now) {
                    enters.push_back(at + "enter " + box);
                } else if (runner.touching[i]) {
                    runner.expected.push_back(at + "exit " + box);
                }
                // Updated after the comparisons above, which need the state from the previous
                // step.
                runner.touching[i] = now;
            }
            runner.expected.insert(runner.expected.end(), enters.begin(), enters.end());
            for (const std::string& event : runner.log->log) {
                seen[lane].push_back(at + event);
            }
            // Emptied each step, so that every event is stamped with the step it came in. The stay
            // counts are left to add up over the whole run.
            runner.log->log.clear();
        }
    }
    for (std::size_t lane = 0; lane < runners.size(); ++lane) {
        SCOPED_TRACE(lanes[lane].name);
        // Guards against a lane whose runner meets nothing, which would pass by comparing two
        // empty lists.
        EXPECT_FALSE(runners[lane].expected.empty());
        EXPECT_EQ(seen[lane], runners[lane].expected);
        // The maps must agree in their keys as well as their counts. On both sides a key appears
        // only with its first stay, so a box that was merely entered has none.
        EXPECT_EQ(runners[lane].log->stays, runners[lane].expectedStays);
    }
}

// A ball with a dynamic body, its lowest point 1.5 m above a static floor. Both have recorders,
// because each side of a collision gets its own version of it.
class CollisionTest : public PhysicsTestWorld {
protected:
    CollisionTest() : PhysicsTestWorld([](TypeRegistry& types) { types.Register<Recorder>(); }) {
        floor_ = &Floor();
        floorLog_ = &floor_->gameObject().AddComponent<Recorder>();
        ball_ = &Sphere("Ball", Vector3(0, 2, 0), 0.5f);
        ballBody_ = &Body(*ball_);
        ballLog_ = &ball_->gameObject().AddComponent<Recorder>();
    }

    BoxCollider* floor_ = nullptr;
    SphereCollider* ball_ = nullptr;
    Rigidbody* ballBody_ = nullptr;
    Recorder* floorLog_ = nullptr;
    Recorder* ballLog_ = nullptr;
};

TEST_F(CollisionTest, ABallLandingOnTheFloorHitsItOnceWithAContact) {
    Step(100);
    EXPECT_EQ(ballLog_->log, Log{"hit Floor"});
    EXPECT_EQ(floorLog_->log, Log{"hit Ball"});
    EXPECT_NEAR(ball_->transform().position().y, 0.5f, 0.02f);

    // An ASSERT, since front() on an empty vector is undefined.
    ASSERT_EQ(ballLog_->collisions.size(), 1u);
    const Collision& seenByBall = ballLog_->collisions.front();
    EXPECT_EQ(seenByBall.collider.Get(), floor_);
    EXPECT_FALSE(seenByBall.rigidbody) << "the floor is static";
    EXPECT_LT(seenByBall.relativeVelocity.y, -4.0f) << "falling about 1.5 units reaches 5 m/s";
    ASSERT_FALSE(seenByBall.contacts.empty());
    const ContactPoint& contact = seenByBall.contacts.front();
    EXPECT_NEAR(contact.normal.y, 1.0f, 1e-3f) << "from the floor towards the ball";
    EXPECT_NEAR(contact.point.y, 0.0f, 0.05f);
    EXPECT_EQ(contact.thisCollider.Get(), ball_);
    EXPECT_EQ(contact.otherCollider.Get(), floor_);

    // The floor's version is mirrored: it names the ball's body, and both the relative velocity
    // and the normal change sign.
    ASSERT_EQ(floorLog_->collisions.size(), 1u);
    const Collision& seenByFloor = floorLog_->collisions.front();
    EXPECT_EQ(seenByFloor.rigidbody.Get(), ballBody_);
    EXPECT_GT(seenByFloor.relativeVelocity.y, 4.0f);
    EXPECT_NEAR(seenByFloor.contacts.front().normal.y, -1.0f, 1e-3f);
}

TEST_F(CollisionTest, LiftingTheBallOffTheFloorPartsThem) {
    Step(100);
    ball_->transform().SetPosition(Vector3(0, 3, 0));
    // The ball is moved clear by hand, and the parting is reported by the next step.
    Step();
    EXPECT_EQ(ballLog_->log, (Log{"hit Floor", "part Floor"}));
}

// The cart has no collider of its own. Its wheel makes the contact, both objects are told, and
// thisCollider tells the cart which part was hit.
TEST_F(CollisionTest, APartOfACompoundBodyReportsToItsObjectAndTheBodys) {
    GameObject& cart = Spawn("Cart", Vector3(5, 2, 0));
    auto& cartLog = cart.AddComponent<Recorder>();
    GameObject& wheel = Spawn("Wheel", Vector3(5, 1.5f, 0), &cart.transform());
    wheel.AddComponent<SphereCollider>();
    auto& wheelLog = wheel.AddComponent<Recorder>();
    cart.AddComponent<Rigidbody>();
    Step(100);
    EXPECT_EQ(cartLog.log, Log{"hit Floor"});
    EXPECT_EQ(wheelLog.log, Log{"hit Floor"});
    ASSERT_EQ(cartLog.collisions.size(), 1u);
    EXPECT_EQ(cartLog.collisions.front().contacts.front().thisCollider->name(), "Wheel");
}

struct MatrixCase {
    const char* name;
    bool ignoreTrapAndDefault;
    bool ignoreAfterLanding;
    bool fallsThrough;
};

TEST_F(CollisionTest, CollisionMatrixTable) {
    const MatrixCase cases[] = {
        {"layers collide", false, false, false},
        {"layers ignored from the start", true, false, true},
        {"layers ignored once resting", false, true, true},
    };
    for (const MatrixCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Passing the flag also clears the setting when it is false, so a case does not depend on
        // what the one before left behind.
        physics_.IgnoreLayerCollision(kTrap, 0, c.ignoreTrapAndDefault);
        ball_->gameObject().SetLayer(kTrap);
        ballBody_->SetPosition(Vector3(0, 2, 0));
        // The ball is reused, and after a case in which it fell through it is still moving fast.
        // Resetting the position alone would start the next drop with that speed.
        ballBody_->SetVelocity(Vector3(0.0f));
        Step(60);
        if (c.ignoreAfterLanding) {
            physics_.IgnoreLayerCollision(kTrap, 0, true);
            Step(60);
        }
        // Asked with the layers in the opposite order from the call that set them, so this also
        // checks that the matrix is symmetric.
        EXPECT_EQ(physics_.GetIgnoreLayerCollision(0, kTrap),
                  c.ignoreTrapAndDefault || c.ignoreAfterLanding);
        // A resting ball sits at y = 0.5, while 60 steps (1.2 s) of unhindered fall take it
        // several metres below the floor, so -1 separates the two clearly.
        EXPECT_EQ(ball_->transform().position().y < -1.0f, c.fallsThrough);
        physics_.IgnoreLayerCollision(kTrap, 0, false);
    }
}

// One pair names known layers and the other includes an unknown one. The unknown name is logged as
// an error and does not stop the valid pair or the gravity from being applied.
TEST_F(CollisionTest, TheSettingsAssetIgnoresLayerPairsByName) {
    PhysicsSettings settings;
    settings.ignoredLayerPairs = {{"Trap", "Default"}, {"Fire", "NoSuchLayer"}};
    settings.gravity = Vector3(0, -20, 0);
    // Has to exist before ApplySettings runs, in order to catch what that call logs.
    LogCapture logged;
    physics_.ApplySettings(settings);
    EXPECT_TRUE(physics_.GetIgnoreLayerCollision(kTrap, 0));
    EXPECT_FALSE(physics_.GetIgnoreLayerCollision(9, 0));
    EXPECT_TRUE(logged.ContainsError("NoSuchLayer"));
    EXPECT_EQ(physics_.gravity(), Vector3(0, -20, 0));
}

// Reads the settings from the game's own content directory, so a change of gravity there has to be
// matched here.
TEST_F(CollisionTest, TheSettingsFileOfTheGameLoads) {
    ContentLibrary content(DELVE_CONTENT_DIR, engine_.types());
    const PhysicsSettings& settings = content.LoadSettings<PhysicsSettings>();
    EXPECT_EQ(settings.gravity, Vector3(0.0f, -9.81f, 0.0f));
}

}  // namespace
}  // namespace engine::testing
