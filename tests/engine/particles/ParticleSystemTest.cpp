// A particle system at work in a running scene: bursts, lifetimes, gravity, simulation spaces,
// the over-lifetime modules, the pool's cap, the playing operations, stop actions and determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "ParticleTestScene.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/Ref.h"
#include "engine/time/Random.h"

namespace engine::testing {
namespace {

// One still particle at the object, living ten seconds, from a burst at the start.
constexpr const char* kStillSpark = R"(
    "main": {"looping": false, "startLifetime": 10, "startSpeed": 0, "gravityModifier": %GRAVITY%,
             "simulationSpace": "%SPACE%"},
    "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 1}]},
    "shape": {"shapeType": "Sphere", "radius": 0})";

// Fills the two placeholders by search and replace, so the JSON braces can stay single. The
// lengths 9 and 7 are those of `%GRAVITY%` and `%SPACE%` and must change with them. With zero
// gravity the spark stays where it was born.
std::string StillSpark(const char* space, float gravity = 0.0f) {
    std::string fields = kStillSpark;
    fields.replace(fields.find("%GRAVITY%"), 9, fmt::format("{}", gravity));
    fields.replace(fields.find("%SPACE%"), 7, space);
    return fields;
}

// Adds the frames up one at a time, so the sum carries the rounding of repeated addition, which a
// single multiplication would not.
float Seconds(int frames) {
    float total = 0.0f;
    for (int i = 0; i < frames; ++i) {
        total += TestEngine::kFrameSeconds;
    }
    return total;
}

class ParticleSystemTest : public ParticleSceneTest {};

TEST_F(ParticleSystemTest, BurstAtTheStartGivesItsCountInTheFirstFrame) {
    ParticleSystem& system = LoadEffect(R"(
        "main": {"startLifetime": 2},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 25}]})");
    // Loading the scene plays nothing yet; a burst at time 0 belongs to the first frame.
    EXPECT_EQ(system.particleCount(), 0) << "nothing before the first frame";
    Step();
    EXPECT_EQ(system.particleCount(), 25);
    EXPECT_EQ(system.RenderParticles().size(), 25u);
    Step(10);
    EXPECT_EQ(system.particleCount(), 25) << "a burst fires once per pass";
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsItsCountInOneSecond) {
    ParticleSystem& system = LoadEffect(R"(
        "main": {"duration": 1, "looping": false, "startLifetime": 5},
        "emission": {"rateOverTime": 30})");
    // 50 frames of 0.02 s are the whole pass. With a lifetime of 5 s nothing dies in this test, so
    // the count is the number emitted.
    Step(50);
    EXPECT_EQ(system.particleCount(), 30);
    // Emitting ends with the pass, but playing lasts until the last particle is gone, so the two
    // answers differ here.
    EXPECT_FALSE(system.isEmitting());
    EXPECT_TRUE(system.isPlaying()) << "still showing its particles";
    Step(50);
    EXPECT_EQ(system.particleCount(), 30);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem& system = LoadEffect(R"(
        "main": {"startLifetime": 0.5},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 10}]})");
    // The burst is born at the start of the first frame and so is already 0.02 s old after it.
    // That makes it 0.48 s old after 24 frames and puts its end, at 0.5 s, in frame 25.
    Step(24);
    EXPECT_EQ(system.particleCount(), 10);
    Step(1);
    EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleSystemTest, GravityPullsDownByHalfGTimesTSquared) {
    ParticleSystem& single = LoadEffect(StillSpark("World", 1.0f), R"("position": [0, 10, 0])");
    Step(50);
    ASSERT_EQ(single.particleCount(), 1);
    const float t = Seconds(50);
    // After one second the spark has dropped 4.905 units. Adding the new speed times the step
    // would be off by about 0.1 at this frame length, so the tolerance of 0.001 demands that the
    // half-step term is accounted for.
    EXPECT_NEAR(single.RenderParticles()[0].position.y, 10.0f - 0.5f * 9.81f * t * t, 1e-3f);

    ParticleSystem& doubled = LoadEffect(StillSpark("World", 2.0f));
    Step(25);
    const float half = Seconds(25);
    // Twice the gravity cancels the half: the drop is g t squared, about 2.45 units after half a
    // second.
    EXPECT_NEAR(doubled.RenderParticles()[0].position.y, -9.81f * half * half, 1e-3f);
}

