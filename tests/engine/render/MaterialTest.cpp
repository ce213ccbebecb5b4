/*
 * Checks when renderers share one material and when a renderer gets a copy of its own. The fixture
 * loads two renderers on the same asset and one with no material, and keeps pointers to them and
 * to the asset. Tests change either the asset or one renderer's copy, then read drawnMaterial() to
 * see who is affected. The last test needs no scene: it covers colours looked up by property name
 * and the kind a material reports.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene& scene = engine_.LoadText(R"({"objects": [
            {"name": "A", "components": [{"type": "MeshRenderer",
                "fields": {"material": {"asset": "Shirt"}}}]},
            {"name": "B", "components": [{"type": "MeshRenderer",
                "fields": {"material": {"asset": "Shirt"}}}]},
            {"name": "Bare", "components": [{"type": "MeshRenderer"}]}]})");
        a_ = scene.Find("A")->GetComponent<MeshRenderer>();
        b_ = scene.Find("B")->GetComponent<MeshRenderer>();
        bare_ = scene.Find("Bare")->GetComponent<MeshRenderer>();
        // Asking for the asset by name must give the very object the renderers hold, as the tests
        // compare addresses. The cast is to a reference, so an asset of another type throws
        // instead of leaving a null pointer.
        shirt_ = &dynamic_cast<Material&>(engine_.content().LoadAsset("Shirt"));
    }

    testing::TestEngine engine_{DELVE_RENDER_FIXTURES, RegisterRenderTypes};
    // Borrowed from engine_, which owns the scene and its content; they hold only while that scene
    // stays loaded.
    MeshRenderer* a_ = nullptr;
    MeshRenderer* b_ = nullptr;
    MeshRenderer* bare_ = nullptr;
    Material* shirt_ = nullptr;
};

TEST_F(MaterialTest, RenderersShareTheAssetUntilOneAsksForItsOwn) {
    EXPECT_EQ(a_->sharedMaterial(), shirt_);
    EXPECT_EQ(b_->sharedMaterial(), shirt_);
    const Color original = shirt_->color;

    // The first call makes the copy and puts it in the asset's place on this renderer, so from
    // here on sharedMaterial() returns the copy as well.
    Material& own = a_->material();
    own.SetColor("_Color", {0, 1, 0, 1});
    EXPECT_NE(&own, shirt_);
    EXPECT_EQ(&a_->material(), &own);  // later calls keep the same copy
    EXPECT_EQ(a_->sharedMaterial(), &own);
    EXPECT_EQ(a_->drawnMaterial().color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(b_->drawnMaterial().color, original);
    EXPECT_EQ(shirt_->color, original);
    // The copy starts from the shared values.
    EXPECT_EQ(own.emissionColor, shirt_->emissionColor);
}

TEST_F(MaterialTest, ChangingTheSharedMaterialChangesEveryRendererThatSharesIt) {
    shirt_->SetColor("_EmissionColor", {0.5f, 0.5f, 0, 1});
    EXPECT_EQ(a_->drawnMaterial().emissionColor, (Color{0.5f, 0.5f, 0, 1}));
    EXPECT_EQ(b_->drawnMaterial().emissionColor, (Color{0.5f, 0.5f, 0, 1}));
}

TEST_F(MaterialTest, HandingOverASharedMaterialDropsTheOwnCopy) {
    a_->material().color = {0, 0, 1, 1};
    ASSERT_TRUE(a_->HasOwnMaterial());
    // The copy goes even though this is the same asset it was made from, and its blue goes with
    // it.
    a_->SetSharedMaterial(shirt_);
    EXPECT_FALSE(a_->HasOwnMaterial());
    EXPECT_EQ(a_->drawnMaterial().color, shirt_->color);
}

TEST_F(MaterialTest, ARendererWithoutAMaterialDrawsWhiteAndCopiesTheDefault) {
    EXPECT_EQ(bare_->sharedMaterial(), nullptr);
    EXPECT_EQ(bare_->drawnMaterial().color, (Color{1, 1, 1, 1}));
    // The write must land in a copy. If it reached the default, every renderer without a material
    // would turn red.
    bare_->material().color = {1, 0, 0, 1};
    EXPECT_EQ(MeshRenderer::DefaultMaterial().color, (Color{1, 1, 1, 1}));
}

TEST_F(MaterialTest, ColoursByPropertyNameAndTheKindTheyBatchBy) {
    Material material;
    material.SetColor(Material::kEmissionColorProperty, {0.2f, 0.3f, 0.4f, 1});
    EXPECT_EQ(material.GetColor("_EmissionColor"), (Color{0.2f, 0.3f, 0.4f, 1}));
    EXPECT_EQ(material.kind(), MaterialKind::OpaqueVertexColors);
    // Vertex colours are turned off as well, and the kind becomes Transparent.
    material.transparent = true;
    material.useVertexColors = false;
    EXPECT_EQ(material.kind(), MaterialKind::Transparent);

    // The capture has to exist before the bad calls to hold their errors. An unknown name changes
    // nothing when set and reads as all zeros, alpha included.
    LogCapture log;
    material.SetColor("_Colour", {1, 0, 0, 1});
    EXPECT_EQ(material.GetColor("_Tint"), (Color{0, 0, 0, 0}));
    EXPECT_EQ(material.color, (Color{1, 1, 1, 1}));
    EXPECT_TRUE(log.ContainsError("no colour property '_Colour'"));
    EXPECT_TRUE(log.ContainsError("no colour property '_Tint'"));
}

}  // namespace
}  // namespace engine
