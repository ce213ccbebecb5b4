// The game's window: an SDL2 window with an OpenGL 3.3 core context, created by the Application
// in windowed mode and owned by it. It turns the platform's events into engine input, keeps the
// Screen's size in step with the window and presents each frame. Only this folder and the
// renderer touch SDL and GL.
#pragma once

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

class Input;
class Screen;

struct WindowDesc {
    std::string title = "Delve";
    int width = 540;  // portrait phone proportions
    int height = 960;
    bool vsync = true;
    // A window nobody sees, for screenshots and benchmarks. With no display (neither DISPLAY nor
    // WAYLAND_DISPLAY set) it uses SDL's offscreen driver unless SDL_VIDEODRIVER names another.
    bool hidden = false;
};

class Window {
public:
    // Throws std::runtime_error when no window or GL context can be had.
    explicit Window(const WindowDesc& desc);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Delivers pending platform events; returns false once the user closed the window.
    bool PumpEvents(Input& input, Screen& screen);
    void Clear();
    void Present();
    void ToggleFullscreen();
    std::string RendererName() const;
    // The size of the window's framebuffer in pixels.
    void DrawableSize(int& width, int& height) const;

    // Sees every platform event before the game does (an overlay such as the developer console);
    // returning true keeps the event from the game. The window still handles quit and F11.
    void SetEventHook(std::function<bool(const SDL_Event&)> hook);
    // For libraries that draw into the same window (the overlay's platform backend).
    SDL_Window* sdlWindow() const;
    void* glContext() const;

private:
    struct Platform;
    std::unique_ptr<Platform> platform_;
};

}  // namespace engine
