/*
 * Checks text layout at two levels. The fixture tests call LayOutText directly with a loaded font
 * and an atlas and measure the quads and line counts, while the component tests put Text on a
 * canvas and build draw lists to see when layouts are redone and how many vertices come out. UTF-8
 * decoding is checked by itself. Position checks are loose where the result depends on the shapes
 * of the font's glyphs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiTestWorld.h"

namespace engine::testing {
namespace {

struct Extent {
    // Starts inside out, so the first quad sets all four sides. With no quads, left stays greater
    // than right.
    float left = 1e9f;
    float right = -1e9f;
    float bottom = 1e9f;
    float top = -1e9f;
};

Extent ExtentOf(const TextLayoutResult& layout) {
    Extent extent;
    for (const GlyphQuad& quad : layout.quads) {
        extent.left = std::min(extent.left, quad.rect.x);
        extent.right = std::max(extent.right, quad.rect.xMax());
        extent.bottom = std::min(extent.bottom, quad.rect.y);
        extent.top = std::max(extent.top, quad.rect.yMax());
    }
    return extent;
}

class TextLayoutTest : public ::testing::Test {
protected:
    // Dereferences font_, so the tests assert it first. atlas_ keeps its glyphs between calls
    // within one test, and GoogleTest makes a new fixture for the next.
    TextLayoutResult LayOut(std::string_view text, const UiRect& rect, TextSettings settings) {
        TextLayoutResult result;
        EXPECT_TRUE(LayOutText(text, rect, settings, *font_, atlas_, result));
        return result;
    }

    std::unique_ptr<Font> font_ = Font::Load(UiSystemDesc{}.fontPath);
    GlyphAtlas atlas_;
};

TEST_F(TextLayoutTest, WrapsAtSpacesBeforeTheWidthRunsOut) {
    ASSERT_NE(font_, nullptr);
    const UiRect rect{0, 0, 300, 400};
    const TextLayoutResult one = LayOut("merge your miners", rect, {.wrap = false});
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_GT(one.width, 300.0f) << "the test text must be wider than the rect";

    const TextLayoutResult wrapped = LayOut("merge your miners", rect, {.wrap = true});
    EXPECT_EQ(wrapped.lineCount, 2);
    EXPECT_LE(wrapped.width, 300.0f);
    EXPECT_LE(ExtentOf(wrapped).right, 300.5f);
    EXPECT_EQ(wrapped.quads.size(), one.quads.size()) << "spaces draw nothing either way";

    // The default settings wrap as well, and with no space to break at, the word has to be split.
    const TextLayoutResult narrow = LayOut("abcdefghijklmnopqrstuvwxyz", {0, 0, 100, 400}, {});
    EXPECT_GE(narrow.lineCount, 4) << "a word wider than the rect breaks between letters";
    EXPECT_LE(ExtentOf(narrow).right, 100.5f);

    // The empty line between the two adjacent newlines counts.
    const TextLayoutResult lines = LayOut("one\ntwo\n\nfour", rect, {});
    EXPECT_EQ(lines.lineCount, 4);
}

TEST_F(TextLayoutTest, AlignsEachLineAndTheBlockInTheRect) {
    ASSERT_NE(font_, nullptr);
    // Centred on the origin, x -200..200 and y -150..150, so centred text has left + right near 0.
    const UiRect rect{-200, -150, 400, 300};
    const auto layOut = [&](TextAnchor anchor) {
        return ExtentOf(LayOut("100 $", rect, {.fontSize = 40, .alignment = anchor}));
    };
    const Extent left = layOut(TextAnchor::UpperLeft);
    const Extent centre = layOut(TextAnchor::MiddleCenter);
    const Extent right = layOut(TextAnchor::LowerRight);
    const float width = left.right - left.left;

    EXPECT_NEAR(left.left, -200.0f, 4.0f) << "starts at the left edge (less the bearing)";
    EXPECT_NEAR(right.right, 200.0f, 4.0f);
    EXPECT_NEAR(centre.left + centre.right, 0.0f, 4.0f) << "centred";
    EXPECT_NEAR(right.right - right.left, width, 0.01f) << "alignment does not change widths";

    EXPECT_LE(left.top, 150.0f) << "top alignment keeps the line below the top edge";
    EXPECT_GT(left.top, 150.0f - 40.0f);
    // Looser than the horizontal check, because the line is what gets centred, not the ink of
    // these glyphs.
    EXPECT_NEAR(centre.top + centre.bottom, 0.0f, 16.0f) << "the line sits about the middle";
    EXPECT_GE(right.bottom, -150.0f - 0.5f);
    EXPECT_LT(right.bottom, -150.0f + 20.0f);
}

TEST_F(TextLayoutTest, ScalesGlyphsToThePixelsOfTheCanvas) {
    ASSERT_NE(font_, nullptr);
    const UiRect rect{0, 0, 1000, 200};
    const TextLayoutResult units = LayOut("Stage", rect, {.fontSize = 40, .pixelsPerUnit = 1});
    const TextLayoutResult halved = LayOut("Stage", rect, {.fontSize = 40, .pixelsPerUnit = 0.5f});
    EXPECT_NEAR(halved.width, units.width, units.width * 0.06f)
        << "the same size in canvas units, rasterised at half the pixels";
    // "Stage" has five different letters, so a sixth glyph means the second size got entries of
    // its own.
    EXPECT_GT(atlas_.glyphCount(), 5u) << "both pixel sizes are cached";
}

TEST(TextDecoding, Utf8WithMalformedBytesReadsAsReplacementCharacters) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::u32string{U'a', 0xE9, 0x20AC}));
    // The literal is split because b is a hex digit and would otherwise join the \xFF escape. 0xFF
    // cannot start a sequence and the final 0xC3 lacks its second byte; each becomes one U+FFFD,
    // and the b between them survives.
    EXPECT_EQ(DecodeUtf8("\xFF"
                         "b\xC3"),
              (std::u32string{0xFFFD, U'b', 0xFFFD}));
    // These two bytes would spell '/', which fits in one byte, so the longer form is refused and
    // each byte is replaced.
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD})) << "overlong";
    EXPECT_EQ(DecodeUtf8("\xF0\x9F\x92\xB0"), (std::u32string{0x1F4B0}));
}

TEST(TextComponent, ANumberUpdateRebuildsOnlyThatText) {
    UiTestWorld world;
    world.StartEmpty();
    Canvas& canvas = world.AddCanvas();
    Text& money = world.AddElement("Money", canvas, {.sizeDelta = {400, 80}})
                      .gameObject()
                      .AddComponent<Text>();
    money.SetText("100 $");
    Text& title = world.AddElement("Title", canvas, {.anchoredPosition = {0, 300}})
                      .gameObject()
                      .AddComponent<Text>();
    title.SetText("Stage 3");

    // Building the draw list also lays out the text that needs it, hence one layout each from
    // here.
    const std::size_t firstVertices = world.ui().BuildDrawList().vertices().size();
    EXPECT_GT(firstVertices, 0u);
    EXPECT_EQ(money.layoutCount(), 1u);
    EXPECT_EQ(title.layoutCount(), 1u);

    world.ui().BuildDrawList();
    EXPECT_EQ(money.layoutCount(), 1u) << "an unchanged frame lays nothing out";

    money.SetText("125 $");
    world.ui().BuildDrawList();
    EXPECT_EQ(money.layoutCount(), 2u);
    EXPECT_EQ(title.layoutCount(), 1u) << "the other text kept its layout";

    // The canvas scale doubles from the default 540x960 screen, so glyphs are needed at twice the
    // pixels although neither string changed.
    world.screen().SetSize(1080, 1920);
    world.ui().BuildDrawList();
    EXPECT_EQ(title.layoutCount(), 2u) << "a new canvas scale rasterises at the new size";
}

TEST(TextComponent, AFullAtlasStartsAfreshAndEveryTextStillDraws) {
    UiTestWorld world;
    world.StartEmpty();
    // Bound after the world's, so the canvas registers with this one.
    UiSystem small(world.screen(), world.engine().time(), {.atlasSize = 64});
    Canvas& canvas = world.AddCanvas();
    std::vector<Text*> texts;
    for (int i = 0; i < 3; ++i) {
        Text& text =
            world.AddElement("Label" + std::to_string(i), canvas, {.sizeDelta = {2000, 200}})
                .gameObject()
                .AddComponent<Text>();
        text.fontSize = 40.0f;  // each text's letters fit the atlas, all three do not
        // The 24 letters are all different, so no label can reuse glyphs cached for another.
        text.SetText(i == 0 ? "ABCDEFGH" : i == 1 ? "IJKLMNOP" : "QRSTUVWX");
        texts.push_back(&text);
    }
    const UiDrawList& list = small.BuildDrawList();
    EXPECT_GT(small.atlas().generation(), 2u) << "the atlas was emptied at least once";
    EXPECT_FALSE(list.empty());
    // Labels laid out before the atlas was emptied lose their cached glyphs, so they too have to
    // end the build with quads.
    for (const Text* text : texts) {
        EXPECT_FALSE(text->layout().quads.empty()) << text->name();
    }
}

TEST(TextComponent, OutlineDrawsEightCopiesUnderTheGlyphs) {
    UiTestWorld world;
    world.StartEmpty();
    Canvas& canvas = world.AddCanvas();
    Text& label = world.AddElement("Label", canvas, {.sizeDelta = {400, 80}})
                      .gameObject()
                      .AddComponent<Text>();
    label.SetText("Go");
    const std::size_t plain = world.ui().BuildDrawList().vertices().size();
    label.outlineWidth = 2.0f;
    // Eight outline copies plus the glyphs themselves. Changing the width takes effect in the next
    // build without setting the text again.
    EXPECT_EQ(world.ui().BuildDrawList().vertices().size(), plain * 9);
}

}  // namespace
}  // namespace engine::testing
