/*
 * Takes a cluster through the whole chain: write a library, set up a generator, thin it out by
 * density, bake it and inspect the resulting mesh. The bake runs as a routine on the target's mesh
 * filter, so the engine has to be stepped before the result can be read. Piece scales and triangle
 * counts are recorded beforehand, because the bake rescales the pieces while it works.
 */
#include <gtest/gtest.h>

#include "RockLibraryContent.h"
#include "engine/base/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "rocks/RockGenerator.h"

namespace RockTools {
namespace {

using engine::GameObject;
using engine::Mesh;
using engine::MeshFilter;
using engine::Vector3;

// A generated cluster baked into one mesh, as the level designer does it.
TEST(RockPipeline, GeneratedClusterBakesIntoOneFlatMeshAboveTheGround) {
    Testing::RockLibraryContent content;
    content.WriteRockLibrary(24, 2u);
    engine::Random::Instance().InitState(5);
    GameObject& owner = content.engine().scene().CreateGameObject("Rocks");
    // Placed away from the origin so that the position check at the end proves the baked object
    // was moved to its owner.
    owner.transform().SetPosition({3.0f, 1.0f, -2.0f});
    RockGenerator& generator = owner.AddComponent<RockGenerator>();
    generator.Setup();
    generator.density = 40;
    generator.UpdateDensities();

    std::vector<Vector3> scales;
    std::size_t pieceTriangles = 0;
    for (const engine::Transform* piece : generator.root.Get()->transform().children()) {
        scales.push_back(piece->localScale());
        // Hidden pieces are left out of the total; counting them would make the later "fewer
        // triangles" check easier to pass.
        if (piece->gameObject().activeSelf()) {
            pieceTriangles += piece->gameObject()
                                  .GetComponent<engine::MeshFilter>()
                                  ->sharedMesh()
                                  ->triangleCount();
        }
    }

    engine::LogCapture log;
    const RockGenerator::BakeJob job = generator.Bake("Assets/Rocks/Baked.asset");
    ASSERT_TRUE(job.routine.IsSet());
    MeshFilter* target = job.target.Get();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->gameObject().name(), "Baked-Rock");
    // Eight steps must be enough for the routine to finish, which the next line confirms before
    // the mesh is read.
    content.engine().Step(8);
    ASSERT_FALSE(target->IsRoutineRunning(job.routine));
    EXPECT_FALSE(log.ContainsError("baking")) << log.Joined();

    const std::shared_ptr<Mesh>& baked = target->sharedMesh();
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(baked->name(), "Baked-Rock");
    EXPECT_GT(baked->triangleCount(), 100u);
    // Cut at the ground and rid of the faces buried in neighbours: fewer than the pieces had.
    EXPECT_LT(baked->triangleCount(), pieceTriangles);
    // As many vertices as indices means that no corner is shared, so each face can have its own
    // normal and colour.
    EXPECT_EQ(baked->vertexCount(), baked->triangles().size());
    EXPECT_EQ(baked->colors().size(), baked->vertexCount());
    EXPECT_EQ(baked->normals().size(), baked->vertexCount());
    // Vertices are local to the target, so the ground is at y = 0 here although the owner stands
    // at y = 1.
    for (const Vector3& vertex : baked->vertices()) {
        ASSERT_GE(vertex.y, -1e-4f);
    }
    EXPECT_EQ(target->transform().position(), Vector3(3.0f, 1.0f, -2.0f));
    EXPECT_EQ(target->GetComponent<engine::MeshRenderer>()->sharedMaterial(),
              generator.material.Get());

    // The pieces come back at their scale times the shrink and regrow, which is nearly one.
    for (std::size_t i = 0; i < scales.size(); ++i) {
        EXPECT_NEAR(generator.root.Get()->transform().GetChild(static_cast<int>(i))->localScale().y,
                    scales[i].y, 1e-5f);
    }
}

}  // namespace
}  // namespace RockTools
