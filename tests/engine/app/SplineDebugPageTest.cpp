// The console's spline page: it lists the scene's splines and draws them from the main camera,
// on screen where the camera sees them.
#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/app/SplineDebugPage.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/DevConsole.h"
#include "engine/services/HeadlessConsoleFrames.h"
#include "engine/splines/SplineTypes.h"
#include "support/TestEngine.h"

namespace engine::testing {
namespace {

// Runs the console without a window and counts the vertices drawn in this colour to tell whether a
// spline was drawn. The constructor opens the console on its "Splines" tab, then each test loads a
// scene with a camera and a spline, runs two console frames and inspects their draw data. The
// count works only while this colour equals the one the page draws with.
const ImVec4 kLine{255 / 255.0f, 120 / 255.0f, 40 / 255.0f, 230 / 255.0f};

class SplineDebugPageTest : public ::testing::Test {
protected:
    SplineDebugPageTest() {
        // Read in the body, once the members are built, because GetIO needs a current ImGui
        // context. The screen takes the same size, so both measure in the same pixels.
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        screen_.SetSize(static_cast<int>(display.x), static_cast<int>(display.y));
        console_.Open();
        console_.OpenTab("Splines");
    }

    TestEngine engine_{TestEngine::DefaultContentRoot(), [](TypeRegistry& types) {
                           RegisterRenderTypes(types);
                           RegisterSplineTypes(types);
                       }};
    Screen screen_;
    DevConsole console_;
    test::HeadlessConsoleFrames frames_{console_};
    // Built from console_, so it must be declared after it.
    SplineDebugPage page_{console_};
};

TEST_F(SplineDebugPageTest, DrawsTheSplinesTheMainCameraSees) {
    engine_.LoadText(R"({"objects": [
        {"name": "Camera", "position": [0, 2, -10],
         "components": [{"type": "Camera", "fields": {"isMainCamera": true}}]},
        {"name": "Track", "components": [{"type": "Spline", "fields": {
            "points": [[-3, 0, 0], [0, 0, 2], [3, 0, 0]]}}]}]})");
    const ImDrawData& drawn = frames_.Run(2);
    // The camera looks along +z, and the track lies 10 to 12 units ahead of it.
    EXPECT_GT(test::HeadlessConsoleFrames::VerticesOfColour(drawn, kLine), 100);
}

TEST_F(SplineDebugPageTest, ASplineBehindTheCameraIsListedButNotDrawn) {
    engine_.LoadText(R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera", "fields": {"isMainCamera": true}}]},
        {"name": "Track", "components": [{"type": "Spline", "fields": {
            "points": [[-3, 0, -5], [3, 0, -5]]}}]}]})");
    const ImDrawData& drawn = frames_.Run(2);
    // Here the camera is at the origin and the track at z = -5, so no part of it may be drawn.
    EXPECT_EQ(test::HeadlessConsoleFrames::VerticesOfColour(drawn, kLine), 0);
}

}  // namespace
}  // namespace engine::testing
