/*
 * Checks a sprite button from the outside, by scripting the mouse and reading where its children
 * end up. The first test loads the scene text, holds the button for two frames, then lets go, and
 * compares the face, label and shadow in both states. The second loads a button with one reference
 * left out and reads the logged error. Input must be scripted before the frames that use it are
 * stepped, because the script is keyed by frame number.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "ui/SpriteButton.h"
#include "ui/VelkUiWorld.h"

namespace Velk::UI {
namespace {

using engine::InputScript;
using engine::Vector2;
using Testing::VelkUiWorld;

// A sprite button in the middle of the screen: its face at (0, 10) over a shadow at (0, -10),
// and a label on the face.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
      "children": [
        { "name": "Button", "components": [
            { "type": "RectTransform", "fields": { "sizeDelta": [400, 200] } },
            { "type": "SpriteButton", "fields": {
                "foreground": { "ref": 2 }, "background": { "ref": 3 }, "text": { "ref": 4 } } } ],
          "children": [
            { "name": "Shadow", "id": 3, "components": [
                { "type": "RectTransform", "fields": { "anchoredPosition": [0, -10],
                                                       "sizeDelta": [400, 200] } },
                { "type": "Image" } ] },
            { "name": "Face", "id": 2, "components": [
                { "type": "RectTransform", "fields": { "anchoredPosition": [0, 10],
                                                       "sizeDelta": [400, 200] } },
                { "type": "Image" } ] },
            { "name": "Label", "components": [
                { "type": "RectTransform", "fields": { "anchoredPosition": [0, 10] } },
                { "type": "Text", "id": 4, "fields": { "text": "GO" } } ] }
          ] }
      ] }
  ]
})";

// Reads the anchored position afresh on each call, so the same name can be compared before and
// after a step. A missing object throws in Object.
Vector2 Place(VelkUiWorld& world, std::string_view name) {
    return world.Object(name).GetComponent<engine::RectTransform>()->anchoredPosition();
}

TEST(SpriteButton, ItsFaceSinksOntoTheShadowWhileHeld) {
    VelkUiWorld world;
    world.LoadText(kScene);
    const std::int64_t f = world.NextFrame();
    // The press lasts from frame f until the release at f + 2. The point (270, 480) is the centre
    // of the 540 x 960 screen, where the button lies.
    world.Script(InputScript().PressMouse(f, {270, 480}).ReleaseMouse(f + 2, {270, 480}));

    // Runs f and f + 1, so the button is still held. The face goes from y 10 to y -10, the
    // shadow's own place, and the label goes with it.
    world.Step(2);
    EXPECT_EQ(Place(world, "Face"), Vector2(0, -10));
    EXPECT_EQ(Place(world, "Label"), Vector2(0, -10));
    EXPECT_FALSE(world.Object("Shadow").activeSelf());

    // Runs f + 2, which carries the release, and one frame more. The positions must return exactly
    // to the authored ones.
    world.Step(2);
    EXPECT_EQ(Place(world, "Face"), Vector2(0, 10));
    EXPECT_EQ(Place(world, "Label"), Vector2(0, 10));
    EXPECT_TRUE(world.Object("Shadow").activeSelf());
}

TEST(SpriteButton, WithoutItsShadowItFailsWhenItBecomesActive) {
    VelkUiWorld world;
    // The capture has to exist before the load, since the error is logged while the scene becomes
    // active.
    engine::LogCapture log;
    world.LoadText(R"({"objects": [ { "name": "Flat", "components": [
        { "type": "RectTransform" },
        { "type": "SpriteButton", "fields": { "foreground": { "ref": 2 } } } ],
      "children": [ { "name": "Face", "id": 2, "components": [ { "type": "RectTransform" } ] } ]
    } ]})");
    EXPECT_TRUE(log.ContainsError("SpriteButton 'Flat' needs its foreground and background"))
        << log.Joined();
}

}  // namespace
}  // namespace Velk::UI
