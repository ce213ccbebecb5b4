#include <gtest/gtest.h>

#include "RockLibraryContent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "rocks/ColliderVolumes.h"
#include "rocks/RockBaker.h"
#include "rocks/RockBinary.h"
#include "rocks/RockShapes.h"

namespace RockTools {
namespace {

using engine::GameObject;
using engine::Vector3;

// Overlapping library rocks, turned and squashed, beside a box and a sphere: the answers of the
// plane tests must be the physics query's for the corners the baker asks about and for points
// scattered around them.
TEST(ColliderVolumes, AnswersAsThePhysicsQueryDoes) {
    Testing::RockLibraryContent content;
    engine::Scene& scene = content.engine().scene();
    std::vector<engine::Collider*> colliders;
    std::vector<Vector3> probes;
    const std::vector<RockBinary::sMesh> rocks = MakeRockLibraryMeshes(6, 4u);
    for (std::size_t i = 0; i < rocks.size(); ++i) {
        GameObject& piece = scene.CreateGameObject(fmt::format("Rock-{}", i));
        const float f = static_cast<float>(i);
        piece.transform().SetPosition({0.4f * f, 0.1f * f, 0.25f * (f - 3.0f)});
        piece.transform().SetEulerAngles({20.0f * f, 35.0f * f, 10.0f});
        piece.transform().SetLocalScale({1.5f + 0.1f * f, 1.0f, 1.2f});
        const engine::Mesh mesh = RockBinary::ToMesh(rocks[i]);
        auto& collider = piece.AddComponent<engine::MeshCollider>();
        collider.SetPoints({mesh.vertices().begin(), mesh.vertices().end()});
        colliders.push_back(&collider);
        // The corners a bake asks about: each rock's surface, its piece grown by 1%.
        for (const Vector3& vertex : mesh.vertices()) {
            probes.push_back(piece.transform().TransformPoint(vertex * 1.01f));
        }
    }
    GameObject& box = scene.CreateGameObject("Box");
    box.transform().SetPosition({1.0f, 0.5f, 1.0f});
    colliders.push_back(&box.AddComponent<engine::BoxCollider>());
    GameObject& ball = scene.CreateGameObject("Ball");
    ball.transform().SetPosition({-0.5f, 0.0f, 0.5f});
    colliders.push_back(&ball.AddComponent<engine::SphereCollider>());

    engine::Random random(8);
    for (int i = 0; i < 3000; ++i) {
        probes.push_back(
            {random.Range(-1.5f, 3.5f), random.Range(-1.0f, 1.5f), random.Range(-1.5f, 2.0f)});
    }
    const ColliderVolumes volumes(colliders);
    int inside = 0;
    for (const Vector3& probe : probes) {
        const bool expected = RockBaker::CollisionCheck(colliders, probe);
        ASSERT_EQ(volumes.Contains(probe), expected) << probe.x << " " << probe.y << " " << probe.z;
        inside += expected ? 1 : 0;
    }
    EXPECT_GT(inside, 500);
    EXPECT_LT(inside, static_cast<int>(probes.size()) - 500);
}

// A hull squashed flat holds nothing; the physics query would call every point inside it.
TEST(ColliderVolumes, AFlatHullHoldsNothing) {
    Testing::RockLibraryContent content;
    GameObject& piece = content.engine().scene().CreateGameObject("Flat");
    piece.transform().SetLocalScale({1.0f, 0.0f, 1.0f});
    auto& collider = piece.AddComponent<engine::MeshCollider>();
    collider.SetPoints({{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, 1, 1}});
    engine::Collider* const colliders[] = {&collider};
    const ColliderVolumes volumes(colliders);
    EXPECT_FALSE(volumes.Contains({5.0f, 5.0f, 5.0f}));
    EXPECT_FALSE(volumes.Contains({0.0f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace RockTools