TEST_F(ParticleSystemTest, GravityIsWorldDownAlsoForATurnedLocalSystem) {
    // Local particles are kept relative to the turned object, so world gravity has to be turned
    // into its space. Without that the fall would lean, and x and z would move off zero.
    ParticleSystem& system = LoadEffect(StillSpark("Local", 1.0f), R"("rotation": [90, 30, 0])");
    Step(50);
    const float t = Seconds(50);
    const Vector3 position = system.RenderParticles()[0].position;
    EXPECT_NEAR(position.y, -0.5f * 9.81f * t * t, 1e-3f);
    EXPECT_NEAR(position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(position.z, 0.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheObjectWorldOnesStay) {
    for (const char* space : {"Local", "World"}) {
        ParticleSystem& system = LoadEffect(StillSpark(space), R"("position": [1, 0, 0])");
        Step();
        // The object moves after the particle was born. A local particle is carried along from 1
        // to 6, while a world one stays at the 1 where it started.
        system.transform().SetPosition(Vector3(6.0f, 0.0f, 0.0f));
        Step();
        const float expectedX = std::string_view(space) == "Local" ? 6.0f : 1.0f;
        EXPECT_NEAR(system.RenderParticles()[0].position.x, expectedX, 1e-5f) << space;
    }
}

TEST_F(ParticleSystemTest, AMovingEmitterLeavesATrailInWorldSpace) {
    ParticleSystem& system = LoadEffect(R"(
        "main": {"startLifetime": 10, "startSpeed": 0, "simulationSpace": "World"},
        "emission": {"rateOverTime": 100}, "shape": {"shapeType": "Sphere", "radius": 0})");
    Step();  // two particles at the origin
    system.transform().SetPosition(Vector3(1.0f, 0.0f, 0.0f));
    // At 100 a second the births fall 0.01 and 0.02 s into the frame. The emitter travels from x 0
    // to 1 meanwhile, so its position has to be blended by birth time to give 0.5 and 1; placing
    // both at the current position would leave clumps instead of a trail.
    Step();  // two more, born half-way and at the end of the move
    std::vector<float> xs;
    for (const ParticleVertex& vertex : system.RenderParticles()) {
        xs.push_back(vertex.position.x);
    }
    // The order in which vertices are handed out is not under test, so the positions are sorted
    // before comparing.
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_NEAR(xs[0], 0.0f, 1e-4f);
    EXPECT_NEAR(xs[1], 0.0f, 1e-4f);
    EXPECT_NEAR(xs[2], 0.5f, 1e-3f);
    EXPECT_NEAR(xs[3], 1.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, TheObjectsRotationAimsTheShape) {
    // Straight ahead at 2 units a second; the object turns its forward up.
    ParticleSystem& system = LoadEffect(R"(
        "main": {"looping": false, "startLifetime": 10, "startSpeed": 2, "simulationSpace": "World"},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 3}]},
        "shape": {"shapeType": "Cone", "angle": 0, "radius": 0})",
                                        R"("rotation": [-90, 0, 0])");
    // Turning by -90 degrees around X points forward up. With no angle and no radius the three
    // particles share one path and rise 2 units in one second, with z staying at zero.
    Step(50);
    for (const ParticleVertex& vertex : system.RenderParticles()) {
        EXPECT_NEAR(vertex.position.y, 2.0f * Seconds(50), 1e-4f);
        EXPECT_NEAR(vertex.position.z, 0.0f, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, DragSlowsParticlesDown) {
    ParticleSystem& system = LoadEffect(R"(
        "main": {"startLifetime": 10, "startSpeed": 1, "simulationSpace": "World"},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 1}]},
        "shape": {"shapeType": "Cone", "angle": 0, "radius": 0}, "drag": 1)");
    Step(100);
    // Travel under drag k from speed v: v (1 - e^(-k t)) / k, here 1 - e^-2.
    EXPECT_NEAR(system.RenderParticles()[0].position.z, 1.0f - std::exp(-2.0f), 2e-2f);
}

