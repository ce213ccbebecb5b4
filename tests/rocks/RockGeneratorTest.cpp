/*
 * Checks a RockGenerator component inside a headless engine: which objects Setup creates, how each
 * setting reaches the pieces, and what is logged when there is nothing to work on. The fixture
 * writes a rock library, seeds the shared random source and sets up one generator, so its tests
 * start from the same 150-piece cluster. A test then assigns a public field and calls the matching
 * Update method, or goes through Set and Refresh of the settings table, because assigning a field
 * alone does not touch the pieces. Results are read back from the piece transforms and active
 * flags and from the generator's per-piece arrays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "RockLibraryContent.h"
#include "engine/base/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "rocks/RockGenerator.h"

namespace RockTools {
namespace {

using engine::GameObject;
using engine::Vector3;

class RockGeneratorScene : public ::testing::Test {
protected:
    // The order matters: Setup reads the library file and draws random numbers, so the file must
    // be on disk and the seed set before Add runs.
    RockGeneratorScene() {
        content_.WriteRockLibrary(6, 1u);
        engine::Random::Instance().InitState(7);
        generator_ = &Add("Rocks");
    }

    RockGenerator& Add(const char* name) {
        GameObject& object = content_.engine().scene().CreateGameObject(name);
        RockGenerator& generator = object.AddComponent<RockGenerator>();
        generator.Setup();
        return generator;
    }

    // Child order under the root is the piece index, the same index the generator's per-piece
    // arrays use. It needs a filled root, so it cannot be used right after Clear.
    GameObject& Piece(int i) const {
        return generator_->root.Get()->transform().GetChild(i)->gameObject();
    }

    // Counts each piece's own active flag, which is where the density and scale tests leave their
    // combined result.
    int ActivePieces() const {
        int count = 0;
        for (int i = 0; i < RockGenerator::kPieceCount; ++i) {
            count += Piece(i).activeSelf() ? 1 : 0;
        }
        return count;
    }

    // Measured in the root's local space, so it can be compared with the radius setting wherever
    // the owner stands. Pieces have a local y of 0, which makes this the distance along the
    // ground.
    float Radius(int i) const { return glm::length(Piece(i).transform().localPosition()); }

    Testing::RockLibraryContent content_;
    // Not owned: the component belongs to a scene object that lives inside content_.
    RockGenerator* generator_ = nullptr;
};

TEST_F(RockGeneratorScene, NewGeneratorHasItsDefaultSettings) {
    const RockGenerator& g = *generator_;
    EXPECT_EQ(g.density, 120);
    EXPECT_EQ(g.radius, 5.0f);
    EXPECT_EQ(g.asymmetry, 0.0f);
    EXPECT_EQ(g.wave, 0.0f);
    EXPECT_EQ(g.decentralize, 0.5f);
    EXPECT_EQ(g.scaleLocal, 2.0f);
    EXPECT_EQ(g.tallness, 0.6f);
    EXPECT_EQ(g.flatness, 0.0f);
    EXPECT_EQ(g.wideness, 0.0f);
    EXPECT_EQ(g.rotation, 0.0f);
    EXPECT_EQ(g.rotationLocal, 0.0f);
    EXPECT_EQ(g.rotationRnd, 0.1f);
    EXPECT_EQ(g.scaleByDistance.keys(),
              (std::vector<engine::Keyframe>{{0, 0, 0, 0}, {1, 1, 2, 2}}));
}

TEST_F(RockGeneratorScene, SetupBuildsRootGroundAndOneHundredFiftyPieces) {
    GameObject& owner = generator_->gameObject();
    GameObject* root = generator_->root.Get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "root");
    EXPECT_EQ(root->transform().parent(), &owner.transform());
    EXPECT_EQ(root->transform().localPosition(), Vector3(0.0f));
    const engine::Transform* plane = owner.transform().Find("Plane");
    ASSERT_NE(plane, nullptr);
    const auto* planeRenderer = plane->gameObject().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(planeRenderer, nullptr);
    EXPECT_EQ(generator_->material.Get(), planeRenderer->sharedMaterial());
    // A fatal check, since the loop below indexes kPieceCount children of the root.
    ASSERT_EQ(root->transform().childCount(), RockGenerator::kPieceCount);

    // The library holds only 6 rocks, so 150 different mesh addresses can only come from copying
    // the chosen rock for each piece.
    std::set<const engine::Mesh*> meshes;
    for (int i = 0; i < RockGenerator::kPieceCount; ++i) {
        GameObject& piece = Piece(i);
        EXPECT_EQ(piece.name(), fmt::format("Rock-{:03}", i));
        ASSERT_NE(piece.GetComponent<engine::MeshRenderer>(), nullptr);
        auto* holder = piece.GetComponent<engine::MeshFilter>();
        ASSERT_NE(holder, nullptr);
        ASSERT_NE(holder->sharedMesh(), nullptr);
        meshes.insert(holder->sharedMesh().get());
        const auto* collider = piece.GetComponent<engine::MeshCollider>();
        ASSERT_NE(collider, nullptr);
        // Four points are the fewest that can enclose a volume.
        EXPECT_GE(collider->points().size(), 4u);
        // Pieces are spread over x and z only.
        EXPECT_EQ(piece.transform().localPosition().y, 0.0f);
    }
    EXPECT_EQ(meshes.size(), 150u) << "every piece holds a copy of its own";

    for (const std::vector<float>* list : {&generator_->distances, &generator_->randomDs,
                                           &generator_->randomThetas, &generator_->randomScales}) {
        EXPECT_EQ(list->size(), 150u);
    }
    EXPECT_EQ(generator_->randomRotations.size(), 150u);
    // Distance draws lie in 0 to 1 and scale draws in -1 to 1. The density test goes by index
    // alone: at the default of 120, pieces 0 to 119 pass and 120 to 149 do not.
    for (int i = 0; i < 150; ++i) {
        EXPECT_GE(generator_->randomDs[i], 0.0f);
        EXPECT_LE(generator_->randomDs[i], 1.0f);
        EXPECT_GE(generator_->randomScales[i], -1.0f);
        EXPECT_LE(generator_->randomScales[i], 1.0f);
        EXPECT_EQ(generator_->activeByDensity[i], i < 120);
    }
    // A piece is shown only if it passes both the density and the scale test. Density lets exactly
    // the first 120 through, so the shown pieces are the true entries among the first 120 scale
    // flags.
    EXPECT_EQ(ActivePieces(), std::count(generator_->activeByScale.begin(),
                                         generator_->activeByScale.begin() + 120, true));
}

TEST_F(RockGeneratorScene, SettingsTableGivesRangesHeadingsAndHint) {
    std::vector<std::string> names;
    for (const RockGeneratorSetting& setting : RockGenerator::Settings()) {
        names.emplace_back(setting.name);
        EXPECT_LT(setting.min, setting.max);
        EXPECT_EQ(setting.Get(*generator_), setting.Get(*generator_));
    }
    // Compared as an ordered list, so reordering the table fails here just as adding or dropping a
    // setting does.
    EXPECT_EQ(names,
              (std::vector<std::string>{"density", "radius", "asymmetry", "wave", "decentralize",
                                        "scaleLocal", "tallness", "flatness", "wideness",
                                        "rotation", "rotationLocal", "rotationRnd"}));
    // A heading is stored on the setting that opens a group; radius, which follows density in the
    // same group, has an empty one. Looking up a name that is not in the table gives null, even
    // for a real member such as material.
    EXPECT_EQ(RockGenerator::FindSetting("density")->heading, "Distribution");
    EXPECT_EQ(RockGenerator::FindSetting("scaleLocal")->heading, "Scale");
    EXPECT_EQ(RockGenerator::FindSetting("rotation")->heading, "Rotation");
    EXPECT_EQ(RockGenerator::FindSetting("tallness")->hint, "Increase Height of the Rocks");
    EXPECT_EQ(RockGenerator::FindSetting("radius")->heading, "");
    EXPECT_EQ(RockGenerator::FindSetting("material"), nullptr);

    const RockGeneratorSetting& density = *RockGenerator::FindSetting("density");
    EXPECT_TRUE(density.wholeNumber());
    EXPECT_EQ(density.min, 1.0f);
    EXPECT_EQ(density.max, 150.0f);
    // Set rounds a whole-number setting to the nearest integer and clamps to the range: 12.6
    // becomes 13, and 900 becomes 150.
    density.Set(*generator_, 12.6f);
    EXPECT_EQ(generator_->density, 13);
    density.Set(*generator_, 900.0f);
    EXPECT_EQ(generator_->density, 150);
    const RockGeneratorSetting& rotation = *RockGenerator::FindSetting("rotation");
    EXPECT_EQ(rotation.min, -45.0f);
    EXPECT_EQ(rotation.max, 45.0f);
    EXPECT_EQ(RockGenerator::FindSetting("rotationLocal")->max, 359.0f);
    // Clamping works at the low end too: 0 is stored as 1.
    RockGenerator::FindSetting("radius")->Set(*generator_, 0.0f);
    EXPECT_EQ(generator_->radius, 1.0f);
}

TEST_F(RockGeneratorScene, DensityKeepsTheFirstPiecesThatPassTheScaleTest) {
    // At density 1 only index 0 passes the density test, so the scale flag of piece 0 alone
    // decides whether one piece or none is shown.
    generator_->density = 1;
    generator_->UpdateDensities();
    EXPECT_EQ(ActivePieces(), generator_->activeByScale[0] ? 1 : 0);
    EXPECT_EQ(Piece(0).activeSelf(), generator_->activeByScale[0]);

    // Copied before the slider moves, to show that Set and Refresh reapply the setting to the
    // existing draws instead of making new ones.
    const std::vector<float> draws = generator_->randomDs;
    RockGenerator::FindSetting("density")->Set(*generator_, 150);
    RockGenerator::FindSetting("density")->Refresh(*generator_);
    EXPECT_EQ(ActivePieces(),
              std::count(generator_->activeByScale.begin(), generator_->activeByScale.end(), true));
    EXPECT_EQ(generator_->randomDs, draws) << "a slider never reshuffles";
}

TEST_F(RockGeneratorScene, DecentralizeSetsTheSpreadExponent) {
    // Replaces the random draw of piece 3 with a known value, so that its distance can be worked
    // out by hand.
    generator_->randomDs[3] = 0.5f;
    for (const float decentralize : {0.0f, 1.0f}) {
        generator_->decentralize = decentralize;
        generator_->UpdatePositions();
        // The distance is the draw raised to an exponent that is 0.66 at decentralize 0 and 0.25
        // at 1. For a draw of 0.5 that gives about 0.633 and 0.841, or 3.16 and 4.20 at the
        // default radius of 5, so a higher setting pushes pieces outwards.
        const float d = std::pow(0.5f, decentralize == 0.0f ? 0.66f : 0.25f);
        EXPECT_FLOAT_EQ(generator_->distances[3], d);
        EXPECT_NEAR(Radius(3), d * 5.0f, 1e-5f);
    }
}

TEST_F(RockGeneratorScene, ScaleSettingsShapeThePieces) {
    // A flat profile of 1 everywhere makes b = c = 1, so height over width is the height factor.
    generator_->scaleByDistance = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    struct Case {
        float tallness, flatness, heightOverWidth;
    };
    // Full tallness alone makes a piece 3 times as high as wide, and full flatness makes it 0.1
    // times. With both at 1 the result is still 0.1, so flatness wins; with both at 0 the height
    // equals the width.
    for (const Case& c : {Case{0, 1, 0.1f}, Case{1, 0, 3.0f}, Case{1, 1, 0.1f}, Case{0, 0, 1}}) {
        generator_->tallness = c.tallness;
        generator_->flatness = c.flatness;
        generator_->UpdateScales();
        for (int i = 0; i < 150; i += 10) {
            // Dividing y by x cancels the piece's own random size, so one expected ratio holds for
            // every sampled piece.
            const Vector3 scale = Piece(i).transform().localScale();
            EXPECT_NEAR(scale.y / scale.x, c.heightOverWidth, 1e-5f) << c.tallness << c.flatness;
        }
    }

    // Twice the base scale, twice every piece.
    generator_->scaleByDistance = RockGenerator::DefaultScaleByDistance();
    // Tallness and flatness are still 0 from the last case above. Both passes use the same draws,
    // so only the base scale differs between them.
    generator_->scaleLocal = 1.0f;
    generator_->UpdateScales();
    std::vector<Vector3> before;
    for (int i = 0; i < 150; ++i) {
        before.push_back(Piece(i).transform().localScale());
    }
    RockGenerator::FindSetting("scaleLocal")->Set(*generator_, 2.0f);
    RockGenerator::FindSetting("scaleLocal")->Refresh(*generator_);
    for (int i = 0; i < 150; ++i) {
        EXPECT_NEAR(Piece(i).transform().localScale().y, 2.0f * before[i].y, 1e-4f);
    }

    // Wideness widens only the outer pieces: a centre piece keeps its width.
    generator_->randomDs[0] = 0.0f;
    // A draw of 0 gives distance 0 and puts piece 0 at the centre. Scale depends on distance, so
    // the width to compare with is read only after this call.
    generator_->UpdatePositions();
    const float centreWidth = Piece(0).transform().localScale().x;
    generator_->wideness = 1.0f;
    generator_->UpdateScales();
    EXPECT_FLOAT_EQ(Piece(0).transform().localScale().x, centreWidth);
}

TEST_F(RockGeneratorScene, ScaleVisibilityUsesThePreviousPassesLargestPiece) {
    // A piece on the rim gets b = curve(0) = 0, so it is hidden at any density.
    generator_->randomDs[5] = 1.0f;
    // At 150 no piece is held back by density, which leaves the scale test as the only reason
    // piece 5 can be hidden.
    generator_->density = 150;
    generator_->UpdateDensities();
    generator_->UpdatePositions();
    EXPECT_FALSE(generator_->activeByScale[5]);
    EXPECT_FALSE(Piece(5).activeSelf());

    // Each scale pass judges visibility against the largest piece remembered from the pass before,
    // then stores its own largest for the next one.
    const float largest = generator_->largestScaleFound();
    EXPECT_GT(largest, 0.0f);
    generator_->scaleLocal = 0.001f;
    generator_->UpdateScales();
    EXPECT_EQ(ActivePieces(), 0) << "measured against the large pieces of the pass before";
    EXPECT_LT(generator_->largestScaleFound(), 0.01f * largest);
    // The same settings run again now measure the small pieces against each other, so most of them
    // return. After a sharp change of scale, visibility settles only on the second pass.
    generator_->UpdateScales();
    EXPECT_GT(ActivePieces(), 100);
}

TEST_F(RockGeneratorScene, RotationTiltsEveryPieceAndRandomTiltOnlyTheOuterOnes) {
    // With the random tilt off, all pieces must share one rotation, whatever their draws.
    generator_->rotationRnd = 0.0f;
    generator_->rotation = 30.0f;
    generator_->rotationLocal = 90.0f;
    generator_->UpdateRotations();
    // The right-hand factor applies first: a piece spins 90 degrees about its own up axis and is
    // then tilted 30 degrees about z. Swapping the factors gives a different orientation.
    const engine::Quaternion expected =
        engine::Euler({0, 0, 30}) * engine::AngleAxis(90.0f, engine::kUp);
    for (int i = 0; i < 150; ++i) {
        EXPECT_LT(engine::Angle(Piece(i).transform().rotation(), expected), 0.01f) << i;
    }

    generator_->rotationRnd = 1.0f;
    generator_->UpdateRotations();
    int tilted = 0;
    for (int i = 0; i < 150; ++i) {
        // Random tilt starts beyond half the radius. At radius 5 a piece 2 units out has a ratio
        // of 0.4 and must keep the shared rotation exactly as before.
        const bool outer = Radius(i) / generator_->radius > 0.5f;
        const float angle = engine::Angle(Piece(i).transform().rotation(), expected);
        if (outer) {
            // Outer pieces are counted instead of being checked one by one, since a random draw
            // may leave a piece almost untilted.
            tilted += angle > 0.01f ? 1 : 0;
        } else {
            EXPECT_LT(angle, 0.01f) << i;
        }
    }
    EXPECT_GT(tilted, 50);
}

TEST_F(RockGeneratorScene, UpdateRadiusRespreadsKeepingDirections) {
    std::vector<Vector3> before;
    for (int i = 0; i < 150; ++i) {
        before.push_back(Piece(i).transform().localPosition());
    }
    // Going from 5 to 2.5 halves every offset: a piece at x = 4 moves to x = 2. Halving x and z
    // alike keeps its direction from the centre.
    generator_->radius = 2.5f;
    generator_->UpdateRadius();
    for (int i = 0; i < 150; ++i) {
        const Vector3 after = Piece(i).transform().localPosition();
        EXPECT_NEAR(after.x, before[i].x * 0.5f, 1e-5f);
        EXPECT_NEAR(after.z, before[i].z * 0.5f, 1e-5f);
    }
}

TEST_F(RockGeneratorScene, SameSeedGivesTheSameCluster) {
    engine::Random::Instance().InitState(99);
    RockGenerator& a = Add("A");
    // Seeded again because both generators draw from the one shared random source; without this, B
    // would carry on where A stopped.
    engine::Random::Instance().InitState(99);
    RockGenerator& b = Add("B");
    for (int i = 0; i < 150; ++i) {
        const engine::Transform& pa =
            a.root.Get()->transform().GetChild(i)->gameObject().transform();
        const engine::Transform& pb =
            b.root.Get()->transform().GetChild(i)->gameObject().transform();
        EXPECT_EQ(pa.localPosition(), pb.localPosition());
        EXPECT_EQ(pa.localScale(), pb.localScale());
        auto* ma = pa.gameObject().GetComponent<engine::MeshFilter>();
        auto* mb = pb.gameObject().GetComponent<engine::MeshFilter>();
        // The two meshes are separate copies, so their pointers differ. Equal bounds centres show
        // that both pieces were made from the same rock.
        EXPECT_EQ(ma->sharedMesh()->bounds().center, mb->sharedMesh()->bounds().center);
    }
    EXPECT_EQ(a.randomRotations, b.randomRotations);
}

TEST_F(RockGeneratorScene, OutOfRangeValuesReadAsTheNearestEnd) {
    // Written straight to the field, which bypasses the clamping in Set, so the Update methods
    // have to bring the value into range themselves.
    generator_->radius = 0.0f;
    generator_->UpdatePositions();
    generator_->UpdateRotations();
    for (int i = 0; i < 150; ++i) {
        const Vector3 scale = Piece(i).transform().localScale();
        // Distances relative to the radius feed the scale, so dividing by a raw 0 would show up
        // here as infinite or NaN values.
        ASSERT_TRUE(std::isfinite(scale.x) && std::isfinite(scale.y)) << i;
        // The limit is 1 because a radius of 0 is read as the setting's minimum of 1.
        EXPECT_LE(Radius(i), 1.0f + 1e-5f);
    }
}

TEST_F(RockGeneratorScene, SetupAgainReplacesTheOldCluster) {
    const engine::Ref<GameObject> oldRoot = generator_->root;
    generator_->Setup();
    // One engine step passes before the checks, so the old objects may be destroyed with a delay
    // instead of inside Setup.
    content_.engine().Step();
    EXPECT_FALSE(oldRoot.IsValid());
    // Counting by name among the owner's direct children exposes a leftover root or ground plane
    // from the first Setup.
    int roots = 0;
    int planes = 0;
    for (const engine::Transform* child : generator_->transform().children()) {
        roots += child->gameObject().name() == "root" ? 1 : 0;
        planes += child->gameObject().name() == "Plane" ? 1 : 0;
    }
    EXPECT_EQ(roots, 1);
    EXPECT_EQ(planes, 1);
    EXPECT_EQ(generator_->root.Get()->transform().childCount(), 150);
}

TEST_F(RockGeneratorScene, ClearEmptiesTheClusterAtOnce) {
    // No engine step follows, so the pieces must be gone from the root when Clear returns. The
    // root itself stays and is filled again by Randomize below.
    generator_->Clear();
    EXPECT_EQ(generator_->root.Get()->transform().childCount(), 0);
    EXPECT_TRUE(generator_->randomDs.empty());
    EXPECT_TRUE(generator_->activeByScale.empty());
    engine::LogCapture log;
    generator_->UpdatePositions();
    EXPECT_TRUE(log.ContainsError("needs the 150 pieces"));
    generator_->Randomize();
    EXPECT_EQ(generator_->root.Get()->transform().childCount(), 150);
}

// Setup is never called here, so the generator has no root. The eight calls and the Bake give nine
// errors in total, and Bake returns a job whose target is not valid.
TEST(RockGenerator, WithoutRootEveryOperationIsReportedAndHarmless) {
    Testing::RockLibraryContent content;
    RockGenerator& generator =
        content.engine().scene().CreateGameObject("Loose").AddComponent<RockGenerator>();
    engine::LogCapture log;
    generator.UpdatePositions();
    generator.UpdateRotations();
    generator.UpdateScales();
    generator.UpdateRadius();
    generator.UpdateDensities();
    generator.UpdateMaterials();
    generator.Clear();
    generator.Randomize();
    EXPECT_FALSE(generator.Bake("rock.mesh").target.IsValid());
    EXPECT_EQ(log.ErrorCount(), 9u) << log.Joined();
}

// No library is written, so Setup logs the missing file but still builds the pieces. They have
// their components, with a null mesh and no collider points.
TEST(RockGenerator, WithoutLibraryPiecesHaveNoMesh) {
    Testing::RockLibraryContent content;
    engine::LogCapture log;
    RockGenerator& generator =
        content.engine().scene().CreateGameObject("Rocks").AddComponent<RockGenerator>();
    generator.Setup();
    EXPECT_TRUE(log.ContainsError("RockBinary file not found!"));
    GameObject& piece = generator.root.Get()->transform().GetChild(0)->gameObject();
    EXPECT_EQ(piece.GetComponent<engine::MeshFilter>()->sharedMesh(), nullptr);
    EXPECT_TRUE(piece.GetComponent<engine::MeshCollider>()->points().empty());
}

}  // namespace
}  // namespace RockTools
