// Ray casts, sphere casts, overlaps and closest points against one small scene holding every
// collider kind, on different layers, with one trigger.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsTestWorld.h"

namespace engine::testing {
namespace {

// Runs the physics world's queries against one fixed scene and compares the answers with values
// worked out by hand. The fixture's constructor places the colliders so that a ray from the origin
// along either direction of each axis meets a different one. NameOf and NamesOf turn results into
// object names, which lets the tables state expectations as text. Other tests destroy, disable or
// deactivate objects and query again, mostly without a step in between, to check that changes
// count at once.
constexpr float kEdge = 0.02f;  // Bullet's hits on shape edges can be this far off

std::vector<Vector3> CubePoints(float half) {
    std::vector<Vector3> points;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of the index choose the signs of x, y and z, so 5, binary 101, gives
        // (+, -, +).
        points.emplace_back((i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half);
    }
    return points;
}

// Gives "none" both for a miss and for a hit whose collider has since died.
std::string NameOf(const std::optional<RaycastHit>& hit) {
    return hit && hit->collider ? hit->collider->name() : std::string("none");
}

std::vector<std::string> NamesOf(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (const Collider* collider : colliders) {
        names.push_back(collider->name());
    }
    // Sorted so that comparisons do not depend on the order in which the world reports overlaps.
    // Duplicates are kept and would fail a comparison.
    std::sort(names.begin(), names.end());
    return names;
}

class QueryTest : public PhysicsTestWorld {
protected:
    QueryTest() {
        Box("Box", Vector3(0, 0, 5), Vector3(2.0f));
        Box("FarBox", Vector3(0, 0, 9), Vector3(2.0f));
        // The one collider given another layer, which the mask cases use to leave it out or pick
        // it alone.
        Sphere("Sphere", Vector3(5, 0, 0), 1.0f).gameObject().SetLayer(kTrap);
        auto& capsule = Spawn("Capsule", Vector3(-5, 0, 0)).AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.5f);
        // The height includes the caps, so the capsule spans y from -1.5 to 1.5.
        capsule.SetHeight(3.0f);
        auto& hull = Spawn("Hull", Vector3(0, 0, -5)).AddComponent<MeshCollider>();
        hull.SetPoints(CubePoints(1.0f));
        Box("Trigger", Vector3(0, 5, 0), Vector3(2.0f)).SetIsTrigger(true);
        auto& scaled = Box("Scaled", Vector3(0, -5, 0), Vector3(1.0f));
        // Turns the unit box into half extents of 2, 1 and 2, so its top lies at y = -4.
        scaled.transform().SetLocalScale(Vector3(4, 2, 4));
        auto& rotated = Box("Rotated", Vector3(5, 0, 5), Vector3(2, 2, 2));
        // Turned by 45 degrees, the box points an edge along -z, sqrt(2) from its centre.
        rotated.transform().SetEulerAngles(Vector3(0, 45, 0));
        // The only rigid body in the scene. Gravity is off so that it stays in place when a test
        // steps.
        Body(Sphere("Ball", Vector3(-5, 0, 5), 0.5f), 1.0f, false);
        physics_.SyncTransforms();  // the scales and turns above were set after joining
    }
};

// The expected name is "none" for a miss, and the distance is then not compared.
struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    LayerMask mask;
    QueryTriggers triggers;
    const char* expected;
    float distance;
};