struct LifetimePoint {
    const char* name;
    // Zero frames looks at the particle straight after Emit, before any time has passed.
    int frames;  // after the particle was emitted
    float size;
    Color color;
};

class OverLifetimeTest : public ParticleSceneTest,
                         public ::testing::WithParamInterface<LifetimePoint> {};

TEST_P(OverLifetimeTest, SizeAndColourFollowTheAgeOfTheParticle) {
    const LifetimePoint& point = GetParam();
    ParticleSystem& system = LoadEffect(R"(
        "main": {"playOnAwake": false, "startLifetime": 1, "startSize": 2, "startSpeed": 0,
                 "startColor": [0.5, 1, 1, 1]},
        "sizeOverLifetime": {"keys": [[0, 1, -1, -1], [1, 0, -1, -1]]},
        "colorOverLifetime": {"colorKeys": [[0, "#FFFFFF"], [1, [1, 0, 0]]],
                              "alphaKeys": [[0, 1], [1, 0]]})");
    // Emit works on a system that is not playing. Its own emission stays off, so this one particle
    // is the only one, and Step still ages it.
    system.Emit(1);
    Step(point.frames);
    ASSERT_EQ(system.particleCount(), 1);
    const ParticleVertex& vertex = system.RenderParticles()[0];
    EXPECT_NEAR(vertex.size, point.size, 1e-4f);
    EXPECT_NEAR(vertex.color.r, point.color.r, 1e-4f);
    EXPECT_NEAR(vertex.color.g, point.color.g, 1e-4f);
    EXPECT_NEAR(vertex.color.b, point.color.b, 1e-4f);
    EXPECT_NEAR(vertex.color.a, point.color.a, 1e-4f);
}

