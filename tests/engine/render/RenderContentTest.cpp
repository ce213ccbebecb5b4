// The rendering components and assets as content writes them.
#include <gtest/gtest.h>

#include "engine/content/ContentError.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneApi.h"
#include "support/TempDirectory.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

class RenderContentTest : public ::testing::Test {
protected:
    // Rendering types have to be registered before a scene is loaded, since content refers to
    // components by type name.
    testing::TestEngine engine_{DELVE_RENDER_FIXTURES, RegisterRenderTypes};
};

TEST_F(RenderContentTest, TheFixtureSceneLoadsEveryRenderingPart) {
    Scene& scene = engine_.Load("Figure");
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->fieldOfView, 50.0f);
    EXPECT_EQ(camera->farClipPlane, 200.0f);
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::Skybox);

    // The list is global rather than per scene, so a light left over from elsewhere would break
    // this count too.
    ASSERT_EQ(Light::allLights().size(), 1u);
    EXPECT_EQ(Light::allLights().front()->shadows, LightShadows::Soft);

    MeshFilter* head = scene.Find("Head")->GetComponent<MeshFilter>();
    ASSERT_NE(head->sharedMesh(), nullptr);
    // The count of a sphere with 12 segments and 8 rings: 168 triangles.
    EXPECT_EQ(head->sharedMesh()->triangleCount(), 2u * 12 * 7);
    EXPECT_NEAR(head->sharedMesh()->bounds().size().y, 0.64f, 1e-4f);
    EXPECT_EQ(MeshRenderer::allRenderers().size(), 9u);

    const auto* torso = scene.Find("Torso")->GetComponent<MeshRenderer>();
    // Content gives colours as hex bytes. Exact equality holds only while the loader divides the
    // byte by 255 in float as done here; 0xE8 is 232, or about 0.91.
    EXPECT_EQ(torso->drawnMaterial().color.r, 0xE8 / 255.0f);
    EXPECT_NEAR(torso->drawnMaterial().emissionColor.r, 0.1f, 1e-6f);

    const auto& settings = engine_.content().LoadSettings<RenderSettings>();
    EXPECT_EQ(settings.shadowDistance, 30.0f);
    EXPECT_TRUE(settings.fog);
}

TEST_F(RenderContentTest, HoldersOfOnePrimitiveAndTheirCopiesShareOneMesh) {
    Scene& scene = engine_.Load("Figure");
    MeshFilter* left = scene.Find("LeftLeg")->GetComponent<MeshFilter>();
    MeshFilter* right = scene.Find("RightLeg")->GetComponent<MeshFilter>();
    // Pointer equality: both legs have the same description and must share one mesh object, while
    // the arm, described differently, must not.
    EXPECT_EQ(left->sharedMesh(), right->sharedMesh());
    EXPECT_NE(left->sharedMesh(), scene.Find("LeftArm")->GetComponent<MeshFilter>()->sharedMesh());

    GameObject& copy = Instantiate(*scene.Find("Figure"));
    // The index depends on the order of the mesh filters under Figure, so adding or moving parts
    // in the fixture can make this pick another limb.
    auto* copiedLeg = copy.GetComponentsInChildren<MeshFilter>()[4];
    EXPECT_EQ(copiedLeg->sharedMesh(), left->sharedMesh());

    // A mesh of its own, set by code, goes with the copy too; an own copy stays apart.
    auto baked = std::make_shared<Mesh>(MakeBox());
    left->SetSharedMesh(baked);
    GameObject& second = Instantiate(left->gameObject());
    EXPECT_EQ(second.GetComponent<MeshFilter>()->sharedMesh(), baked);
    // Calling mesh() first detaches the copy from the shared mesh, so clearing it leaves the 12
    // triangles of the baked box alone. Clearing through the shared pointer would empty it for
    // each holder.
    second.GetComponent<MeshFilter>()->mesh().Clear();
    EXPECT_EQ(baked->triangleCount(), 12u);
}

// Each case puts one faulty component into an otherwise minimal scene. The load must fail as a
// whole, and the logged error must tell the writer what would have been accepted.
TEST_F(RenderContentTest, ContentErrorsNameTheFieldAndWhatWasExpected) {
    const struct {
        const char* fields;
        const char* expected;
    } cases[] = {
        {R"({"type": "Light", "fields": {"shadows": "Blurry"}})", "a known name or a number"},
        {R"({"type": "MeshFilter", "fields": {"primitive": {"shape": "Cone"}}})",
         "a known name or a number"},
        {R"({"type": "MeshFilter", "fields": {"sharedMesh": 1}})", "give a \"primitive\""},
        {R"({"type": "Camera", "fields": {"fieldOfView": "wide"}})", "a number"},
    };
    for (const auto& c : cases) {
        const std::string scene =
            std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.fields + "]}]}";
        // Created inside the loop and before the load, so that a message from an earlier case
        // cannot satisfy a later one.
        LogCapture log;
        EXPECT_FALSE(engine_.TryLoadText(scene)) << c.fields;
        EXPECT_TRUE(log.ContainsError(c.expected)) << log.Joined();
    }
}

TEST_F(RenderContentTest, AMeshAssetThatIsNoMeshIsReportedAndDrawsNothing) {
    // This test writes its own content, because a broken asset in the shared fixtures would affect
    // the other tests. The files are in place before the second engine is created on the folder.
    testing::TempDirectory folder;
    folder.Write("build.json", R"({"scenes": []})");
    folder.Write("settings/Good.json", R"({"type": "MeshAsset", "fields": {
        "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "triangles": [0, 1, 2],
        "colors": ["#FF0000", "#FF0000", "#FF0000"]}})");
    // Index 7 points past the three vertices, which makes the triangle list invalid.
    folder.Write("settings/Broken.json", R"({"type": "MeshAsset", "fields": {
        "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "triangles": [0, 1, 7]}})");
    testing::TestEngine engine(folder.path(), RegisterRenderTypes);
    auto& good = dynamic_cast<MeshAsset&>(engine.content().LoadAsset("Good"));
    EXPECT_EQ(good.mesh()->triangleCount(), 1u);
    EXPECT_EQ(good.mesh()->colors()[0], (Color{1, 0, 0, 1}));
    // The mesh takes its name from the asset's file name.
    EXPECT_EQ(good.mesh()->name(), "Good");

    LogCapture log;
    auto& broken = dynamic_cast<MeshAsset&>(engine.content().LoadAsset("Broken"));
    // A rejected asset still hands out a mesh, but an empty one, so users of it need no null
    // check. The error names the asset so that its file can be found.
    EXPECT_EQ(broken.mesh()->triangleCount(), 0u);
    EXPECT_TRUE(log.ContainsError("mesh asset 'Broken'"));
}

}  // namespace
}  // namespace engine
