// The appliers and the stack handler on small scenes without gravity: which bodies a count
// releases, a blast that weakens with distance, and a random kick held to its ranges and axes.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CrowdScene.h"
#include "engine/base/Log.h"
#include "game/crowd/ChildNumericRigidbodyHandler.h"

namespace Velk::Testing {
namespace {

using engine::Vector3;

// Writes a scene with six boxes, Box0 at the bottom to Box5 at the top. The handler is either
// given its bodies in _children or has to find them among its children. Doubled braces are literal
// ones for the formatter.
std::string Stack(bool fromTop, bool listed) {
    std::string children;
    std::string refs;
    for (int i = 0; i < 6; ++i) {
        // Listed bodies start free and unlisted ones kinematic. Between them the two scenes show
        // that the handler both releases the counted bodies and holds the others, whatever state
        // they were in.
        children += fmt::format(
            R"({}{{"name": "Box{}", "id": {}, "position": [0, {}, 0], "components": [
                {{"type": "Rigidbody", "fields": {{"useGravity": false, "isKinematic": {}}}}},
                {{"type": "BoxCollider", "fields": {{"size": [0.5, 0.5, 0.5]}}}}]}})",
            i > 0 ? "," : "", i, i + 1, i, !listed);
        // Ids start at 1 while names start at 0, so Box0 has id 1.
        refs += fmt::format(R"({}{{"ref": {}}})", i > 0 ? "," : "", i + 1);
    }
    return fmt::format(
        R"({{"objects": [{{"name": "Stack", "components": [{{"type": "ChildNumericRigidbodyHandler",
            "fields": {{"_isFromTop": {}{}}}}}], "children": [{}]}}]}})",
        fromTop, listed ? fmt::format(R"(, "_children": [{}])", refs) : "", children);
}

// The count asked for and the numbers of the boxes it frees, in the order in which the handler has
// to report them.
struct CountCase {
    const char* name;
    int count;
    bool fromTop;
    std::vector<int> released;
};

class ChildNumericRigidbodyHandlerTest : public CrowdScene,
                                         public ::testing::WithParamInterface<CountCase> {};

TEST_P(ChildNumericRigidbodyHandlerTest, ReleasesExactlyTheCountedBodies) {
    const CountCase& c = GetParam();
    // The same count must choose the same bodies in the same order whether they are listed or
    // found.
    for (bool listed : {true, false}) {
        Load(Stack(c.fromTop, listed));
        auto& handler = *Object("Stack").GetComponent<ChildNumericRigidbodyHandler>();
        EXPECT_EQ(handler.ChildCount(), 6);
        std::vector<int> seen;
        // The callback receives each released body. Its number is the last character of its name,
        // which works while there are fewer than eleven boxes.
        handler.SetNonKinematicCount(
            c.count, [&](engine::Rigidbody& body) { seen.push_back(body.name().back() - '0'); });
        EXPECT_EQ(seen, c.released) << (listed ? "listed" : "found below");
        for (int i = 0; i < 6; ++i) {
            const bool released =
                std::find(c.released.begin(), c.released.end(), i) != c.released.end();
            // Looks at each box, not just at those reported, so a body freed without a report or
            // held by mistake is found.
            EXPECT_EQ(Body("Box" + std::to_string(i)).isKinematic(), !released) << i;
        }
    }
}

// Counting from the top starts at the last box, so three gives 5, 4, 3. A count of 10 is limited
// to the six there are, and a negative one releases none.
INSTANTIATE_TEST_SUITE_P(Counts, ChildNumericRigidbodyHandlerTest,
                         ::testing::Values(CountCase{"ThreeFromTheStart", 3, false, {0, 1, 2}},
                                           CountCase{"ThreeFromTheTop", 3, true, {5, 4, 3}},
                                           CountCase{
                                               "MoreThanThereAre", 10, false, {0, 1, 2, 3, 4, 5}},
                                           CountCase{"Negative", -1, true, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both ends of each range are equal, so the random draw always gives force 400 and radius 10 and
// the results can be compared. The two bodies lie on opposite sides, at distances 1 and 4.
constexpr const char* kBlast = R"({"objects": [
  {"name": "Blast", "position": [0, 0, 0],
   "components": [{"type": "ExplosionForceApplier", "fields": {
     "_force": [400, 400], "_radius": [10, 10], "_upwardsModifier": 0}}],
   "children": [
     {"name": "Near", "position": [1, 0, 0], "components": [
       {"type": "Rigidbody", "fields": {"useGravity": false}},
       {"type": "SphereCollider", "fields": {"radius": 0.1}}]},
     {"name": "Far", "position": [-4, 0, 0], "components": [
       {"type": "Rigidbody", "fields": {"useGravity": false}},
       {"type": "SphereCollider", "fields": {"radius": 0.1}}]}]}
]})";

