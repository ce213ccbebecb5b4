// The editor's settings panel: the generator's sliders under its headings, with its hints as
// tooltips, the seed, and the Bake, Export and settings-file buttons, drawn with Dear ImGui on a
// context of its own (the developer console keeps its own) over the left side of the window.
// Mouse drags and the wheel over the 3D view orbit and zoom the camera. Made once the window
// exists and destroyed before it goes, as its GL backend needs the window's context.
#pragma once

#include <memory>

#include "RockEditor.h"

struct ImGuiContext;
struct SDL_Window;
union SDL_Event;

namespace engine {
class ConsoleBackend;
}

namespace rocktool {

class EditorPanel {
public:
    static constexpr float kWidth = 380.0f;  // pixels

    EditorPanel(RockEditor& editor, SDL_Window* window, void* glContext);
    ~EditorPanel();
    EditorPanel(const EditorPanel&) = delete;
    EditorPanel& operator=(const EditorPanel&) = delete;

    // True when the panel keeps the event from the game (the pointer or the keyboard is its).
    bool Feed(const SDL_Event& event);
    // One ImGui frame of the panel, drawn over the current framebuffer.
    void Draw();
    // The part of the window's width the panel covers, 0 to 1.
    float CoveredWidth() const;

private:
    void DrawSettings(RockTools::RockGenerator& generator);
    void DrawActions();

    RockEditor& editor_;
    ImGuiContext* context_;
    std::unique_ptr<engine::ConsoleBackend> backend_;
    bool dragging_ = false;
};

}  // namespace rocktool
