// Particles drawn as soft round billboards on llvmpipe in a hidden window: each where its own
// centre projects, in its own colour and size, blended ones back to front whatever order they
// come in, added ones summed.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/app/Window.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/particles/ParticleVertex.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The camera stands 10 m in front of the particles' plane with a 40 degree field of view: one
// metre there covers 120 / (10 tan 20 degrees) pixels.
constexpr float kPixelsPerMetre = 120.0f / 3.6397f;
constexpr const char* kScene = R"({"objects": [
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "fields": {
    "isMainCamera": true, "fieldOfView": 40, "clearFlags": "SolidColor",
    "backgroundColor": [0, 0, 0, 1]}}]}]})";

WindowDesc HiddenWindow() {
    WindowDesc desc;
    desc.hidden = true;
    desc.width = kWidth;
    desc.height = kHeight;
    return desc;
}

ParticleVertex Particle(Vector3 position, Color color, float size = 1.0f) {
    ParticleVertex particle;
    particle.position = position;
    particle.size = size;
    particle.color = color;
    return particle;
}

class BillboardDrawTest : public ::testing::Test {
protected:
    BillboardDrawTest() {
        screen_.SetSize(kWidth, kHeight);
        renderer_.SetOutput(kWidth, kHeight, target_.framebuffer());
        engine_.LoadText(kScene);
    }

    // The camera's frame over black, then `particles` in its view.
    void Draw(const std::vector<ParticleVertex>& particles, bool additive) {
        renderer_.RenderFrame();
        renderer_.DrawBillboards(particles, additive);
        pixels_ = target_.ReadRgb();
    }
    // The pixel `metres` right of the centre of the image, on its middle row.
    std::array<int, 3> At(float metres) const {
        const int x = kWidth / 2 + static_cast<int>(metres * kPixelsPerMetre);
        const std::uint8_t* p =
            &pixels_[static_cast<std::size_t>(((kHeight / 2) * kWidth + x) * 3)];
        return {p[0], p[1], p[2]};
    }

    testing::TestEngine engine_{testing::TestEngine::DefaultContentRoot(), RegisterRenderTypes};
    Screen screen_;
    Window window_{HiddenWindow()};
    Renderer renderer_;
    gl::RenderTarget target_{kWidth, kHeight};
    std::vector<std::uint8_t> pixels_;
};

TEST_F(BillboardDrawTest, EachParticleShowsItsOwnColourWhereItsCentreIs) {
    const Color red{1, 0, 0, 1};
    const Color green{0, 1, 0, 1};
    const Color blue{0, 0, 1, 1};
    Draw({Particle({-2, 0, 0}, red), Particle({0, 0, 0}, green), Particle({2, 0, 0}, blue)}, false);
    struct Case {
        float metres;
        std::array<int, 3> rgb;
    };
    for (const Case& c : {Case{-2.0f, {255, 0, 0}}, Case{0.0f, {0, 255, 0}},
                          Case{2.0f, {0, 0, 255}}, Case{-1.0f, {0, 0, 0}}, Case{1.0f, {0, 0, 0}}}) {
        const std::array<int, 3> seen = At(c.metres);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(seen[i], c.rgb[i], 3) << "at " << c.metres << " m, channel " << i;
        }
    }
    EXPECT_EQ(renderer_.lastFrameStats().particles, 3);
}

TEST_F(BillboardDrawTest, ASizedParticleIsSolidInsideAndFadesAtItsRim) {
    // Two metres across: solid to 0.45 of its half size, gone at its edge.
    Draw({Particle({0, 0, 0}, {1, 1, 1, 1}, 2.0f)}, false);
    EXPECT_GE(At(0.4f)[1], 252);
    const int rim = At(0.8f)[1];
    EXPECT_GT(rim, 0);
    EXPECT_LT(rim, 200);
    EXPECT_EQ(At(1.1f)[1], 0);
}

TEST_F(BillboardDrawTest, BlendedParticlesAreDrawnBackToFrontAndAddedOnesSummed) {
    // Given nearest first: drawn as given, the far red one would end up on top.
    const std::vector<ParticleVertex> pair{Particle({0, 0, -2}, {0, 1, 0, 0.5f}),
                                           Particle({0, 0, 0}, {1, 0, 0, 0.5f})};
    Draw(pair, false);
    const std::array<int, 3> blended = At(0.0f);
    EXPECT_NEAR(blended[0], 64, 4);
    EXPECT_NEAR(blended[1], 128, 4);

    Draw(pair, true);
    const std::array<int, 3> added = At(0.0f);
    EXPECT_NEAR(added[0], 128, 4);
    EXPECT_NEAR(added[1], 128, 4);
}

TEST_F(BillboardDrawTest, TheLastOfManyParticlesIsStillItself) {
    // Far to the side and out of view, then one blue particle in the middle.
    std::vector<ParticleVertex> particles(5000, Particle({50, 0, 0}, {1, 0, 0, 1}, 0.1f));
    particles.push_back(Particle({0, 0, 0}, {0, 0, 1, 1}));
    Draw(particles, true);
    EXPECT_EQ(At(0.0f), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(renderer_.lastFrameStats().particles, 5001);
}

}  // namespace
}  // namespace engine