// Curve and gradient multiply the start values. At 25 frames the age is half the lifetime: size 2
// x 0.5 = 1, and green 1 x 0.5 = 0.5, while red stays at 0.5 because the gradient's red is 1
// throughout. At 49 frames 0.02 of the life is left, which gives size 0.04; one frame later the
// particle would be dead.
INSTANTIATE_TEST_SUITE_P(
    Ages, OverLifetimeTest,
    ::testing::Values(LifetimePoint{"AtBirth", 0, 2.0f, {0.5f, 1, 1, 1}},
                      LifetimePoint{"Midway", 25, 1.0f, {0.5f, 0.5f, 0.5f, 0.5f}},
                      LifetimePoint{"NearTheEnd", 49, 0.04f, {0.5f, 0.02f, 0.02f, 0.02f}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ParticleSystemTest, MaxParticlesCapsEveryWayOfEmitting) {
    ParticleSystem& system = LoadEffect(R"(
        "main": {"maxParticles": 5, "startLifetime": 10},
        "emission": {"rateOverTime": 100, "bursts": [{"time": 0, "count": 20}]})");
    // The first frame asks for 22 particles, 20 from the burst and 2 from the rate, and the pool
    // takes 5. They live 10 seconds, so no place comes free for the later requests.
    Step();
    EXPECT_EQ(system.particleCount(), 5);
    system.Emit(10);
    Step(20);
    EXPECT_EQ(system.particleCount(), 5);
    // The maximum can change while playing, and the next frame applies it to the particles already
    // there.
    system.main.maxParticles = 3;
    Step();
    EXPECT_EQ(system.particleCount(), 3) << "a smaller pool drops the overflow";
    // A negative maximum counts as zero, both for trimming the pool and for a direct Emit
    // afterwards.
    system.main.maxParticles = -4;
    Step();
    EXPECT_EQ(system.particleCount(), 0) << "a negative maximum holds nothing";
    system.Emit(2);
    EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinishAndClearRemovesThem) {
    ParticleSystem& system = LoadEffect(R"(
        "main": {"startLifetime": 0.5}, "emission": {"rateOverTime": 50})");
    Step(50);
    const int live = system.particleCount();
    // 50 a second living half a second settle at 25. One more or less is allowed, as a birth and a
    // death can fall on the same frame edge.
    EXPECT_NEAR(live, 25, 1);
    system.Stop();
    EXPECT_FALSE(system.isEmitting());
    EXPECT_TRUE(system.IsAlive());
    // One frame is enough to lose the oldest particle but not the rest, which tells a plain Stop
    // from one that clears.
    Step();
    EXPECT_LT(system.particleCount(), live) << "no new ones, old ones dying";
    EXPECT_GT(system.particleCount(), 0);
    // 25 more frames are half a second, a full lifetime, so even the newest particle is gone. Only
    // then does the system count as stopped.
    Step(25);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.IsAlive());
    EXPECT_TRUE(system.isStopped());

    system.Play();
    Step(10);
    EXPECT_GT(system.particleCount(), 0);
    // Clear empties the pool but leaves the schedule running, so new particles appear in the
    // following frames.
    system.Clear();
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_TRUE(system.isEmitting()) << "Clear alone keeps playing";
    Step(10);
    ASSERT_GT(system.particleCount(), 0);
    // Passing true removes the live particles as well, so the system is stopped at once, with no
    // frame in between.
    system.Stop(true);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_TRUE(system.isStopped());
}

TEST_F(ParticleSystemTest, PauseFreezesAndPlayResumes) {
    ParticleSystem& system = LoadEffect(R"(
        "main": {"startLifetime": 10, "startSpeed": 1, "simulationSpace": "World"},
        "emission": {"rateOverTime": 10})");
    Step(20);
    const int count = system.particleCount();
    // The position is copied here, so the later comparison is with the moment before the pause.
    // The particles have speed, which means even one simulated frame would move this one.
    const Vector3 first = system.RenderParticles()[0].position;
    system.Pause();
    EXPECT_TRUE(system.isPaused());
    // A paused system still counts as alive, since its particles are held and not gone.
    EXPECT_TRUE(system.IsAlive());
    Step(20);
    EXPECT_EQ(system.particleCount(), count);
    EXPECT_EQ(system.RenderParticles()[0].position, first);
    system.Play();
    Step(20);
    EXPECT_GT(system.particleCount(), count);
}

TEST_F(ParticleSystemTest, FollowsTheTimeScale) {
    ParticleSystem& system = LoadEffect(R"(
        "main": {"startLifetime": 10}, "emission": {"rateOverTime": 10})");
    // With the scale at 0 the frames go by without any game time, so not even a fraction of a
    // particle may build up.
    engine_.time().SetTimeScale(0.0f);
    Step(50);
    EXPECT_EQ(system.particleCount(), 0);
    engine_.time().SetTimeScale(0.5f);
    // 50 frames at half speed are half a second, so 10 a second gives 5.
    Step(50);
    EXPECT_EQ(system.particleCount(), 5);
}

TEST_F(ParticleSystemTest, SimulateAndPrewarmAdvanceAtOnce) {
    ParticleSystem& system = LoadEffect(R"(
        "main": {"playOnAwake": false, "startLifetime": 10}, "emission": {"rateOverTime": 20})");
    system.Play();
    // No frame is run here: the call itself plays half a second, 20 x 0.5 = 10 particles, and
    // moves the system's clock along.
    system.Simulate(0.5f);
    EXPECT_EQ(system.particleCount(), 10);
    EXPECT_NEAR(system.time(), 0.5f, 1e-4f);

    ParticleSystem& warm = LoadEffect(R"(
        "main": {"duration": 2, "prewarm": true, "startLifetime": 10},
        "emission": {"rateOverTime": 20})");
    // One pass of 2 s at 20 a second gives 40. The lifetime of 10 s is longer than the pass, so
    // none of them has died during the warm-up.
    EXPECT_EQ(warm.particleCount(), 40) << "a whole pass already played before the first frame";
}

TEST_F(ParticleSystemTest, StopActionDestroyRemovesTheObjectAfterTheLastParticle) {
    ParticleSystem& system = LoadEffect(R"(
        "main": {"duration": 0.1, "looping": false, "startLifetime": 0.3,
                 "stopAction": "Destroy"},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 3}]})");
    // The Ref is taken while the object exists, since it can still be asked after the object is
    // destroyed. `system` must not be used from then on.
    const Ref<GameObject> effect = MakeRef(&system.gameObject());
    // Emission is over after 0.1 s, but the particles live 0.3 s, or 15 frames. After 14 frames
    // they hold the object back, and frame 15 ends them and removes it.
    Step(14);
    EXPECT_TRUE(effect.IsValid()) << "particles are still alive";
    EXPECT_EQ(system.particleCount(), 3);
    Step();
    EXPECT_FALSE(effect.IsValid());
}

