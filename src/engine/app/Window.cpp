/*
 * Wraps one SDL window and its OpenGL context, from start-up through event handling to the buffer
 * swap. The constructor sets up video, window and context in that order and releases what it
 * already has if a step fails. PumpEvents first refreshes the screen size, then drains SDL's
 * queue: quit and F11 are handled here, the event hook comes next, and what it leaves is
 * translated and queued as input.
 */
#include "engine/app/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/app/GlDriver.h"
#include "engine/app/SdlInput.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace engine {

// Holds the SDL types out of the header, so that code including it needs no SDL headers.
struct Window::Platform {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullscreen = false;
    // Empty until SetEventHook is called; PumpEvents tests it before each use.
    std::function<bool(const SDL_Event&)> eventHook;
};

namespace {

// Tests only whether a variable is set; one with an empty value still counts as a display.
bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

}  // namespace

Window::Window(const WindowDesc& desc) : platform_(std::make_unique<Platform>()) {
    // The hint must be set before the video subsystem starts, since SDL picks its driver then.
    if (desc.hidden && !HasDisplay() && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("no video device: ") + SDL_GetError());
    }
    // SDL reads these attributes when it creates the window and the context, so they have to come
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    platform_->window = SDL_CreateWindow(
        desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desc.width, desc.height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
            (desc.hidden ? SDL_WINDOW_HIDDEN : 0));
    if (platform_->window == nullptr) {
        // The message is copied before the clean-up, because later SDL calls may overwrite it. The
        // clean-up is done by hand, as the destructor does not run when a constructor throws.
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("the window could not be created: " + error);
    }
    platform_->context = SDL_GL_CreateContext(platform_->window);
    if (platform_->context == nullptr) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(platform_->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("no OpenGL 3.3 core context: " + error);
    }
    KeepGlDriverLoaded();
    // The interval applies to the current context, which SDL_GL_CreateContext has just made
    // current. A hidden window never waits for vsync, whatever the description asks.
    SDL_GL_SetSwapInterval(desc.vsync && !desc.hidden ? 1 : 0);
    Log::Info("window {}x{} on {}", desc.width, desc.height, RendererName());
}

Window::~Window() {
    // Releases in the reverse order of creation: the context needs its window, and both need the
    // video subsystem.
    SDL_GL_DeleteContext(platform_->context);
    SDL_DestroyWindow(platform_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Needs a current GL context; glGetString gives null on failure, which the fallbacks cover.
std::string Window::RendererName() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "unknown renderer") + ", OpenGL " +
           (version ? version : "?");
}

bool Window::PumpEvents(Input& input, Screen& screen) {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(platform_->window, &width, &height);
    // A size of zero is ignored, so the screen keeps its last usable size.
    if (width > 0 && height > 0 && (width != screen.width() || height != screen.height())) {
        screen.SetSize(width, height);
    }
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            // The rest of the queue is still drained, so input that arrived with the quit is
            // delivered.
            open = false;
            continue;
        }
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 &&
            event.key.repeat == 0) {
            // The event is not consumed here: F11 also reaches the hook and, if that lets it pass,
            // the game.
            ToggleFullscreen();
        }
        if (platform_->eventHook && platform_->eventHook(event)) {
            continue;
        }
        if (const auto raw = TranslateEvent(event, width, height)) {
            input.QueueEvent(*raw);
        }
    }
    return open;
}

void Window::Clear() {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(platform_->window, &width, &height);
    // Clearing ignores the viewport; it is set for the drawing that follows, so that it matches a
    // resized window.
    glViewport(0, 0, width, height);
    glClearColor(0.53f, 0.78f, 0.96f, 1.0f);  // the sky's colour until the renderer draws one
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Window::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(platform_->window, &width, &height);
}

void Window::SetEventHook(std::function<bool(const SDL_Event&)> hook) {
    platform_->eventHook = std::move(hook);
}

SDL_Window* Window::sdlWindow() const {
    return platform_->window;
}

void* Window::glContext() const {
    return platform_->context;
}

void Window::Present() {
    SDL_GL_SwapWindow(platform_->window);
}

void Window::ToggleFullscreen() {
    platform_->fullscreen = !platform_->fullscreen;
    // Desktop fullscreen keeps the display's current mode, and 0 returns to a normal window. When
    // called from PumpEvents, the new size reaches the screen on the next pump.
    SDL_SetWindowFullscreen(platform_->window,
                            platform_->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace engine
