/*
 * Tests baking a cluster of rock pieces into one mesh, first step by step and then as a whole. The
 * step tests combine the active pieces, cut the result with a plane, shrink the pieces and drop
 * the triangles hidden inside a neighbour's collider. Bake finishes only after several engine
 * steps, so its tests call Step and then look at the target, the scales of the pieces and the log.
 * The cluster tests share one fixture scene.
 */
#include <gtest/gtest.h>

#include "RockTestMeshes.h"
#include "engine/base/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneApi.h"
#include "rocks/MeshSplitter.h"
#include "rocks/RockBaker.h"
#include "support/TestEngine.h"

namespace RockTools {
namespace {

using engine::GameObject;
using engine::Mesh;
using engine::MeshFilter;
using engine::Vector3;

void RegisterTypes(engine::TypeRegistry& types) {
    engine::RegisterRenderTypes(types);
    engine::RegisterPhysicsTypes(types);
}

// A cluster under "Root": box A (2 wide, at height 1.5) pushed into the larger box B, which
// reaches below the ground; box C is switched off.
class RockBakerScene : public ::testing::Test {
protected:
    // A spans x from -1 to 1 and y from 0.5 to 2.5; B spans x from 0 to 3 and y from -0.3 to 2.7,
    // and reaches further in z. So A's face at x = 1 lies wholly inside B, while A's other faces
    // reach out of it.
    RockBakerScene() {
        engine_.LoadText(R"({"objects": []})");
        root_ = &engine_.scene().CreateGameObject("Root");
        a_ = &AddPiece("A", {0.0f, 1.5f, 0.0f}, {2, 2, 2});
        b_ = &AddPiece("B", {1.5f, 1.2f, 0.0f}, {3, 3, 3});
        c_ = &AddPiece("C", {-4.0f, 1.0f, 0.0f}, {1, 1, 1});
        c_->SetActive(false);
    }

    // Mesh and collider are built from the same box, so the collider encloses exactly what the
    // drawn surface does. Both are relative to the piece, whose position places them.
    GameObject& AddPiece(const char* name, Vector3 position, Vector3 size) {
        GameObject& piece = engine_.scene().CreateGameObject(name, &root_->transform());
        piece.transform().SetLocalPosition(position);
        piece.AddComponent<MeshFilter>().SetSharedMesh(
            std::make_shared<Mesh>(Testing::MakeBoxSoup({0, 0, 0}, size)));
        piece.AddComponent<engine::MeshCollider>().SetPoints(Testing::BoxCorners({0, 0, 0}, size));
        return piece;
    }

    MeshFilter& MakeTarget() {
        GameObject& target = engine_.scene().CreateGameObject("Baked-Rock");
        return target.AddComponent<MeshFilter>();
    }

    // Triangles of the mesh whose corners all lie on A's face towards B (x = 1 around A).
    static std::size_t TrianglesOnFaceOfA(const Mesh& mesh, Vector3 offset) {
        std::size_t count = 0;
        const auto v = mesh.vertices();
        const auto t = mesh.triangles();
        for (std::size_t i = 0; i < t.size(); i += 3) {
            bool onFace = true;
            for (int k = 0; k < 3; ++k) {
                const Vector3 p = v[t[i + k]] - offset;
                // A's face runs from y 0.5 to 2.5 and from z -1 to 1; the limits leave 0.1 to
                // spare. B has no triangle at x = 1, its ends being at 0 and 3.
                onFace = onFace && std::abs(p.x - 1.0f) < 1e-4f && p.y > 0.4f && p.y < 2.6f &&
                         std::abs(p.z) < 1.1f;
            }
            count += onFace ? 1 : 0;
        }
        return count;
    }

