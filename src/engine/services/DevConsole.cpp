/*
 * Runs the console's ImGui context: platform events go in through ProcessEvent, and a window of
 * tabs is drawn once a frame. BeginFrame starts the ImGui frame and draws into it, Render finishes
 * it, and frameBegun_ records that one is under way, so that a second BeginFrame does nothing and
 * a detach can end it. Page functions run inside that frame, so an exception from one is caught,
 * kept as the page's failure text and followed by unwinding what ImGui still has open.
 */
#include "engine/services/DevConsole.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <exception>
#include <utility>

#include "engine/base/Log.h"
#include "engine/services/ConsoleBackend.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

std::int64_t CurrentFrame() {
    // The log is given this function and may outlive or predate the Time service; -1 stands for no
    // frame count.
    return Time::HasInstance() ? Time::Instance().frameCount() : -1;
}

// Unwinding after a failed page is expected; what ImGui recovers needs no report.
void IgnoreRecoveryNote(void*, const char*, ...) {}

ImVec4 ErrorColour() {
    const ConsoleColour colour = LevelColour(LogLevel::Error);
    return {colour.r, colour.g, colour.b, colour.a};
}

}  // namespace

DevConsole::DevConsole(std::size_t logCapacity)
    : context_(ImGui::CreateContext()), log_(logCapacity, CurrentFrame) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // The console keeps no files: window layout and ImGui's own log stay in memory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
}

DevConsole::~DevConsole() {
    // The backend was built on this context, so it has to go before the context does.
    DetachWindow();
    ImGui::DestroyContext(context_);
}

Subscription DevConsole::AddPage(std::string name, std::function<void()> draw) {
    return pages_.Add(std::move(name), std::move(draw));
}

void DevConsole::OpenTab(std::string name) {
    tabToSelect_ = std::move(name);
    Open();
}

bool DevConsole::WantsPointer() const {
    // Asks the console's own context, so the answer does not depend on which ImGui context is
    // current.
    return open_ && context_->IO.WantCaptureMouse;
}

bool DevConsole::WantsKeyboard() const {
    return open_ && context_->IO.WantCaptureKeyboard;
}

bool DevConsole::ProcessEvent(const SDL_Event& event) {
    if (TakeToggleEvent(event)) {
        return true;
    }
    if (backend_) {
        backend_->Feed(event);
    }
    return gate_.Consumes(event, WantsPointer(), WantsKeyboard());
}

// One press of the key arrives as a key-down, which toggles and sets toggleTextPending_, then a
// text event, which is swallowed once and clears the flag, then a key-up, which is swallowed too.
// Another key's key-down clears the flag first, so a press that typed nothing cannot cost the next
// key its character.
bool DevConsole::TakeToggleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            if (event.key.keysym.scancode != SDL_SCANCODE_GRAVE) {
                toggleTextPending_ = false;
                return false;
            }
            // Every press, repeats included, types a character; only the first one toggles.
            toggleTextPending_ = true;
            if (event.key.repeat == 0) {
                Toggle();
            }
            return true;
        case SDL_KEYUP:
            return event.key.keysym.scancode == SDL_SCANCODE_GRAVE;
        case SDL_TEXTINPUT:
            return std::exchange(toggleTextPending_, false);
        default:
            return false;
    }
}

void DevConsole::AttachWindow(SDL_Window* window, void* glContext) {
    DetachWindow();
    backend_ = std::make_unique<ConsoleBackend>(context_, window, glContext);
}

void DevConsole::DetachWindow() {
    if (!backend_) {
        return;
    }
    // A frame begun but not rendered is ended here; otherwise the flag would stay set and
    // BeginFrame would return early after the next attach.
    if (frameBegun_) {
        ImGui::SetCurrentContext(context_);
        ImGui::EndFrame();
        frameBegun_ = false;
    }
    backend_.reset();
}