// Distances are in world units whatever the direction's length: (0, 0, 7) still gives 4. A
// collider that contains the start is passed over, so a ray from the middle of Box meets FarBox's
// near face at z = 8 after 3. A zero direction hits nothing.
TEST_F(QueryTest, RaycastTable) {
    const LayerMask all = LayerMask::Everything();
    const RayCase cases[] = {
        {"box face", {0, 0, 0}, {0, 0, 1}, 100, all, QueryTriggers::UseGlobal, "Box", 4.0f},
        {"unnormalised direction",
         {0, 0, 0},
         {0, 0, 7},
         100,
         all,
         QueryTriggers::UseGlobal,
         "Box",
         4.0f},
        {"too short", {0, 0, 0}, {0, 0, 1}, 3.9f, all, QueryTriggers::UseGlobal, "none", 0},
        {"sphere", {0, 0, 0}, {1, 0, 0}, 100, all, QueryTriggers::UseGlobal, "Sphere", 4.0f},
        {"mask leaves the sphere out",
         {0, 0, 0},
         {1, 0, 0},
         100,
         ~LayerMask::Of(kTrap),
         QueryTriggers::UseGlobal,
         "none",
         0},
        {"mask of the sphere only",
         {0, 0, 0},
         {1, 0, 0},
         100,
         LayerMask::Of(kTrap),
         QueryTriggers::UseGlobal,
         "Sphere",
         4.0f},
        {"capsule side",
         {0, 0, 0},
         {-1, 0, 0},
         100,
         all,
         QueryTriggers::UseGlobal,
         "Capsule",
         4.5f},
        {"capsule cap",
         {-5, 5, 0},
         {0, -1, 0},
         100,
         all,
         QueryTriggers::UseGlobal,
         "Capsule",
         3.5f},
        {"hull", {0, 0, 0}, {0, 0, -1}, 100, all, QueryTriggers::UseGlobal, "Hull", 4.0f},
        {"trigger by default",
         {0, 0, 0},
         {0, 1, 0},
         100,
         all,
         QueryTriggers::UseGlobal,
         "Trigger",
         4.0f},
        {"trigger ignored", {0, 0, 0}, {0, 1, 0}, 100, all, QueryTriggers::Ignore, "none", 0},
        {"scaled box", {0, 0, 0}, {0, -1, 0}, 100, all, QueryTriggers::UseGlobal, "Scaled", 4.0f},
        {"rotated box corner",
         {5, 0, 0},
         {0, 0, 1},
         100,
         all,
         QueryTriggers::UseGlobal,
         "Rotated",
         5.0f - std::sqrt(2.0f)},
        {"body", {-5, 0, 3}, {0, 0, 1}, 100, all, QueryTriggers::UseGlobal, "Ball", 1.5f},
        {"from inside the box to the next",
         {0, 0, 5},
         {0, 0, 1},
         100,
         all,
         QueryTriggers::UseGlobal,
         "FarBox",
         3.0f},
        {"from inside with nothing beyond",
         {0, 0, 9},
         {0, 0, 1},
         100,
         all,
         QueryTriggers::UseGlobal,
         "none",
         0},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, all, QueryTriggers::UseGlobal, "none", 0},
        {"miss", {0, 0, 0}, {1, 0, 1}, 3, all, QueryTriggers::UseGlobal, "none", 0},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = physics_.Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
        EXPECT_EQ(NameOf(hit), c.expected);
        // Normalising the direction below would fail for the zero vector, but that case is
        // expected to have no hit and so stays out.
        if (hit) {
            EXPECT_NEAR(hit->distance, c.distance, kEdge);
            EXPECT_NEAR(
                glm::length(hit->point - (c.origin + glm::normalize(c.direction) * c.distance)),
                0.0f, kEdge);
            EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-3f);
            // The normal has to face back towards where the ray came from.
            EXPECT_LT(glm::dot(hit->normal, c.direction), 0.0f);
        }
    }
}

TEST_F(QueryTest, AHitNamesTheBodyOfItsColliderAndReadsNullOnceTheColliderDies) {
    const auto ballHit = physics_.Raycast({-5, 0, 3}, {0, 0, 1});
    ASSERT_TRUE(ballHit);
    ASSERT_TRUE(ballHit->rigidbody);
    EXPECT_EQ(ballHit->rigidbody->name(), "Ball");
    const auto boxHit = physics_.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(boxHit);
    // Box has a collider but no rigid body, so there is none to report.
    EXPECT_FALSE(boxHit->rigidbody);
    scene().Destroy(boxHit->collider->gameObject());
    Step();
    // The hit was taken before the collider died, so it must notice the death rather than keep a
    // dangling pointer.
    EXPECT_FALSE(boxHit->collider);
}

// Starting at z = -10, the near faces lie at -6, 4 and 8, which gives distances of 4, 14 and 18.
// Each collider appears once, where the ray enters it.
TEST_F(QueryTest, RaycastAllReportsEveryColliderNearestFirst) {
    const auto hits = physics_.RaycastAll({0, 0, -10}, {0, 0, 1}, 100);
    std::vector<std::string> names;
    for (const RaycastHit& hit : hits) {
        names.push_back(hit.collider->name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Hull", "Box", "FarBox"}));
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0].distance, 4.0f, kEdge);
    EXPECT_NEAR(hits[1].distance, 14.0f, kEdge);
    EXPECT_NEAR(hits[2].distance, 18.0f, kEdge);
}

TEST_F(QueryTest, ObjectsBeingDestroyedLeaveQueriesAtOnce) {
    GameObject& box = *scene().Find("Box");
    scene().Destroy(box);
    // There is no step after the destroy: the object must already be out of the queries, not just
    // at the end of the frame.
    EXPECT_EQ(NameOf(physics_.Raycast({0, 0, 0}, {0, 0, 1})), "FarBox");
    EXPECT_EQ(NamesOf(physics_.OverlapSphere({0, 0, 5}, 0.5f)), std::vector<std::string>{});
}