    engine::testing::TestEngine engine_{engine::testing::TestEngine::DefaultContentRoot(),
                                        RegisterTypes};
    GameObject* root_ = nullptr;
    GameObject* a_ = nullptr;
    GameObject* b_ = nullptr;
    GameObject* c_ = nullptr;
};

TEST_F(RockBakerScene, CombinesOnlyActivePiecesInWorldSpace) {
    root_->transform().SetPosition({0, 0, 0});
    const Mesh combined = RockBaker::CombineAllMeshes(*root_);
    ASSERT_EQ(combined.triangleCount(), 24u);  // A and B; C is off
    EXPECT_EQ(combined.vertexCount(), combined.triangles().size());
    ASSERT_TRUE(combined.HasColors());
    float lowest = 1e9f;
    // The lowest point is B's bottom, 1.2 - 1.5 = -0.3, which proves that the position of the
    // piece was applied. C would show up between x = -4.5 and -3.5, well left of A's edge at -1.
    for (const Vector3& p : combined.vertices()) {
        lowest = std::min(lowest, p.y);
        EXPECT_GT(p.x, -1.5f) << "a corner of the inactive piece C";
    }
    EXPECT_NEAR(lowest, 1.2f - 1.5f, 1e-5f);
}

TEST_F(RockBakerScene, RemovesTrianglesBuriedInANeighbourAndKeepsCrossingOnesWhole) {
    const Mesh cut = MeshSplitter::Split(RockBaker::CombineAllMeshes(*root_), Plane{});
    ASSERT_EQ(TrianglesOnFaceOfA(cut, {}), 2u);
    // Shrinking comes after combining, so the cut mesh keeps its full size while the colliders get
    // smaller. A's own surface is then just outside A's collider, yet its face at x = 1 is still
    // deep inside B.
    RockBaker::ResizeChildren(*root_, RockBaker::kShrinkFactor);

    const Mesh cleaned = RockBaker::CleanInsidePolygons(*root_, cut);

    EXPECT_EQ(TrianglesOnFaceOfA(cleaned, {}), 0u);
    EXPECT_EQ(cleaned.triangleCount(), cut.triangleCount() - 2);
    // A's top reaches into B but also out of it: it stays whole.
    float topArea = 0.0f;
    const auto v = cleaned.vertices();
    const auto t = cleaned.triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        // Picks A's top, at 1.5 + 1 = 2.5; B's is at 2.7. Its area is 2 x 2 = 4 if nothing was cut
        // off.
        if (std::abs(v[t[i]].y - 2.5f) < 1e-5f && std::abs(v[t[i + 1]].y - 2.5f) < 1e-5f &&
            std::abs(v[t[i + 2]].y - 2.5f) < 1e-5f) {
            topArea += 0.5f * glm::length(glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]));
        }
    }
    EXPECT_NEAR(topArea, 4.0f, 1e-4f);
    // Every position is kept, referenced or not.
    EXPECT_EQ(cleaned.vertexCount(), cut.vertexCount());
}

TEST_F(RockBakerScene, WithoutShrinkingAPieceHidesItsOwnSurface) {
    // Why the bake shrinks first: on its own collider every corner of a piece counts as inside.
    const Mesh cut = MeshSplitter::Split(RockBaker::CombineAllMeshes(*root_), Plane{});
    EXPECT_EQ(RockBaker::CleanInsidePolygons(*root_, cut).triangleCount(), 0u);
}

TEST_F(RockBakerScene, BakeWaitsThenSetsAFlatMeshAboveTheBaseAndRestoresTheCluster) {
    const Vector3 placed{10.0f, 2.0f, -3.0f};
    root_->transform().SetPosition(placed);
    MeshFilter& target = MakeTarget();

    ASSERT_TRUE(RockBaker::Bake(root_, &target, "", 0.1f, true).IsSet());

    // Shrunk during the wait; the target has nothing yet.
    EXPECT_EQ(a_->transform().localScale().x, 0.99f);
    EXPECT_EQ(target.sharedMesh(), nullptr);
    // Three steps are not enough and seven are, so the other bake tests step seven times to be
    // past the wait.
    engine_.Step(3);
    EXPECT_EQ(target.sharedMesh(), nullptr);
    engine_.Step(4);

    const std::shared_ptr<Mesh>& baked = target.sharedMesh();
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(baked->name(), "Baked-Rock");
    // The target has been moved to the root's position, and the root itself has not been left
    // elsewhere.
    EXPECT_EQ(target.transform().position(), placed);
    EXPECT_EQ(root_->transform().position(), placed);
    ASSERT_GT(baked->triangleCount(), 0u);
    EXPECT_EQ(baked->vertexCount(), baked->triangles().size());
    ASSERT_TRUE(baked->HasNormals());
    for (std::size_t i = 0; i < baked->vertexCount(); ++i) {
        EXPECT_GE(baked->vertices()[i].y, -1e-5f) << "below the base plane";
    }
    EXPECT_EQ(TrianglesOnFaceOfA(*baked, {}), 0u);
    // 0.99 then 1.010101 in single precision: marginally below one. C is never scaled.
    EXPECT_EQ(a_->transform().localScale(), Vector3(0.99999994f));
    EXPECT_EQ(b_->transform().localScale(), Vector3(0.99999994f));
    EXPECT_EQ(c_->transform().localScale(), Vector3(1.0f));
}

