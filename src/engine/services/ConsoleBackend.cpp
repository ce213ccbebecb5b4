/*
 * Starts, feeds, draws and stops ImGui's SDL2 and OpenGL 3 backends for one context. Each method
 * first makes that context current, because ImGui and its backends act on whichever context is
 * current. Within a frame, events are fed first, then NewFrame, the widgets and Render follow in
 * that order.
 */
#include "engine/services/ConsoleBackend.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <stdexcept>

namespace engine {

ConsoleBackend::ConsoleBackend(ImGuiContext* context, SDL_Window* window, void* glContext)
    : context_(context) {
    ImGui::SetCurrentContext(context_);
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
        throw std::runtime_error("the console's SDL backend did not start");
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        // The destructor does not run when a constructor throws, so the half already started is
        // stopped here.
        ImGui_ImplSDL2_Shutdown();
        throw std::runtime_error("the console's OpenGL backend did not start");
    }
}

ConsoleBackend::~ConsoleBackend() {
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
}

void ConsoleBackend::Feed(const SDL_Event& event) {
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_ProcessEvent(&event);
}

void ConsoleBackend::NewFrame() {
    ImGui::SetCurrentContext(context_);
    // Both backends go before ImGui::NewFrame, which reads the display size and time step they
    // set.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void ConsoleBackend::Render() {
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