TEST_F(QueryTest, DeactivatedAndDisabledCollidersAreNotFound) {
    GameObject& sphere = *scene().Find("Sphere");
    // Covers both ways of switching off, the whole object and the single collider, each taking
    // effect without a step.
    sphere.SetActive(false);
    EXPECT_EQ(NameOf(physics_.Raycast({0, 0, 0}, {1, 0, 0})), "none");
    sphere.SetActive(true);
    EXPECT_EQ(NameOf(physics_.Raycast({0, 0, 0}, {1, 0, 0})), "Sphere");
    scene().Find("Box")->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(NameOf(physics_.Raycast({0, 0, 0}, {0, 0, 1})), "FarBox");
}

TEST_F(QueryTest, SphereCastStopsWhereTheSphereFirstTouches) {
    const auto hit = physics_.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Box");
    // The distance is how far the sphere's centre travels. It stops at 3.5, one radius before the
    // face at z = 4, while the reported point lies on the face itself.
    EXPECT_NEAR(hit->distance, 3.5f, kEdge);
    EXPECT_NEAR(hit->point.z, 4.0f, kEdge);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    // A sphere that starts overlapping the box sees past it.
    const auto fromInside = physics_.SphereCast({0, 0, 4.2f}, 0.5f, {0, 0, 1}, 100);
    ASSERT_TRUE(fromInside);
    EXPECT_EQ(fromInside->collider->name(), "FarBox");
    // The sphere needs 3.5 to touch the box, so a reach of 3 finds nothing.
    EXPECT_FALSE(physics_.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 3.0f));
    EXPECT_FALSE(physics_.SphereCast({0, 0, 0}, 0.5f, {0, 1, 0}, 100, LayerMask::Everything(),
                                     QueryTriggers::Ignore));
}

// One row type serves both queries. The orientation has no effect on spheres.
struct ShapeOverlapCase {
    const char* name;
    bool box;
    Vector3 center;
    Vector3 size;  // radius in x for spheres, half extents for boxes
    Quaternion orientation;
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<std::string> expected;
};

// Most of the cases come in close pairs. From z = 3, a radius of 1.1 reaches 4.1 and touches Box's
// face at 4, while 0.9 stops at 3.9. The thin box at z = 3.4 reaches only 3.5 unturned, but turned
// by 45 degrees it reaches (1 + 0.1) * 0.707 = 0.778 further than its centre, to 4.18.
TEST_F(QueryTest, OverlapTable) {
    const LayerMask all = LayerMask::Everything();
    const Quaternion none = kIdentityRotation;
    const ShapeOverlapCase cases[] = {
        {"sphere inside a box",
         false,
         {0, 0, 5},
         {0.1f, 0, 0},
         none,
         all,
         QueryTriggers::UseGlobal,
         {"Box"}},
        {"sphere reaching a box",
         false,
         {0, 0, 3},
         {1.1f, 0, 0},
         none,
         all,
         QueryTriggers::UseGlobal,
         {"Box"}},
        {"sphere short of a box",
         false,
         {0, 0, 3},
         {0.9f, 0, 0},
         none,
         all,
         QueryTriggers::UseGlobal,
         {}},
        {"sphere over two boxes",
         false,
         {0, 0, 7},
         {1.5f, 0, 0},
         none,
         all,
         QueryTriggers::UseGlobal,
         {"Box", "FarBox"}},
        {"sphere and sphere",
         false,
         {3.5f, 0, 0},
         {0.6f, 0, 0},
         none,
         all,
         QueryTriggers::UseGlobal,
         {"Sphere"}},
        {"mask",
         false,
         {3.5f, 0, 0},
         {0.6f, 0, 0},
         none,
         LayerMask::Of(0),
         QueryTriggers::UseGlobal,
         {}},
        {"capsule",
         false,
         {-5, 1.9f, 0},
         {0.5f, 0, 0},
         none,
         all,
         QueryTriggers::UseGlobal,
         {"Capsule"}},
        {"hull", false, {0, 0, -3.5f}, {0.6f, 0, 0}, none, all, QueryTriggers::UseGlobal, {"Hull"}},
        {"trigger", false, {0, 5, 0}, {0.1f, 0, 0}, none, all, QueryTriggers::Collide, {"Trigger"}},
        {"trigger ignored", false, {0, 5, 0}, {0.1f, 0, 0}, none, all, QueryTriggers::Ignore, {}},
        {"body", false, {-5, 0, 5}, {0.1f, 0, 0}, none, all, QueryTriggers::UseGlobal, {"Ball"}},
        {"box over the scaled box",
         true,
         {0, -3.5f, 0},
         {0.5f, 0.6f, 0.5f},
         none,
         all,
         QueryTriggers::UseGlobal,
         {"Scaled"}},
        {"box short of the scaled box",
         true,
         {0, -3.5f, 0},
         {0.5f, 0.4f, 0.5f},
         none,
         all,
         QueryTriggers::UseGlobal,
         {}},
        {"turned box reaches",
         true,
         {0, 0, 3.4f},
         {1, 1, 0.1f},
         AngleAxis(45, kRight),
         all,
         QueryTriggers::UseGlobal,
         {"Box"}},
        {"unturned box does not",
         true,
         {0, 0, 3.4f},
         {1, 1, 0.1f},
         none,
         all,
         QueryTriggers::UseGlobal,
         {}},
    };
    for (const ShapeOverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Collider*> found =
            c.box ? physics_.OverlapBox(c.center, c.size, c.orientation, c.mask, c.triggers)
                  : physics_.OverlapSphere(c.center, c.size.x, c.mask, c.triggers);
        EXPECT_EQ(NamesOf(found), c.expected);
    }
}

