// Transform conventions (Y up, +Z forward, +X right, Euler Z-X-Y in degrees) and hierarchy math.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Scene.h"
#include "support/TestEngine.h"

namespace engine::testing {
namespace {

// Checks the rotation helpers against tables of known axes, then the world poses of a small
// hierarchy. The rotation tests turn the unit axes and compare where they end up. HierarchyTest
// loads three objects through the engine, moves and reparents them, and checks what Transform
// reports, in one test against matrices rebuilt from the local poses. Vectors are compared per
// component within kTolerance.
constexpr float kTolerance = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

struct LookCase {
    Vector3 direction;
    Vector3 expectedRight;
    Vector3 expectedUp;
};

void PrintTo(const LookCase& c, std::ostream* out) {
    *out << "look (" << c.direction.x << ", " << c.direction.y << ", " << c.direction.z << ")";
}

class LookRotationTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookRotationTest, TurnsForwardOntoTheDirectionKeepingUpUp) {
    const LookCase& c = GetParam();
    const Quaternion rotation = LookRotation(c.direction);
    // The table holds directions that are not of unit length, such as (0, 0, -5), while a rotated
    // unit axis keeps length one.
    ExpectNear(rotation * kForward, glm::normalize(c.direction));
    // Forward alone would leave the roll around it open. Right and up pin it down.
    ExpectNear(rotation * kRight, c.expectedRight);
    ExpectNear(rotation * kUp, c.expectedUp);
}

// Turning forward onto +X swings right round to -Z. For (0, 1, 1) right stays level, and up tilts
// back to (0, 0.707, -0.707), at a right angle to the direction.
INSTANTIATE_TEST_SUITE_P(
    Table, LookRotationTest,
    ::testing::Values(LookCase{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                      LookCase{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                      LookCase{{0, 0, -5}, {-1, 0, 0}, {0, 1, 0}},
                      LookCase{{0, 1, 1}, {1, 0, 0}, {0, 0.7071068f, -0.7071068f}},
                      // Straight down: up cannot stay up; any right perpendicular will do.
                      LookCase{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}));

TEST(LookRotationTest, ZeroDirectionGivesIdentity) {
    // A zero vector cannot be normalized, so this input needs an answer of its own instead of NaN.
    const Quaternion rotation = LookRotation(Vector3(0.0f));
    ExpectNear(rotation * kForward, kForward);
}

class EulerTest : public ::testing::TestWithParam<Vector3> {};

TEST_P(EulerTest, RoundTripsThroughAQuaternion) {
    const Quaternion rotation = Euler(GetParam());
    const Vector3 back = EulerAngles(rotation);
    // Compares the rotations and not the angles, because one rotation can be written as several
    // Euler triples. A pitch of -20 has to come back in another form anyway, given the range
    // checked below.
    EXPECT_LT(Angle(Euler(back), rotation), 0.01f);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(back[axis], 0.0f);
        // The range is half open: a full turn has to be reported as 0, not 360.
        EXPECT_LT(back[axis], 360.0f);
    }
}

// Covers negative angles, angles close to a full turn, and pitches of 90 and 270. At those two,
// yaw and roll turn about the same line and can no longer be told apart.
INSTANTIATE_TEST_SUITE_P(Table, EulerTest,
                         ::testing::Values(Vector3{0, 0, 0}, Vector3{30, 0, 0}, Vector3{0, 90, 0},
                                           Vector3{0, 0, 45}, Vector3{10, 200, 30},
                                           Vector3{-20, -45, 350}, Vector3{90, 30, 0},
                                           Vector3{270, 0, 0}));

// Turns about one axis at a time, so it fixes the sign of each angle independently of the order in
// which they combine.
TEST(EulerTest, YawTurnsForwardTowardsRightAndPitchTowardsDown) {
    ExpectNear(Euler({0, 90, 0}) * kForward, kRight);
    ExpectNear(Euler({90, 0, 0}) * kForward, -kUp);
    ExpectNear(Euler({0, 0, 90}) * kRight, kUp);
}

class HierarchyTest : public ::testing::Test {
protected:
    // Parent is moved, turned and scaled all at once, so a mistake in any of the three shows in
    // the child's world pose. Loose is a second root for the reparenting tests.
    HierarchyTest() {
        engine_.LoadText(R"({"objects": [
            {"name": "Parent", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
             "children": [{"name": "Child", "position": [0, 0, 1]}]},
            {"name": "Loose", "position": [1, 2, 3]}]})");
        parent_ = &engine_.scene().Find("Parent")->transform();
        child_ = &engine_.scene().Find("Child")->transform();
        loose_ = &engine_.scene().Find("Loose")->transform();
    }

