// The developer console's link to the real window: ImGui's SDL2 platform backend (events, mouse,
// clipboard, frame timing) and its OpenGL 3 renderer, started on one ImGui context for one SDL
// window and GL context. Owned by the DevConsole; must die while the GL context is alive.
#pragma once

struct ImGuiContext;
struct SDL_Window;
union SDL_Event;

namespace engine {

class ConsoleBackend {
public:
    // Throws std::runtime_error when either backend cannot start.
    ConsoleBackend(ImGuiContext* context, SDL_Window* window, void* glContext);
    ~ConsoleBackend();
    ConsoleBackend(const ConsoleBackend&) = delete;
    ConsoleBackend& operator=(const ConsoleBackend&) = delete;

    // Hands the event to ImGui's own input state.
    void Feed(const SDL_Event& event);
    // Starts the ImGui frame (display size, time step, fonts texture on first use).
    void NewFrame();
    // Ends the frame and draws it over whatever the window holds.
    void Render();

private:
    ImGuiContext* context_;
};

}  // namespace engine
