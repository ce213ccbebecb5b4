/*
 * Checks how colour markup is parsed and that console levels can be told apart. Each MarkupCase
 * row goes through ParseColourMarkup, and the returned text and optional colour are compared with
 * the row. The rows set accepted wrappers beside near misses, which have to come back unchanged
 * and without a colour. A separate test compares the entries of kConsoleLevels pairwise.
 */
#include <gtest/gtest.h>

#include "engine/services/ConsoleColour.h"

namespace engine {
namespace {

struct MarkupCase {
    const char* message;
    const char* text;
    std::optional<ConsoleColour> colour;
};

class ColourMarkup : public testing::TestWithParam<MarkupCase> {};

TEST_P(ColourMarkup, UnwrapsOnlyWholeValidWrappers) {
    const MarkupCase& c = GetParam();
    const StyledText styled = ParseColourMarkup(c.message);
    EXPECT_EQ(styled.text, c.text);
    // Stops the case on a mismatch, because the block below dereferences both optionals.
    ASSERT_EQ(styled.colour.has_value(), c.colour.has_value());
    if (c.colour) {
        // One step of an 8-bit channel is 1/255, about 0.0039, so this tolerance absorbs float
        // rounding but still catches a digit that is off by one.
        EXPECT_NEAR(styled.colour->r, c.colour->r, 1e-6f);
        EXPECT_NEAR(styled.colour->g, c.colour->g, 1e-6f);
        EXPECT_NEAR(styled.colour->b, c.colour->b, 1e-6f);
        EXPECT_NEAR(styled.colour->a, c.colour->a, 1e-6f);
    }
}

// A channel byte maps to 0..1 by dividing by 255: 0xE2 is 226, which gives about 0.886.
constexpr float kE2 = 0xE2 / 255.0f;
constexpr float k21 = 0x21 / 255.0f;

// Three digits are doubled, so #abc means aa, bb, cc. Six digits leave alpha at 1, and eight add
// it: 80 is 128/255, about 0.5. The "a > b" row shows that a later '>' belongs to the text.
INSTANTIATE_TEST_SUITE_P(
    Messages, ColourMarkup,
    testing::Values(MarkupCase{"plain", "plain", std::nullopt},
                    MarkupCase{"<color=#E22121>x</color>", "x", ConsoleColour{kE2, k21, k21, 1.0f}},
                    MarkupCase{"<color=#e22121>x</color>", "x", ConsoleColour{kE2, k21, k21, 1.0f}},
                    MarkupCase{"<color=#abc>x</color>", "x",
                               ConsoleColour{0xaa / 255.0f, 0xbb / 255.0f, 0xcc / 255.0f, 1.0f}},
                    MarkupCase{"<color=#00ff0080>half</color>", "half",
                               ConsoleColour{0.0f, 1.0f, 0.0f, 0x80 / 255.0f}},
                    MarkupCase{"<color=#123456></color>", "",
                               ConsoleColour{0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1.0f}},
                    MarkupCase{"<color=#ffffff>a > b</color>", "a > b", ConsoleColour{}},
                    // Not a colour this console knows, or not a whole wrapper: shown as written.
                    MarkupCase{"<color=red>x</color>", "<color=red>x</color>", std::nullopt},
                    MarkupCase{"<color=#ggg>x</color>", "<color=#ggg>x</color>", std::nullopt},
                    MarkupCase{"<color=#abcd>x</color>", "<color=#abcd>x</color>", std::nullopt},
                    MarkupCase{"<color=#abc>x", "<color=#abc>x", std::nullopt},
                    MarkupCase{"<color=#abc</color>", "<color=#abc</color>", std::nullopt},
                    MarkupCase{"<color=</color>", "<color=</color>", std::nullopt},
                    MarkupCase{"say <color=#abc>x</color>", "say <color=#abc>x</color>",
                               std::nullopt}));

TEST(LevelColour, EveryLevelHasItsOwnColourAndName) {
    for (std::size_t i = 0; i < kConsoleLevels.size(); ++i) {
        EXPECT_EQ(LevelIndex(kConsoleLevels[i]), i);
        // Starting at i + 1 visits each pair once and never compares a level with itself.
        for (std::size_t j = i + 1; j < kConsoleLevels.size(); ++j) {
            EXPECT_NE(LevelColour(kConsoleLevels[i]), LevelColour(kConsoleLevels[j]));
            EXPECT_NE(LevelName(kConsoleLevels[i]), LevelName(kConsoleLevels[j]));
        }
    }
}

}  // namespace
}  // namespace engine