void DevConsole::BeginFrame() {
    if (!backend_ || frameBegun_) {
        return;
    }
    // The ImGui frame starts even while the console is closed; Draw then adds nothing to it.
    backend_->NewFrame();
    frameBegun_ = true;
    Draw();
}

void DevConsole::Render() {
    if (!backend_ || !frameBegun_) {
        return;
    }
    backend_->Render();
    frameBegun_ = false;
}

void DevConsole::Draw() {
    if (!open_) {
        return;
    }
    ImGui::SetCurrentContext(context_);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const float margin = 8.0f;
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + margin, viewport->WorkPos.y + margin),
                            ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(
        ImVec2(viewport->WorkSize.x - 2.0f * margin, viewport->WorkSize.y * 0.6f),
        ImGuiCond_FirstUseEver);
    bool keepOpen = true;
    if (ImGui::Begin("Console", &keepOpen) && ImGui::BeginTabBar("##tabs")) {
        // The request is taken only when the tab bar is drawn, so one made while the window is
        // collapsed waits. Clearing it here also lets a page call OpenTab while it draws: that
        // request survives until the next frame.
        const std::string tabToSelect = std::exchange(tabToSelect_, {});
        bool selectionPending = !tabToSelect.empty();
        const auto selectFlag = [&](const std::string& name) {
            // With two pages of the requested name, only the first gets the flag, because
            // selectionPending is cleared on the first match.
            if (!selectionPending || name != tabToSelect) {
                return ImGuiTabItemFlags_None;
            }
            selectionPending = false;
            return ImGuiTabItemFlags_SetSelected;
        };
        if (ImGui::BeginTabItem("Log", nullptr, selectFlag("Log"))) {
            logView_.Draw(log_);
            ImGui::EndTabItem();
        }
        // Walks a copy, since a draw function may add or remove pages, which would invalidate
        // iterators into the live list.
        for (const std::shared_ptr<ConsolePage>& page : pages_.Snapshot()) {
            if (page->removed) {
                continue;
            }
            // The id keeps two pages of the same name apart.
            const std::string label = page->name + "###page" + std::to_string(page->id);
            if (ImGui::BeginTabItem(label.c_str(), nullptr, selectFlag(page->name))) {
                if (!DrawPage(*page)) {
                    // The unwinding has already closed the tab and the window, so calling
                    // EndTabItem, EndTabBar or End now would have nothing to match.
                    return;
                }
                ImGui::EndTabItem();
            }
        }
        ImGui::EndTabBar();
    }
    ImGui::End();
    if (!keepOpen) {
        Close();
    }
}

bool DevConsole::DrawPage(ConsolePage& page) {
    if (!page.failure.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, ErrorColour());
        ImGui::TextWrapped("This page failed: %s", page.failure.c_str());
        ImGui::PopStyleColor();
        if (ImGui::Button("Retry")) {
            // The draw function runs again on the next call, not in this one.
            page.failure.clear();
        }
        return true;
    }
    try {
        page.draw();
        return true;
    } catch (const std::exception& error) {
        // An empty failure text means the page is healthy, so an empty message needs a substitute
        // or the page would be run again every frame.
        page.failure = *error.what() != '\0' ? error.what() : "an exception without a message";
    } catch (...) {
        page.failure = "an exception that is not a std::exception";
    }
    Log::Error("the console page \"{}\" failed: {}", page.name, page.failure);
    // The page may have left windows, ids or styles open: close everything this frame opened.
    // ImGui's recovery ends open tab bars from whichever window it is closing, which would end
    // the console's own bar inside the page's child windows; the bars are dropped for this
    // frame instead (each is laid out afresh next frame).
    ImGuiContext& imgui = *ImGui::GetCurrentContext();
    imgui.CurrentTabBar = nullptr;
    imgui.CurrentTabBarStack.clear();
    ImGui::ErrorCheckEndFrameRecover(IgnoreRecoveryNote);
    return false;
}

}  // namespace engine
