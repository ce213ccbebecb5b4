// A pre-cut body: whole until demolished, then one dynamic body per piece that carries on with
// the whole body's motion, optionally blasted apart.
#include <gtest/gtest.h>

#include "engine/fracture/FracturedBody.h"
#include "engine/fracture/RegisterFractureTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestEngine.h"

namespace engine::testing {
namespace {

class FracturedBodyTest : public ::testing::Test {
protected:
    // The physics types are registered along with the fracture types because the blocks need
    // colliders and rigidbodies too. Loading an empty object list gives the tests a scene to build
    // in.
    FracturedBodyTest()
        : engine_(TestEngine::DefaultContentRoot(), [](TypeRegistry& types) {
              RegisterPhysicsTypes(types);
              RegisterFractureTypes(types);
          }) {
        engine_.LoadText(R"({"objects": []})");
    }

    // A 3 x 2 x 2 block at `position`, cut into unit cubes, with a body of mass 12.
    FracturedBody& Block(Vector3 position, bool withBody = true) {
        GameObject& block = engine_.scene().CreateGameObject("Block");
        block.transform().SetPosition(position);
        block.AddComponent<BoxCollider>().SetSize(Vector3(3, 2, 2));
        // Without a body the block is static, and its pieces have to take their mass from the
        // FracturedBody itself.
        if (withBody) {
            Rigidbody& body = block.AddComponent<Rigidbody>();
            body.SetMass(12.0f);
            body.SetUseGravity(false);
        }
        auto& fractured = block.AddComponent<FracturedBody>();
        // Three by two by two cells over a 3 x 2 x 2 box make 12 cubes of side 1, which is where
        // the expected piece counts and sizes below come from.
        fractured.piecesX = 3;
        fractured.piecesY = 2;
        fractured.piecesZ = 2;
        return fractured;
    }

