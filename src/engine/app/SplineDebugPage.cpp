/*
 * Registers a console page whose draw function looks up the scene's splines afresh on each call,
 * prints a line of text for each and projects its curve and control points through the main
 * camera. The shapes go to ImGui's background list, so they appear behind the console's own
 * windows.
 */
#include "engine/app/SplineDebugPage.h"

#include <imgui.h>

#include <vector>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneApi.h"
#include "engine/services/DevConsole.h"
#include "engine/splines/Spline.h"

namespace engine {
namespace {

// Steps per curve, so 97 points are evaluated, both ends included: step 48 is 0.5 and step 96 is
// 1.
constexpr int kSamples = 96;
constexpr ImU32 kLineColour = IM_COL32(255, 120, 40, 230);
constexpr ImU32 kPointColour = IM_COL32(255, 235, 80, 255);

// The world point in ImGui's window coordinates (origin top-left), or nothing behind the camera.
bool ToOverlay(const Camera& camera, Vector3 world, ImVec2& out) {
    const Vector3 screen = camera.WorldToScreenPoint(world);
    if (screen.z <= 0.0f) {
        return false;
    }
    const float height = ImGui::GetIO().DisplaySize.y;
    out = ImVec2(screen.x, height - screen.y);
    return true;
}

// Samples that lie in front of the camera are gathered in screen space and drawn as open
// polylines, 2 pixels thick; the control points follow as dots on top.
void Outline(const Camera& camera, const Spline& spline, ImDrawList& canvas) {
    std::vector<ImVec2> line;
    for (int i = 0; i <= kSamples; ++i) {
        const float percent = static_cast<float>(i) / static_cast<float>(kSamples);
        ImVec2 point;
        if (ToOverlay(camera, spline.Evaluate(percent).position, point)) {
            line.push_back(point);
        } else if (line.size() > 1) {
            canvas.AddPolyline(line.data(), static_cast<int>(line.size()), kLineColour, 0, 2.0f);
            line.clear();
        }
    }
    // The loop draws only when it meets a sample behind the camera, so a line that is still in
    // view at the last sample is drawn here.
    if (line.size() > 1) {
        canvas.AddPolyline(line.data(), static_cast<int>(line.size()), kLineColour, 0, 2.0f);
    }
    // Control points are stored in the spline's local space and need its transform before
    // projection.
    for (const Vector3& local : spline.points) {
        ImVec2 point;
        if (ToOverlay(camera, spline.transform().TransformPoint(local), point)) {
            canvas.AddCircleFilled(point, 4.0f, kPointColour);
        }
    }
}

}  // namespace

// The page stays registered through the subscription held in page_.
SplineDebugPage::SplineDebugPage(DevConsole& console)
    : page_(console.AddPage("Splines", &SplineDebugPage::Draw)) {}

void SplineDebugPage::Draw() {
    const std::vector<Spline*> splines = FindObjectsOfType<Spline>();
    if (splines.empty()) {
        ImGui::TextUnformatted("No splines in this scene.");
        return;
    }
    const Camera* camera = Camera::main();
    ImDrawList& canvas = *ImGui::GetBackgroundDrawList();
    for (const Spline* spline : splines) {
        ImGui::Text("%s: %zu points, %.2f units%s", spline->gameObject().name().c_str(),
                    spline->points.size(), spline->Length(), spline->closed ? ", closed" : "");
        if (camera != nullptr) {
            Outline(*camera, *spline, canvas);
        }
    }
    // The text list needs no camera, so it is still shown without one; only the outlines are left
    // out.
    if (camera == nullptr) {
        ImGui::TextUnformatted("No main camera to draw them from.");
    }
}

}  // namespace engine