TEST_F(ParticleSystemTest, StopActionDisableDeactivatesAndReactivatingReplays) {
    ParticleSystem& system = LoadEffect(R"(
        "main": {"duration": 0.2, "looping": false, "startLifetime": 0.1, "stopAction": 1},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 4}]})");
    // The particles are dead after 0.1 s, yet the stop action waits for the end of the 0.2 s pass:
    // it needs both no more emission and no particles left. The object is only deactivated, so
    // `system` can still be used.
    Step(10);
    EXPECT_FALSE(system.gameObject().activeSelf());
    EXPECT_TRUE(system.isStopped());
    system.gameObject().SetActive(true);
    EXPECT_TRUE(system.isPlaying()) << "plays from the start on every activation";
    // Four particles again show that reactivating rewound the clock and made the burst ready to
    // fire once more.
    Step();
    EXPECT_EQ(system.particleCount(), 4);
}

TEST_F(ParticleSystemTest, StoppingAnEmptySystemAppliesTheStopActionAtOnce) {
    ParticleSystem& system = LoadEffect(R"("main": {"stopAction": "Disable"})");
    // No frame has run and no particle exists, so there is nothing to wait for and the object is
    // inactive as soon as Stop returns.
    system.Stop();
    EXPECT_FALSE(system.gameObject().activeSelf());
}

TEST_F(ParticleSystemTest, DeactivatingClearsTheParticles) {
    ParticleSystem& system = LoadEffect(R"(
        "main": {"startLifetime": 10}, "emission": {"rateOverTime": 50})");
    Step(10);
    ASSERT_GT(system.particleCount(), 0);
    // Deactivating empties the pool within the call, unlike Stop, which lets particles live out
    // their time.
    system.gameObject().SetActive(false);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    // Nearly every setting is a range here, the burst count included, so many different draws have
    // to repeat for two runs to match.
    constexpr const char* kRandomSparks = R"(
        "main": {"startLifetime": [1, 3], "startSpeed": [1, 4], "startSize": [0.1, 0.5],
                 "startRotation": [0, 360], "startColor": ["#FF0000", "#0000FF"],
                 "gravityModifier": 0.3},
        "emission": {"rateOverTime": 40, "bursts": [{"time": 0, "count": [5, 15]}]},
        "shape": {"shapeType": "Sphere", "radius": 0.5}, "rotationSpeed": [-90, 90])";
    const auto run = [&](std::uint32_t seed) {
        // The shared generator is seeded before the effect is loaded, so draws made while loading
        // follow the seed too. Seeding afterwards could leave those to the state the previous run
        // left behind.
        Random::Instance().InitState(seed);
        ParticleSystem& system = LoadEffect(kRandomSparks);
        Step(30);
        const auto vertices = system.RenderParticles();
        // The vertices are copied out, which keeps a run's result apart from whatever later loads
        // and frames do to the system.
        return std::vector<ParticleVertex>(vertices.begin(), vertices.end());
    };
    // Values are compared exactly, without a tolerance: the same draws through the same arithmetic
    // must give the same floats, in the same order.
    const auto Same = [](const std::vector<ParticleVertex>& a,
                         const std::vector<ParticleVertex>& b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].position != b[i].position || a[i].size != b[i].size ||
                !(a[i].color == b[i].color) || a[i].rotationDegrees != b[i].rotationDegrees) {
                return false;
            }
        }
        return true;
    };
    const std::vector<ParticleVertex> first = run(11);
    // 30 frames at 40 a second give 24 particles and the burst adds 5 to 15, with none dying
    // before one second. The check keeps two empty lists from passing as equal.
    ASSERT_GT(first.size(), 10u);
    EXPECT_TRUE(Same(first, run(11)));
    // A different seed has to give a different picture; otherwise the equality above could come
    // from values that ignore the seed.
    EXPECT_FALSE(Same(first, run(12)));
}

}  // namespace
}  // namespace engine::testing
