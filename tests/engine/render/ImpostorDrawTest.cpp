// Figures with an Impostor drawn on llvmpipe in a hidden window: far ones as one card each from
// pictures taken once and shared, near ones as their meshes; a card that looks like the meshes
// it stands for, wears its own figure's colours and casts its shadow.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImpostorFigure.h"
#include "engine/app/Window.h"
#include "engine/input/Screen.h"
#include "engine/render/Impostor.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Renderer.h"
#include "engine/scene/Scene.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

WindowDesc HiddenWindow() {
    WindowDesc desc;
    desc.hidden = true;
    desc.width = kWidth;
    desc.height = kHeight;
    return desc;
}

struct SceneDesc {
    float distance = 16.0f;
    float height = 0.8f;
    float pitch = 0.0f;  // degrees down
    bool orthographic = false;
    bool twin = false;  // a second figure 1 m to the figure's right
    bool ground = false;
};

// On black, lit from behind the camera's left; the camera looks at the figures from the front.
std::string SceneText(const SceneDesc& desc) {
    constexpr const char* kGround = R"({"name": "Ground", "components": [
          {"type": "MeshFilter", "fields": {"primitive": {"shape": "Plane", "size": [30, 1, 30]}}},
          {"type": "MeshRenderer", "fields": {"material": {"asset": "Tool"}}}]},)";
    return fmt::format(R"({{"objects": [
      {{"name": "Camera", "position": [0, {}, {}], "rotation": [{}, 0, 0],
        "components": [{{"type": "Camera", "fields": {{
        "isMainCamera": true, "fieldOfView": 40, "orthographic": {}, "orthographicSize": 4,
        "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1]}}}}]}},
      {{"name": "Sun", "rotation": [40, 20, 0], "components": [{{"type": "Light", "fields": {{
        "shadows": "Hard"}}}}]}},
      {}{}{}{}]}})",
                       desc.height, -desc.distance, desc.pitch, desc.orthographic,
                       desc.ground ? kGround : "", testing::FigureObject("Figure"),
                       desc.twin ? "," : "",
                       desc.twin ? testing::FigureObject("Twin", -1.0f) : std::string());
}

// The pixels that are not the black background, and their mean colour.
struct Coverage {
    int pixels = 0;
    double r = 0, g = 0, b = 0;
};

Coverage Covered(const std::vector<std::uint8_t>& rgb, int fromColumn = 0, int toColumn = kWidth) {
    Coverage c;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = fromColumn; x < toColumn; ++x) {
            const std::uint8_t* p = &rgb[static_cast<std::size_t>((y * kWidth + x) * 3)];
            if (p[0] + p[1] + p[2] > 0) {
                ++c.pixels;
                c.r += p[0];
                c.g += p[1];
                c.b += p[2];
            }
        }
    }
    if (c.pixels > 0) {
        c.r /= c.pixels;
        c.g /= c.pixels;
        c.b /= c.pixels;
    }
    return c;
}

class ImpostorDrawTest : public ::testing::Test {
protected:
    ImpostorDrawTest() {
        screen_.SetSize(kWidth, kHeight);
        renderer_.SetOutput(kWidth, kHeight, target_.framebuffer());
    }

    void Load(const SceneDesc& desc) {
        engine_.LoadText(SceneText(desc));
        for (Impostor* impostor : Impostor::allImpostors()) {
            impostor->posesPerSecond = 0.0f;  // one picture for the whole clip
        }
    }
    Impostor& Figure(const char* name = "Figure") {
        return *engine_.scene().Find(name)->GetComponent<Impostor>();
    }
    std::vector<std::uint8_t> Frame() {
        engine_.Step();
        renderer_.RenderFrame();
        return target_.ReadRgb();
    }
    const RenderStats& Stats() const { return renderer_.lastFrameStats(); }

