/*
 * Tests screen helpers in small scenes, one for cut-outs and one for moving an object under the
 * canvas, and checks that the game's own window settings load. The scene tests step frames before
 * reading positions, since the components do their work while the scene runs.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/scene/Transform.h"
#include "ui/UISettings.h"
#include "ui/VelkUiWorld.h"

namespace Velk::UI {
namespace {

using engine::Vector3;
using Testing::VelkUiWorld;

struct SafeZoneCase {
    const char* name;
    float topInset;
    float bottomInset;
    float expectedY;
};

class SafeZoneOffsets : public ::testing::TestWithParam<SafeZoneCase> {};

TEST_P(SafeZoneOffsets, MoveTheObjectOnlyOnScreensWithCutOuts) {
    VelkUiWorld world;
    // Set before the scene loads, so the component meets the insets from its first frame.
    world.screen().SetSafeAreaInsets(GetParam().topInset, GetParam().bottomInset, 0.0f, 0.0f);
    world.LoadText(R"({"objects": [ { "name": "Header", "position": [270, 900, 0],
        "components": [ { "type": "SafeZoneOffsetY" } ] } ]})");
    world.Step();
    EXPECT_EQ(world.Object("Header").transform().position(), Vector3(270, GetParam().expectedY, 0));
}

// Both cut-outs move the header from 900 to 810. The shift is 90 for a top inset of 44 and for a
// bottom inset of 20, so it does not grow with the inset.
INSTANTIATE_TEST_SUITE_P(SafeZoneOffsetY, SafeZoneOffsets,
                         ::testing::Values(SafeZoneCase{"NoCutOut", 0, 0, 900},
                                           SafeZoneCase{"Notch", 44, 0, 810},
                                           SafeZoneCase{"RoundedBottom", 0, 20, 810}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasChild, MovesItsObjectUnderTheCanvasWhereItWas) {
    VelkUiWorld world;
    world.LoadText(R"({"objects": [
        { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ] },
        { "name": "Badge", "position": [100, 200, 0], "components": [
            { "type": "RectTransform" }, { "type": "CanvasChild" } ] } ]})");
    world.Step(2);
    engine::Transform& badge = world.Object("Badge").transform();
    ASSERT_NE(badge.parent(), nullptr);
    EXPECT_EQ(&badge.parent()->gameObject(), &world.Object("Canvas"));
    // The position is worked out again through the new parent, so a small rounding error is
    // allowed.
    EXPECT_NEAR(badge.position().x, 100.0f, 1e-3f);
    EXPECT_NEAR(badge.position().y, 200.0f, 1e-3f);
}

// Reads the game's content, not a fixture, and asks only for positive delays, so tuning them does
// not break the test.
TEST(UISettingsContent, TheGamesWindowDelaysLoad) {
    engine::TypeRegistry types;
    types.Register<UISettings>();
    engine::ContentLibrary content(DELVE_CONTENT_DIR, types);
    const UISettings& settings = content.LoadSettings<UISettings>();
    EXPECT_GT(settings.winWindowOpenDelay, 0.0f);
    EXPECT_GT(settings.loseWindowOpenDelay, 0.0f);
}

}  // namespace
}  // namespace Velk::UI