// Box and FarBox both lie within reach. The returned count is the number of entries written, so a
// buffer of one gives 1, and which of the two it holds is left open.
TEST_F(QueryTest, NonAllocOverlapFillsNoMoreThanTheBufferHolds) {
    std::array<Collider*, 1> one{};
    EXPECT_EQ(physics_.OverlapSphereNonAlloc({0, 0, 7}, 1.5f, one), 1);
    ASSERT_NE(one[0], nullptr);
    std::array<Collider*, 8> many{};
    EXPECT_EQ(physics_.OverlapSphereNonAlloc({0, 0, 7}, 1.5f, many), 2);
    // The half extent of 2.5 covers z from 4.5 to 9.5, which reaches into both boxes.
    EXPECT_EQ(physics_.OverlapBoxNonAlloc({0, 0, 7}, Vector3(0.5f, 0.5f, 2.5f), many), 2);
}

struct ClosestCase {
    const char* collider;
    Vector3 point;
    Vector3 expected;
};

// A point inside a collider comes back unchanged, and one outside moves to the nearest point of
// the surface. For Box, (3, 3, 5) is clamped on two axes to (1, 1, 5). For Scaled, z = 1.9 counts
// as inside only if the scale is applied, since the unscaled box ends at 0.5.
TEST_F(QueryTest, ClosestPointTable) {
    const ClosestCase cases[] = {
        {"Box", {0.5f, 0.2f, 5.3f}, {0.5f, 0.2f, 5.3f}},
        {"Box", {0, 0, 0}, {0, 0, 4}},
        {"Box", {3, 3, 5}, {1, 1, 5}},
        {"Sphere", {5.2f, 0.1f, 0}, {5.2f, 0.1f, 0}},
        {"Sphere", {8, 0, 0}, {6, 0, 0}},
        {"Capsule", {-5, 0.9f, 0.2f}, {-5, 0.9f, 0.2f}},
        {"Capsule", {-5, 4, 0}, {-5, 1.5f, 0}},
        {"Capsule", {-3, 0.5f, 0}, {-4.5f, 0.5f, 0}},
        {"Hull", {0.5f, 0.5f, -5}, {0.5f, 0.5f, -5}},
        {"Hull", {0, 0, 0}, {0, 0, -4}},
        {"Hull", {0, 4, -5}, {0, 1, -5}},
        {"Scaled", {0, -5, 1.9f}, {0, -5, 1.9f}},
        {"Scaled", {0, -5, 4}, {0, -5, 2}},
        {"Rotated", {5, 0, 0}, {5, 0, 5 - std::sqrt(2.0f)}},
    };
    for (const ClosestCase& c : cases) {
        SCOPED_TRACE(std::string(c.collider));
        const Collider* collider = scene().Find(c.collider)->GetComponent<Collider>();
        ASSERT_NE(collider, nullptr);
        const Vector3 nearest = physics_.ClosestPoint(*collider, c.point);
        // The trace gives only the collider's name, which several rows share, so the message adds
        // the point that was found.
        EXPECT_NEAR(glm::length(nearest - c.expected), 0.0f, 1e-3f)
            << nearest.x << ", " << nearest.y << ", " << nearest.z;
    }
}

}  // namespace
}  // namespace engine::testing