    testing::TestEngine engine_{DELVE_IMPOSTOR_CONTENT, testing::RegisterImpostorTypes};
    Screen screen_;
    Window window_{HiddenWindow()};
    Renderer renderer_;
    gl::RenderTarget target_{kWidth, kHeight};
};

TEST_F(ImpostorDrawTest, AFarFigureIsOneCardAndANearOneItsMeshes) {
    Load({.distance = 16.0f});
    Frame();
    EXPECT_EQ(Stats().cards, 1);
    EXPECT_EQ(Stats().instances, 0);
    EXPECT_EQ(Stats().triangles, 2);
    EXPECT_EQ(Stats().cardPictures, 2) << "one picture for the camera, one for the light";
    EXPECT_EQ(Stats().shadowCards, 1);

    Load({.distance = 3.0f});
    Frame();
    EXPECT_EQ(Stats().cards, 0);
    EXPECT_EQ(Stats().instances, 3);
    EXPECT_EQ(Stats().triangles, 3 * 12);
}

TEST_F(ImpostorDrawTest, PicturesAreTakenOnceAndSharedBetweenTwins) {
    Load({.distance = 16.0f, .orthographic = true, .twin = true});
    Frame();
    EXPECT_EQ(Stats().cards, 2);
    EXPECT_EQ(Stats().cardPictures, 2);
    Frame();
    EXPECT_EQ(Stats().cards, 2);
    EXPECT_EQ(Stats().cardPictures, 0);
}

TEST_F(ImpostorDrawTest, AFarCardLooksLikeTheMeshesItStandsFor) {
    Load({.distance = 16.0f});
    const Coverage card = Covered(Frame());
    ASSERT_EQ(Stats().cards, 1);
    Figure().cardPixels = 0.0f;
    const Coverage meshes = Covered(Frame());
    ASSERT_EQ(Stats().cards, 0);
    ASSERT_GT(meshes.pixels, 150);
    EXPECT_NEAR(card.pixels, meshes.pixels, meshes.pixels * 0.1);
    EXPECT_NEAR(card.r, meshes.r, 8.0);
    EXPECT_NEAR(card.g, meshes.g, 8.0);
    EXPECT_NEAR(card.b, meshes.b, 8.0);
}

TEST_F(ImpostorDrawTest, EachCardWearsItsOwnFiguresColours) {
    Load({.distance = 16.0f, .orthographic = true, .twin = true});
    for (MeshRenderer* part : Figure("Twin").parts()) {
        if (part->gameObject().name() != "Tool") {
            part->material().color = {0.1f, 0.8f, 0.2f, 1.0f};
        }
    }
    const std::vector<std::uint8_t> picture = Frame();
    ASSERT_EQ(Stats().cards, 2);
    EXPECT_EQ(Stats().cardPictures, 2) << "the twin's colours do not need pictures of their own";
    // Seen from the front, the twin (to the figure's right) stands on the left of the picture.
    const Coverage twin = Covered(picture, 0, kWidth / 2);
    const Coverage figure = Covered(picture, kWidth / 2, kWidth);
    EXPECT_GT(twin.g, twin.r + 40);
    EXPECT_GT(figure.r, figure.g + 40);
}

TEST_F(ImpostorDrawTest, ACardCastsItsFiguresShadow) {
    Load({.distance = 14.0f, .height = 12.0f, .pitch = 40.0f, .ground = true});
    const Coverage shaded = Covered(Frame());
    ASSERT_EQ(Stats().cards, 1);
    ASSERT_EQ(Stats().shadowCards, 1);
    for (MeshRenderer* part : Figure().parts()) {
        part->castShadows = false;
    }
    const Coverage unshaded = Covered(Frame());
    EXPECT_EQ(Stats().shadowCards, 0);
    // The light the whole picture holds: less by about the shadow's pixels times its darkening.
    const auto light = [](const Coverage& c) { return c.pixels * (c.r + c.g + c.b); };
    EXPECT_LT(light(shaded), light(unshaded) - 20 * 40.0);
}

}  // namespace
}  // namespace engine