    TestEngine engine_;
    // Bound from `engine_`, so it has to be declared after it.
    PhysicsWorld& physics_ = engine_.physics();
};

TEST_F(FracturedBodyTest, AGridCutStaysOneBodyUntilDemolished) {
    FracturedBody& block = Block(Vector3(0, 5, 0));
    // Called directly so the pieces exist without stepping the engine, which leaves the block
    // exactly where it was placed.
    block.Initialize();
    ASSERT_EQ(block.pieces().size(), 12u);
    EXPECT_EQ(physics_.BodyCount(), 1);
    const GameObject& corner = *block.pieces().front();
    // The block spans x -1.5 to 1.5, y 4 to 6 and z -1 to 1. Half a cell in from its lowest corner
    // is (-1, 4.5, -0.5), the centre of the first piece.
    EXPECT_NEAR(glm::length(corner.transform().position() - Vector3(-1, 4.5f, -0.5f)), 0.0f, 1e-5f);
    EXPECT_EQ(corner.GetComponent<BoxCollider>()->size(), Vector3(1.0f));
    // The ray drops through the column above that corner and meets the upper cube first, index
    // 0-1-0, at the block's top, y = 6. The collider belongs to the piece, but the hit still
    // reports the whole block's rigidbody.
    const auto hit = physics_.Raycast(Vector3(-1, 10, -0.5f), -kUp);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Block piece 0-1-0");
    EXPECT_EQ(hit->rigidbody.Get(), block.GetComponent<Rigidbody>());
    EXPECT_NEAR(hit->point.y, 6.0f, 0.02f);
    EXPECT_FALSE(block.isDemolished());
}

TEST_F(FracturedBodyTest, DemolishedPiecesCarryOnWithTheWholeBodysMotion) {
    FracturedBody& block = Block(Vector3(0, 5, 0));
    Rigidbody& whole = *block.GetComponent<Rigidbody>();
    whole.SetVelocity(Vector3(1, 0, 0));
    whole.SetAngularVelocity(Vector3(0, 2, 0));
    int raised = 0;
    const Subscription watch = block.demolished().Subscribe([&] { ++raised; });
    engine_.Step();
    // The motion is sampled after the step and before demolition, since the whole body then leaves
    // the world and its state could no longer serve as the reference.
    const Vector3 centre = whole.worldCenterOfMass();
    const Vector3 velocity = whole.velocity();
    const Vector3 spin = whole.angularVelocity();
    block.Demolish();
    // The second call must do nothing: the event count stays at 1 and the pieces are not made
    // again.
    block.Demolish();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(block.isDemolished());
    EXPECT_FALSE(whole.IsInWorld());
    EXPECT_EQ(physics_.BodyCount(), 12);
    float totalMass = 0.0f;
    for (const Ref<GameObject>& piece : block.pieces()) {
        SCOPED_TRACE(piece->name());
        const Rigidbody* body = piece->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        totalMass += body->mass();
        // A point of a rigid body moves at v + w x r. For the first piece, with the block
        // unturned, r is (-1, -0.5, -0.5) and w is (0, 2, 0), so the spin adds (-1, 0, 2) to the
        // whole body's velocity.
        const Vector3 expected = velocity + glm::cross(spin, body->worldCenterOfMass() - centre);
        EXPECT_NEAR(glm::length(body->velocity() - expected), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(body->angularVelocity() - spin), 0.0f, 1e-4f);
        EXPECT_EQ(piece->transform().parent(), &block.transform());
    }
    // The tolerance is wider than for a single piece because twelve rounded masses are added up.
    EXPECT_NEAR(totalMass, 12.0f, 1e-3f);
    // The far corner piece spins off faster than the middle.
    const Rigidbody* corner = block.pieces().front()->GetComponent<Rigidbody>();
    EXPECT_GT(glm::length(corner->velocity()), glm::length(velocity) + 1.0f);
}

TEST_F(FracturedBodyTest, AStaticBlockDemolishedWithABlastFliesApartAndFalls) {
    FracturedBody& block = Block(Vector3(0, 5, 0), false);
    block.mass = 6.0f;
    block.explosionForce = 5.0f;
    block.explosionRadius = 10.0f;
    // No Initialize call comes first, so Demolish has to cut the grid itself.
    block.Demolish();
    ASSERT_EQ(block.pieces().size(), 12u);
    for (const Ref<GameObject>& piece : block.pieces()) {
        const Rigidbody* body = piece->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        // With no rigidbody to share out, the component's own mass is used: 6 over 12 equal pieces
        // is 0.5.
        EXPECT_NEAR(body->mass(), 0.5f, 1e-4f);
        const Vector3 outward = piece->transform().position() - Vector3(0, 5, 0);
        // A positive dot product means the piece moves away from the block's centre, whatever its
        // exact direction. The radius of 10 reaches every piece, as the farthest centre is only
        // about 1.22 away.
        EXPECT_GT(glm::dot(body->velocity(), outward), 0.0f) << piece->name();
    }
    const float before = block.pieces().front()->transform().position().y;
    engine_.Step(25);
    EXPECT_LT(block.pieces().front()->transform().position().y, before - 1.0f);
}

TEST_F(FracturedBodyTest, AuthoredPiecesComeFromContent) {
    // No grid counts are given here, so the children serve as the pieces. The two boxes are equal
    // in size, so the parent's mass of 2 splits into 1 each.
    Scene& scene = engine_.LoadText(R"({"objects": [
        {"name": "Wall", "position": [0, 1, 0], "components": [
            {"type": "Rigidbody", "fields": {"mass": 2, "isKinematic": true}},
            {"type": "FracturedBody", "fields": {"explosionForce": 3}}],
         "children": [
            {"name": "Left", "position": [-0.5, 0, 0],
             "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 1]}}]},
            {"name": "Right", "position": [0.5, 0, 0],
             "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 1]}}]},
            {"name": "Decoration"}]}]})");
    auto& wall = *scene.Find("Wall")->GetComponent<FracturedBody>();
    engine_.Step();
    EXPECT_EQ(physics_.BodyCount(), 1);
    wall.Demolish();
    ASSERT_EQ(wall.pieces().size(), 2u) << "only children with colliders are pieces";
    const Rigidbody* left = scene.Find("Left")->GetComponent<Rigidbody>();
    const Rigidbody* right = scene.Find("Right")->GetComponent<Rigidbody>();
    ASSERT_TRUE(left && right);
    EXPECT_NEAR(left->mass(), 1.0f, 1e-4f);
    // Left sits at x = -0.5 and Right at 0.5, so a blast from the middle drives them in opposite
    // directions along x.
    EXPECT_LT(left->velocity().x, 0.0f);
    EXPECT_GT(right->velocity().x, 0.0f);
}

TEST_F(FracturedBodyTest, AGridCutWithoutABoxIsReported) {
    GameObject& lump = engine_.scene().CreateGameObject("Lump");
    auto& fractured = lump.AddComponent<FracturedBody>();
    // Asking for a grid while there is no box to measure is the error case. It must be logged and
    // leave the piece list empty, not throw.
    fractured.piecesX = 2;
    // Created before Demolish so that the message is captured.
    LogCapture logged;
    fractured.Demolish();
    EXPECT_TRUE(fractured.pieces().empty());
    EXPECT_TRUE(logged.ContainsError("BoxCollider"));
}

}  // namespace
}  // namespace engine::testing