class ExplosionForceApplierTest : public CrowdScene {};

TEST_F(ExplosionForceApplierTest, BlastsTheBodiesBelowWeakerWithDistanceAndAgainWhenReactivated) {
    // Active from the start: its bodies wake after it and are blasted all the same.
    Load(kBlast);
    Step(2);
    const Vector3 near = Body("Near").velocity();
    const Vector3 far = Body("Far").velocity();
    // Near lies on the positive side and Far on the negative one, so a push away from the centre
    // gives their speeds opposite signs.
    EXPECT_GT(near.x, 0.5f) << "pushed away from the centre";
    EXPECT_LT(far.x, -0.1f);
    // If strength fell evenly to zero at radius 10, it would be 0.9 at distance 1 and 0.6 at
    // distance 4, a ratio of 1.5. The factor 1.3 leaves room below that but still refuses equal
    // pushes.
    EXPECT_GT(near.x, -far.x * 1.3f) << "no falloff with distance";
    engine::GameObject& blast = Object("Blast");
    // Switching the object off and on is what triggers the blast again.
    blast.SetActive(false);
    blast.SetActive(true);
    Step(2);
    // Without gravity a body keeps its speed, so a second push adds to the first. Half as much
    // again is asked for, since Near has moved out a little and is pushed less.
    EXPECT_GT(Body("Near").velocity().x, near.x * 1.5f) << "the second activation did not blast";
}

// The axes appear twice: as text for the scene, and as vectors for the checks, where 0 marks an
// axis that must stay still. The two forms have to agree.
struct KickCase {
    const char* name;
    const char* forceAxes;
    const char* torqueAxes;
    Vector3 movingAxes;
    Vector3 turningAxes;
};

class RandomForcesApplierTest : public CrowdScene,
                                public ::testing::WithParamInterface<KickCase> {};

TEST_P(RandomForcesApplierTest, KicksWithinItsRangeOnItsAxesOnly) {
    const KickCase& c = GetParam();
    // The kick is random, so one lucky draw proves little. Each round loads a new scene and with
    // it a body at rest.
    for (int draw = 0; draw < 4; ++draw) {
        Load(fmt::format(R"({{"objects": [{{"name": "Rock", "components": [
          {{"type": "Rigidbody", "fields": {{"useGravity": false, "mass": 1, "angularDrag": 0}}}},
          {{"type": "BoxCollider"}},
          {{"type": "RandomForcesApplier", "fields": {{"_forceRange": 3, "_torqueRange": 2,
             "_forceAxes": {}, "__torqueAxes": {}}}}}]}}]}})",
                         c.forceAxes, c.torqueAxes));
        Step(2);
        const Vector3 v = Body("Rock").velocity();
        const Vector3 w = Body("Rock").angularVelocity();
        for (int axis = 0; axis < 3; ++axis) {
            // With mass 1 an impulse of at most 3 gives a speed of at most 3 on each axis. The
            // spin has no such bound here because it also depends on the box's inertia.
            EXPECT_LE(std::abs(v[axis]), 3.0f + 1e-3f);
            if (c.movingAxes[axis] == 0.0f) {
                EXPECT_EQ(v[axis], 0.0f) << "moves on axis " << axis;
            }
            if (c.turningAxes[axis] == 0.0f) {
                // A small tolerance for spin, while the speed on a closed axis must be exactly
                // zero.
                EXPECT_NEAR(w[axis], 0.0f, 1e-5f) << "turns about axis " << axis;
            }
        }
        // Without these two checks a kick that did nothing would pass all the limits above.
        EXPECT_GT(glm::length(v), 0.0f);
        EXPECT_GT(glm::length(w), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Axes, RandomForcesApplierTest,
    ::testing::Values(KickCase{"AllAxes", "[1, 1, 1]", "[1, 1, 1]", {1, 1, 1}, {1, 1, 1}},
                      KickCase{
                          "SideOnlySpinUpOnly", "[1, 0, 0]", "[0, 1, 0]", {1, 0, 0}, {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RandomForcesApplierTest, WithoutABodyItIsAnErrorNamingTheObject) {
    engine::LogCapture log;
    // The same component on an object without a Rigidbody. The missing body has to be reported in
    // the log, and the step must come through it.
    Load(R"({"objects": [{"name": "Rock", "components": [{"type": "RandomForcesApplier"}]}]})");
    Step();
    EXPECT_TRUE(log.ContainsError("Single NOT found")) << log.Joined();
}

}  // namespace
}  // namespace Velk::Testing