    TestEngine engine_;
    Transform* parent_ = nullptr;
    Transform* child_ = nullptr;
    Transform* loose_ = nullptr;
};

TEST_F(HierarchyTest, WorldPoseComposesParentRotationAndScale) {
    // One unit forward of a parent turned to +X and scaled 2 lies two units along +X.
    ExpectNear(child_->position(), {12, 0, 0});
    ExpectNear(child_->forward(), kRight);
    ExpectNear(child_->lossyScale(), {2, 2, 2});
    // The way back: (12, 0, 0) less the parent's position is (2, 0, 0), turned back it is (0, 0,
    // 2), and divided by the scale (0, 0, 1).
    ExpectNear(parent_->InverseTransformPoint(child_->position()), {0, 0, 1});
}

TEST_F(HierarchyTest, WorldSettersSolveForTheLocalPose) {
    // The offset from the parent is (0, 0, -4). The parent's own right axis points along -Z, so
    // this lies on local +X.
    child_->SetPosition({10, 0, -4});
    ExpectNear(child_->localPosition(), {2, 0, 0});  // four units along -Z, at scale 2
    // Sets the world rotation, so the local one has to cancel the parent's 90 degrees.
    child_->SetRotation(kIdentityRotation);
    ExpectNear(child_->forward(), kForward);
    parent_->SetLocalPosition({0, 0, 0});
    ExpectNear(child_->position(), {0, 0, -4});  // children follow their parent
}

TEST_F(HierarchyTest, ReparentingKeepsTheWorldPoseOrTheLocalOneAsAsked) {
    // By default the world pose is kept, so the local scale must become 0.5 to make up for the
    // parent's 2.
    loose_->SetParent(parent_);
    ExpectNear(loose_->position(), {1, 2, 3});
    ExpectNear(loose_->lossyScale(), {1, 1, 1});
    // With false the local values stay and the world pose follows from them. For a root the two
    // are the same.
    loose_->SetParent(nullptr, false);
    ExpectNear(loose_->position(), loose_->localPosition());
    child_->SetParent(nullptr);
    ExpectNear(child_->position(), {12, 0, 0});
    // Parent, Loose and now Child.
    EXPECT_EQ(engine_.scene().RootCount(), 3);
}

TEST_F(HierarchyTest, AWriteOfTheSamePoseKeepsItAsWrittenAndTheChildrenFollowLaterMoves) {
    ExpectNear(child_->position(), {12, 0, 0});
    // Writes back equal values after the child's world pose has been read. Whether or not the
    // setters do any work for this, the real move further down must still reach the child.
    parent_->SetLocalPosition(parent_->localPosition());
    parent_->SetLocalRotation(parent_->localRotation());
    parent_->SetLocalScale(parent_->localScale());
    ExpectNear(child_->position(), {12, 0, 0});
    // Moves the parent by -14 along X, which takes the child from 12 to -2.
    parent_->SetLocalPosition({-4, 0, 0});
    ExpectNear(child_->position(), {-2, 0, 0});
    // A zero's sign is part of what was written.
    child_->SetLocalPosition({-0.0f, 0, 1});
    // 0.0f == -0.0f is true, so a setter that skipped writes by plain comparison would lose the
    // sign. Only signbit tells the two apart.
    EXPECT_TRUE(std::signbit(child_->localPosition().x));
    child_->SetLocalPosition({0.0f, 0, 1});
    EXPECT_FALSE(std::signbit(child_->localPosition().x));
}

// The world pose worked out afresh from the local poses up the chain.
Matrix4x4 WorldFromScratch(const Transform& transform) {
    Matrix4x4 world(1.0f);
    for (const Transform* t = &transform; t != nullptr; t = t->parent()) {
        // Each ancestor is multiplied in from the left, giving root * ... * parent * own. Only
        // local values are read, so the result does not depend on any stored world matrix.
        world = TRS(t->localPosition(), t->localRotation(), t->localScale()) * world;
    }
    return world;
}

