// Runs frames of a DevConsole's ImGui context with no window and no GL: a display size, a time
// step and a built font atlas are all ImGui needs to lay out and record draw commands.
#pragma once

#include <imgui.h>

#include "engine/services/DevConsole.h"

namespace engine::test {

class HeadlessConsoleFrames {
public:
    static constexpr float kWidth = 540.0f;
    static constexpr float kHeight = 960.0f;

    explicit HeadlessConsoleFrames(DevConsole& console) : console_(console) {
        ImGui::SetCurrentContext(console.context());
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(kWidth, kHeight);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }

    ImDrawData& Run(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ImGui::SetCurrentContext(console_.context());
            ImGui::NewFrame();
            console_.Draw();
            ImGui::Render();
        }
        return *ImGui::GetDrawData();
    }

    static void MoveMouse(float x, float y) { ImGui::GetIO().MousePos = ImVec2(x, y); }

    static int VertexCount(const ImDrawData& data) { return data.TotalVtxCount; }

    static int VerticesOfColour(const ImDrawData& data, const ImVec4& colour) {
        const ImU32 packed = ImGui::ColorConvertFloat4ToU32(colour);
        int count = 0;
        for (int list = 0; list < data.CmdListsCount; ++list) {
            for (const ImDrawVert& vertex : data.CmdLists[list]->VtxBuffer) {
                count += vertex.col == packed ? 1 : 0;
            }
        }
        return count;
    }

private:
    DevConsole& console_;
};

}  // namespace engine::test
