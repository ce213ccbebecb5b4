// The helpers that need the physics: collision partners, box overlaps, points inside a box
// collider, random kicks of bodies and the per-axis view of a body's velocity.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameError.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "support/TestEngine.h"
#include "utilities/DazavOruSugar.h"
#include "utilities/GameplaySugar.h"
#include "utilities/Vector3ClassSugar.h"
#include "utilities/VelkMath.h"

namespace Velk::Testing {
namespace {

using engine::Vector3;
using Utilities::GameplaySugar;

// Exercises the physics helpers in a real engine that holds an empty scene. The tests spawn
// objects, give them colliders and bodies, and call a helper; those that depend on the simulation
// step the engine first. Results are compared with geometry worked out by hand, and random results
// with the bounds they must stay in. FreeBody builds on Spawn and switches off the influences that
// would blur a measured push.
class PhysicsSugarTest : public ::testing::Test {
protected:
    // Runs after engine_ has been constructed and before the test body, so Spawn finds a loaded
    // scene to create objects in.
    PhysicsSugarTest() { engine_.LoadText(R"({"objects": []})"); }

    engine::GameObject& Spawn(const char* name, Vector3 position) {
        engine::GameObject& object = engine_.scene().CreateGameObject(name);
        object.transform().SetPosition(position);
        return object;
    }
    engine::Rigidbody& FreeBody(const char* name, Vector3 position) {
        engine::GameObject& object = Spawn(name, position);
        object.AddComponent<engine::SphereCollider>().SetRadius(0.1f);
        auto& body = object.AddComponent<engine::Rigidbody>();
        // Gravity would add downward speed during a step and angular drag would eat into the spin,
        // so both are taken out of the measurement.
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        return body;
    }

    engine::testing::TestEngine engine_{engine::testing::TestEngine::DefaultContentRoot(),
                                        engine::RegisterPhysicsTypes};
};

TEST_F(PhysicsSugarTest, TheCollisionPartnerIsTheOtherBodyOrElseItsCollider) {
    engine::GameObject& crate = Spawn("Crate", {0, 0, 0});
    auto& body = crate.AddComponent<engine::Rigidbody>();
    engine::GameObject& lid = engine_.scene().CreateGameObject("Lid", &crate.transform());
    auto& lidBox = lid.AddComponent<engine::BoxCollider>();
    auto& wall = Spawn("Wall", {5, 0, 0}).AddComponent<engine::BoxCollider>();

    // The collider sits on the lid while the body sits on its parent, the crate. The body decides
    // the partner, so lookups go to the crate, which has no BoxCollider of its own.
    engine::Collision onBody;
    onBody.collider = &lidBox;
    onBody.rigidbody = &body;
    EXPECT_TRUE(GameplaySugar::Is<engine::Rigidbody>(onBody));
    EXPECT_EQ(GameplaySugar::Get<engine::Rigidbody>(onBody), &body);
    EXPECT_FALSE(GameplaySugar::Is<engine::BoxCollider>(onBody)) << "the lid is not the partner";

    // No body is set here, so the partner falls back to the object of the collider.
    engine::Collision onStatic;
    onStatic.collider = &wall;
    EXPECT_EQ(GameplaySugar::Get<engine::BoxCollider>(onStatic), &wall);
    // The counter tells the outcomes apart: 1 for one call with the right collider, 100 for a
    // wrong one, and one more if the second callback runs although the wall has no body. Only a
    // total of 1 passes.
    int calls = 0;
    GameplaySugar::IfCanGet<engine::BoxCollider>(
        onStatic, [&](engine::BoxCollider& found) { calls += &found == &wall ? 1 : 100; });
    GameplaySugar::IfCanGet<engine::Rigidbody>(onStatic, [&](engine::Rigidbody&) { ++calls; });
    EXPECT_EQ(calls, 1);

    // With neither collider nor body there is no partner, and the lookups answer false and null
    // instead of failing.
    engine::Collision gone;
    EXPECT_FALSE(GameplaySugar::Is<engine::BoxCollider>(gone));
    EXPECT_EQ(GameplaySugar::Get<engine::BoxCollider>(gone), nullptr);
}

TEST_F(PhysicsSugarTest, GetOverlapsUsesTheBoxAsItStandsInTheWorld) {
    engine::GameObject& zone = Spawn("Zone", {0, 0, 0});
    zone.transform().SetLocalScale({2, 1, 1});
    zone.transform().SetEulerAngles({0, 90, 0});
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.SetSize({1, 1, 1});
    box.SetCenter({1, 0, 0});  // scaled to 2, turned onto -Z: the box spans z -3..-1
    // Spans z -2.9 to -2.7, inside the box. Without the scale the box would span -1.5 to -0.5 and
    // miss it.
    auto& inside = Spawn("Inside", {0, 0, -2.8f}).AddComponent<engine::SphereCollider>();
    // Stands where the box would be if its rotation were ignored, x 1 to 3.
    Spawn("Beside", {2, 0, 0}).AddComponent<engine::SphereCollider>().SetRadius(0.1f);
    // Stands where the box would be if it were turned the other way, z 1 to 3.
    Spawn("Behind", {0, 0, 1.5f}).AddComponent<engine::SphereCollider>().SetRadius(0.1f);
    inside.SetRadius(0.1f);
    engine_.Step();
    const auto found = GameplaySugar::GetOverlaps(box);
    // The queried box is part of its own result, so the one sphere inside makes two. The searches
    // below do not depend on the order of the list.
    EXPECT_EQ(found.size(), 2u);
    EXPECT_NE(std::find(found.begin(), found.end(), &inside), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), &box), found.end());
}