void ExpectWorld(const Transform& transform, int step) {
    const Matrix4x4 expected = WorldFromScratch(transform);
    const Matrix4x4& actual = transform.localToWorldMatrix();
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // The indices run column first, as glm stores matrices. The tolerance is wider than
            // kTolerance because errors add up along a chain of changed poses.
            ASSERT_NEAR(actual[column][row], expected[column][row], 1e-3f)
                << "step " << step << ", " << transform.gameObject().name();
        }
    }
}

TEST_F(HierarchyTest, WorldPosesStayCurrentThroughAnyMixOfMovesReadsAndReparenting) {
    // A small rig: a chain three deep with side branches, moved and read in a fixed but
    // irregular order, so that moves meet every mix of up-to-date and stale parts below.
    Scene& scene = engine_.scene();
    std::vector<Transform*> nodes{parent_, child_, loose_};
    nodes.push_back(&scene.CreateGameObject("Grand", child_).transform());
    // nodes.back() is Grand at this point, which makes the chain below Child three deep when
    // counted from it.
    nodes.push_back(&scene.CreateGameObject("Great", nodes.back()).transform());
    nodes.push_back(&scene.CreateGameObject("Side", child_).transform());
    nodes.push_back(&scene.CreateGameObject("Leaf", loose_).transform());
    std::uint32_t seed = 12345;
    const auto next = [&](std::uint32_t bound) {
        // A small generator with a fixed seed, so a failing step comes up again on every run.
        // Unsigned overflow wraps by definition. The low bits of such a sequence repeat quickly,
        // so the result drops eight of them.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    for (int step = 0; step < 400; ++step) {
        Transform& node = *nodes[next(static_cast<std::uint32_t>(nodes.size()))];
        // Ranges from -5.0 to 4.9 in steps of 0.1.
        const float amount = static_cast<float>(next(100)) * 0.1f - 5.0f;
        switch (next(5)) {
            case 0:
                node.SetLocalPosition({amount, 1.0f, -amount});
                break;
            case 1:
                node.SetLocalRotation(Euler(Vector3(0.0f, amount * 30.0f, amount)));
                break;
            case 2:
                // Between 1.0 and 1.5 and equal on all axes. It is never zero, so a parent's
                // matrix can be inverted, and it adds no shear that position, rotation and scale
                // could not express.
                node.SetLocalScale(Vector3(1.0f + std::abs(amount) * 0.1f));
                break;
            case 3:
                // Passes over a new parent that lies below the node, as that would close a loop.
                // The random flag mixes keeping the world pose with keeping the local one.
                if (Transform& other = *nodes[next(static_cast<std::uint32_t>(nodes.size()))];
                    !other.IsChildOf(node)) {
                    node.SetParent(&other, next(2) == 0);
                }
                break;
            default:
                // Reading brings the node and its ancestors up to date, and only them.
                ExpectWorld(node, step);
                break;
        }
    }
    // The loop reads only the nodes it happens to pick, so stale ones may be left. This reads them
    // all, under a step number one past the last.
    for (const Transform* node : nodes) {
        ExpectWorld(*node, 400);
    }
}

TEST_F(HierarchyTest, RefusesToParentUnderItsOwnChild) {
    LogCapture log;
    parent_->SetParent(child_);
    // The refused call leaves the hierarchy as it was, with Parent still a root.
    EXPECT_EQ(parent_->parent(), nullptr);
    EXPECT_TRUE(log.ContainsError("cannot parent 'Parent' under its own child 'Child'"));
}

TEST_F(HierarchyTest, FindsChildrenByPathAndOrdersSiblings) {
    Transform& grandchild = engine_.scene().CreateGameObject("Grand", child_).transform();
    EXPECT_EQ(parent_->Find("Child/Grand"), &grandchild);
    EXPECT_EQ(parent_->Find("Child/Nobody"), nullptr);
    // Holds at any depth, not just for direct children.
    EXPECT_TRUE(grandchild.IsChildOf(*parent_));
    loose_->SetParent(parent_);
    // Moves Loose in front of Child, which shifts Child from index 0 to 1.
    loose_->SetAsFirstSibling();
    EXPECT_EQ(parent_->GetChild(0), loose_);
    EXPECT_EQ(child_->GetSiblingIndex(), 1);
}

}  // namespace
}  // namespace engine::testing
