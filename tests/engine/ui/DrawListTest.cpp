/*
 * Builds small UI trees in code and checks the vertices, indices and batches that come out of
 * BuildDrawList. The fixture starts an empty world with one canvas on a screen where units equal
 * pixels, so expected positions can be worked out from the centre at (540, 960). Tests change
 * component fields and build the list again to see the effect. Two of them also ask RaycastUi,
 * since a mask has to limit the pointer as it limits drawing, and a shine must not catch it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Shine.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestWorld.h"

namespace engine::testing {
namespace {

// Alpha sits in the top byte of the packed colour: 0xFF0080FF gives 255.
std::uint32_t AlphaOf(std::uint32_t color) {
    return color >> 24;
}

class DrawListTest : public ::testing::Test {
protected:
    // The size is set before anything is laid out. With 1080 x 1920 an offset of 100 units moves
    // an element by 100 pixels.
    DrawListTest() {
        world_.StartEmpty();
        world_.screen().SetSize(1080, 1920);  // one canvas unit per pixel
        canvas_ = &world_.AddCanvas();
    }

    // The returned component belongs to the new object in the scene, so the reference is good only
    // while that object lives.
    Image& AddImage(std::string name, Component& parent, ElementDesc desc = {}) {
        return world_.AddElement(std::move(name), parent, desc).gameObject().AddComponent<Image>();
    }

    UiTestWorld world_;
    Canvas* canvas_ = nullptr;
};

TEST_F(DrawListTest, AnImageIsAQuadInScreenPixelsInItsColour) {
    Image& image =
        AddImage("Panel", *canvas_, {.anchoredPosition = {100, -50}, .sizeDelta = {200, 100}});
    image.color = {1.0f, 0.5f, 0.0f, 1.0f};
    const UiDrawList& list = world_.ui().BuildDrawList();
    ASSERT_EQ(list.vertices().size(), 4u);
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].texture.kind, UiTextureKind::Atlas);
    EXPECT_FALSE(list.batches()[0].clipped);
    // The one-value constructor fills both components, so the first vertex replaces both bounds.
    Vector2 low{1e9f};
    Vector2 high{-1e9f};
    for (const UiVertex& vertex : list.vertices()) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
        // Red is the lowest byte and alpha the highest. Green 0.5 x 255 = 127.5 is rounded up to
        // 0x80.
        EXPECT_EQ(vertex.color, 0xFF0080FFu);
        EXPECT_EQ(vertex.uv, world_.ui().atlas().whiteUv().min()) << "plain colour samples white";
    }
    // The centre is (540 + 100, 960 - 50) = (640, 910), and half the size, 100 x 50, goes to
    // either side. A negative y offset lowers the value, so y points up.
    EXPECT_EQ(low, (Vector2{540, 860}));
    EXPECT_EQ(high, (Vector2{740, 960}));
}

TEST_F(DrawListTest, GroupAlphaMultipliesDownTheTree) {
    RectTransform& outer = world_.AddElement("Outer", *canvas_);
    outer.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    RectTransform& inner = world_.AddElement("Inner", outer);
    CanvasGroup& innerGroup = inner.gameObject().AddComponent<CanvasGroup>();
    innerGroup.alpha = 0.5f;
    Image& image = AddImage("Icon", inner);
    image.color.a = 0.8f;
    // Builds a new list on every call, so it sees the fields as they are at that moment. With no
    // vertices, at(0) throws instead of reading past the end.
    const auto alpha = [&] { return AlphaOf(world_.ui().BuildDrawList().vertices().at(0).color); };
    EXPECT_EQ(alpha(), 51u) << "0.5 x 0.5 x 0.8 of 255";

    innerGroup.ignoreParentGroups = true;
    EXPECT_EQ(alpha(), 102u) << "0.5 x 0.8: the outer group no longer counts";

    innerGroup.ignoreParentGroups = false;
    // With the inner group off, the outer 0.5 and the image's 0.8 remain.
    innerGroup.SetEnabled(false);
    EXPECT_EQ(alpha(), 102u) << "a disabled group counts for nothing";

    outer.gameObject().GetComponent<CanvasGroup>()->alpha = 0.0f;
    // The list is empty, not filled with fully transparent quads.
    EXPECT_TRUE(world_.ui().BuildDrawList().empty()) << "an invisible group draws nothing";
}

TEST_F(DrawListTest, ShapesAndTextShareOneBatchAndOtherTexturesOrClipsStartNewOnes) {
    AddImage("Background", *canvas_, {.sizeDelta = {800, 800}});
    world_.AddElement("Card", *canvas_).gameObject().AddComponent<RoundedImage>().SetRoundness(20);
    world_.AddElement("Label", *canvas_).gameObject().AddComponent<Text>().SetText("42");
    // Plain images, rounded shapes and glyphs can share a batch because they all sample the atlas.
    EXPECT_EQ(world_.ui().BuildDrawList().batches().size(), 1u);

    AddImage("Coin", *canvas_).sprite = "coin";
    world_.AddElement("Effect", *canvas_).gameObject().AddComponent<RawImage>().SetRenderTexture(7);
    // Uses the atlas like the first three elements, but may not join their batch: it has to be
    // drawn after the coin and the effect.
    AddImage("Badge", *canvas_);
    const UiDrawList& list = world_.ui().BuildDrawList();
    ASSERT_EQ(list.batches().size(), 4u);
    EXPECT_EQ(list.batches()[1].texture,
              (UiTexture{UiTextureKind::Sprite, world_.ui().textures().Intern("coin")}));
    EXPECT_EQ(world_.ui().textures().Name(list.batches()[1].texture.id), "coin");
    EXPECT_EQ(list.batches()[2].texture, (UiTexture{UiTextureKind::RenderTexture, 7}));
    EXPECT_EQ(list.batches()[3].texture.kind, UiTextureKind::Atlas);
    std::uint32_t counted = 0;
    for (const UiDrawBatch& batch : list.batches()) {
        EXPECT_EQ(batch.firstIndex, counted) << "batches follow each other";
        counted += batch.indexCount;
    }
    // With no gaps between the batches, this total shows that no index is left out at the end.
    EXPECT_EQ(counted, list.indices().size());
}

TEST_F(DrawListTest, AMaskClipsWhatIsUnderItAndThePointerToo) {
    // The centre is (440, 960), so the window covers x 340..540 and y 860..1060.
    RectTransform& window = world_.AddElement(
        "Window", *canvas_, {.anchoredPosition = {-100, 0}, .sizeDelta = {200, 200}});
    window.gameObject().AddComponent<RectMask>();
    window.gameObject().AddComponent<Image>();
    // Three times as wide as the window: it covers x 140..740 and sticks out by 200 pixels on both
    // sides.
    Image& content = AddImage("Content", window, {.sizeDelta = {600, 100}});
    const UiDrawList& list = world_.ui().BuildDrawList();
    // Both images use the atlas, so it is the clip alone that splits them into two batches.
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_FALSE(list.batches()[0].clipped) << "the mask's own image is not clipped";
    ASSERT_TRUE(list.batches()[1].clipped);
    EXPECT_EQ(list.batches()[1].clip, (UiRect{340, 860, 200, 200}));
    EXPECT_EQ(world_.ui().RaycastUi({400, 960}), &content);
    // x 600 is inside the content but right of the window's edge at 540, so a hit here would mean
    // the pointer ignores the mask.
    EXPECT_EQ(world_.ui().RaycastUi({600, 960}), nullptr) << "outside the mask";
}

TEST_F(DrawListTest, AShineSweepsAcrossAndFadesAtItsEdges) {
    RectTransform& bar = world_.AddElement("Bar", *canvas_, {.sizeDelta = {400, 100}});
    bar.gameObject().AddComponent<Image>();
    Shine& shine = bar.gameObject().AddComponent<Shine>();
    shine.angle = 0.0f;
    shine.width = 100.0f;
    shine.speed = 100.0f;
    shine.loop = false;
    // The band starts just outside the bar, with its centre at 340 - 50 = 290. After 100 units the
    // centre is at 390 and the band covers 340..440.
    shine.Advance(
        1.0f);  // the band's centre has come 100 units: it sits at the bar's left edge + 50
    const UiDrawList& list = world_.ui().BuildDrawList();
    float low = 1e9f;
    float high = -1e9f;
    std::uint32_t brightest = 0;
    // The first four vertices are the bar's own quad; the shine's come after them.
    for (std::size_t i = 4; i < list.vertices().size(); ++i) {
        const UiVertex& vertex = list.vertices()[i];
        low = std::min(low, vertex.position.x);
        high = std::max(high, vertex.position.x);
        brightest = std::max(brightest, AlphaOf(vertex.color));
        if (vertex.position.x == 340.0f || vertex.position.x == 440.0f) {
            EXPECT_EQ(AlphaOf(vertex.color), 0u) << "faded at the band's edges";
        }
    }
    EXPECT_EQ(low, 340.0f);
    EXPECT_EQ(high, 440.0f);
    EXPECT_EQ(brightest, 255u);

    // The centre has now travelled 1100 units, while 400 + 100 are enough to carry the band off
    // the bar.
    shine.Advance(10.0f);
    EXPECT_FALSE(shine.isSweeping()) << "past the far edge";
    EXPECT_EQ(world_.ui().BuildDrawList().vertices().size(), 4u) << "only the bar";
    shine.Advance(10.0f);
    EXPECT_FALSE(shine.isSweeping()) << "no loop";
    // Without a loop, time alone does not bring the sweep back; Play starts it again.
    shine.Play();
    EXPECT_TRUE(shine.isSweeping());
    EXPECT_EQ(world_.ui().RaycastUi({540, 960}), &*bar.gameObject().GetComponent<Image>())
        << "the shine never takes the pointer";
}

TEST_F(DrawListTest, InactiveObjectsAndDisabledGraphicsDrawNothing) {
    Image& hidden = AddImage("Hidden", *canvas_);
    Image& off = AddImage("Off", *canvas_);
    hidden.gameObject().SetActive(false);
    off.SetEnabled(false);
    EXPECT_TRUE(world_.ui().BuildDrawList().empty());
    canvas_->SetEnabled(false);
    // The image is made active again so that there is something to draw; otherwise the list would
    // be empty whatever the canvas does.
    hidden.gameObject().SetActive(true);
    EXPECT_TRUE(world_.ui().BuildDrawList().empty()) << "a disabled canvas draws nothing";
}

}  // namespace
}  // namespace engine::testing