TEST_F(RockBakerScene, WithoutOptimisingTheResultKeepsUnreferencedVertices) {
    MeshFilter& target = MakeTarget();
    ASSERT_TRUE(RockBaker::Bake(root_, &target, "", 0.1f, false).IsSet());
    engine_.Step(7);
    ASSERT_NE(target.sharedMesh(), nullptr);
    // The six extra are the corners of the two buried triangles: their indices were dropped but
    // their vertices stay.
    EXPECT_EQ(target.sharedMesh()->vertexCount(), target.sharedMesh()->triangles().size() + 6);
}

TEST_F(RockBakerScene, AStoppedBakeGivesThePiecesTheirScaleBackAndKeepsTheOldMesh) {
    MeshFilter& target = MakeTarget();
    const auto previous = std::make_shared<Mesh>(Testing::MakeBoxSoup({0, 0, 0}, {1, 1, 1}));
    target.SetSharedMesh(previous);
    ASSERT_TRUE(RockBaker::Bake(root_, &target, "", 0.1f, true).IsSet());
    // Switching the target off stops the bake. The pieces must still be grown back, or they would
    // stay at 0.99; the value just below one shows that this happened.
    target.gameObject().SetActive(false);
    engine_.Step(7);
    EXPECT_EQ(target.sharedMesh(), previous);
    EXPECT_EQ(a_->transform().localScale(), Vector3(0.99999994f));
}

TEST_F(RockBakerScene, ExactlyThePiecesShrunkAreGrownBack) {
    MeshFilter& target = MakeTarget();
    ASSERT_TRUE(RockBaker::Bake(root_, &target, "", 0.1f, true).IsSet());
    // Switched during the wait: B was shrunk and must grow back, C was not and must not.
    b_->SetActive(false);
    c_->SetActive(true);
    engine_.Step(7);
    ASSERT_NE(target.sharedMesh(), nullptr);
    // Still 0.99 would mean B was skipped for being inactive; 1.010101 for C would mean it was
    // grown without having been shrunk.
    EXPECT_EQ(b_->transform().localScale(), Vector3(0.99999994f));
    EXPECT_EQ(c_->transform().localScale(), Vector3(1.0f));
}

TEST_F(RockBakerScene, ADestroyedClusterFailsTheBakeWithAnError) {
    engine::LogCapture log;
    MeshFilter& target = MakeTarget();
    // Bake itself succeeds here; the loss of the cluster shows up only in the later steps, as a
    // logged error.
    ASSERT_TRUE(RockBaker::Bake(root_, &target, "", 0.1f, true).IsSet());
    engine::Destroy(*root_);
    engine_.Step(7);
    EXPECT_TRUE(log.ContainsError("baking the rock cluster 'Root' failed"));
    EXPECT_EQ(target.sharedMesh(), nullptr);
}

TEST_F(RockBakerScene, RefusesAMissingRootOrTarget) {
    engine::LogCapture log;
    MeshFilter& target = MakeTarget();
    EXPECT_FALSE(RockBaker::Bake(nullptr, &target, "", 0.1f, true).IsSet());
    EXPECT_FALSE(RockBaker::Bake(root_, nullptr, "", 0.1f, true).IsSet());
    // An inactive target cannot run the bake, and it is logged twice, hence four errors from three
    // calls.
    target.gameObject().SetActive(false);
    EXPECT_FALSE(RockBaker::Bake(root_, &target, "", 0.1f, true).IsSet());
    EXPECT_EQ(log.ErrorCount(), 4u);  // the inactive target: the engine's refusal and ours
    // Exactly one, not 0.99999994: a refused bake must turn back before shrinking anything.
    EXPECT_EQ(a_->transform().localScale(), Vector3(1.0f));
}

TEST(RockBakerCollisionCheck, APointCountsWhenInsideOrOnACollider) {
    engine::testing::TestEngine engine{engine::testing::TestEngine::DefaultContentRoot(),
                                       RegisterTypes};
    engine.LoadText(R"({"objects": []})");
    GameObject& box = engine.scene().CreateGameObject("Box");
    box.transform().SetPosition({5, 0, 0});
    auto& collider = box.AddComponent<engine::MeshCollider>();
    collider.SetPoints(Testing::BoxCorners({0, 0, 0}, {2, 2, 2}));
    engine::Collider* const colliders[] = {&collider};

    // The box reaches from x = 4 to 6 in world space, so 6 is on its face and still counts while
    // 6.01 does not. With no colliders the answer is false.
    EXPECT_TRUE(RockBaker::CollisionCheck(colliders, {5, 0, 0}));
    EXPECT_TRUE(RockBaker::CollisionCheck(colliders, {6, 0.5f, 0}));
    EXPECT_FALSE(RockBaker::CollisionCheck(colliders, {6.01f, 0, 0}));
    EXPECT_FALSE(RockBaker::CollisionCheck({}, {5, 0, 0}));
}

}  // namespace
}  // namespace RockTools