TEST_F(PhysicsSugarTest, RandomPointsStayInsideTheTurnedScaledOffsetBox) {
    engine::GameObject& zone = Spawn("Zone", {10, 0, 0});
    zone.transform().SetLocalScale({2, 1, 1});
    zone.transform().SetEulerAngles({0, 90, 0});
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.SetSize({1, 2, 4});
    box.SetCenter({1, 0, 0});
    // Starts inverted, so that the first draw replaces both corners.
    Vector3 low(1e9f), high(-1e9f);
    for (int i = 0; i < 400; ++i) {
        // Going back to local space undoes position, rotation and scale, so the bounds are simply
        // centre plus or minus half the size: x 0.5 to 1.5 and z -2 to 2.
        const Vector3 local = zone.transform().InverseTransformPoint(
            Utilities::VelkMath::RandomPointInsideBoxCollider(zone.transform(), box));
        low = glm::min(low, local);
        high = glm::max(high, local);
    }
    EXPECT_GE(low.x, 0.5f - 1e-4f);
    EXPECT_LE(high.x, 1.5f + 1e-4f);
    EXPECT_GE(low.z, -2.0f - 1e-4f);
    EXPECT_LE(high.z, 2.0f + 1e-4f);
    EXPECT_LT(high.z - low.z, 4.0f + 1e-3f);
    // Guards against draws that bunch up, which the bounds alone would accept. With 400 uniform
    // draws the chance of spanning 3 or less out of 4 is negligible.
    EXPECT_GT(high.z - low.z, 3.0f) << "the draws do not cover the box";
}

TEST_F(PhysicsSugarTest, AddForceAndTorquePushesTowardsTheTargetAndSpins) {
    engine::Rigidbody& body = FreeBody("Ball", {0, 0, 0});
    engine::GameObject& target = Spawn("Target", {0, 0, 5});
    engine_.Step();
    DazavOruSugar::AddForceAndTorque(body, target.transform(), {2, 3}, {1, 1});
    // Read without another step, so the push must show in the velocity at once. The target lies
    // straight along z, which leaves x at zero.
    const Vector3 v = body.velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-5f);
    EXPECT_GE(v.z, 2.0f - 1e-4f);
    EXPECT_LE(v.z, 3.0f + 1e-4f);
    EXPECT_GT(glm::length(body.angularVelocity()), 0.0f);

    // The body stands exactly on the target, so the direction has no length and cannot be
    // normalised. The exact comparison with 0 also rejects NaN.
    engine::Rigidbody& onTarget = FreeBody("OnTarget", {0, 0, 5});
    engine_.Step();
    DazavOruSugar::AddForceAndTorque(onTarget, target.transform(), {2, 3}, {0, 0});
    EXPECT_EQ(glm::length(onTarget.velocity()), 0.0f) << "no direction, no push";
}

TEST_F(PhysicsSugarTest, AddExplosiveForceAndTorqueBlastsAwayOverOneStep) {
    engine::Rigidbody& body = FreeBody("Ball", {1, 0, 0});
    engine::GameObject& blast = Spawn("Blast", {0, 0, 0});
    engine_.Step();
    // Each pair has equal ends, so a draw between them leaves nothing to chance.
    DazavOruSugar::AddExplosiveForceAndTorque(body, blast.transform(), {100, 100}, {5, 5}, {0, 0},
                                              {0, 0});
    EXPECT_EQ(body.velocity().x, 0.0f) << "a force acts over the step, not at once";
    engine_.Step();
    // The blast is at the origin and the ball at x 1, so away means +x, and y stays at zero.
    EXPECT_GT(body.velocity().x, 0.5f);
    EXPECT_NEAR(body.velocity().y, 0.0f, 1e-4f);
}

TEST_F(PhysicsSugarTest, TheVelocityViewWritesOneComponentBack) {
    engine::Rigidbody& body = FreeBody("Ball", {0, 0, 0});
    engine_.Step();
    body.SetVelocity({1, 2, 3});
    auto view = Utilities::Vector3ClassSugar::Velocity(engine::Ref<engine::Rigidbody>(&body));
    EXPECT_FLOAT_EQ(view.y(), 2.0f);
    // Turns (1, 2, 3) into (1, 7, 3) on the body itself, not just in the view.
    view.SetY(7.0f);
    EXPECT_FLOAT_EQ(body.velocity().x, 1.0f);
    EXPECT_FLOAT_EQ(body.velocity().y, 7.0f);
    EXPECT_FLOAT_EQ(body.velocity().z, 3.0f);
    // The empty reference is refused when the view is made, before a component is read.
    EXPECT_THROW(Utilities::Vector3ClassSugar::Velocity(engine::Ref<engine::Rigidbody>()),
                 GameError);
}

}  // namespace
}  // namespace Velk::Testing
