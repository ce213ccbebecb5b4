// The in-game developer console: an ImGui window with the "Log" tab and the pages other code
// adds, opened and closed with the backquote key or Toggle(). It owns its ImGui context, its log
// memory and, once AttachWindow was called, the SDL/OpenGL drawing backend; the application owns
// the one console. Headless runs never attach a window, so they draw nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Service.h"
#include "engine/scene/Event.h"
#include "engine/services/ConsoleEventGate.h"
#include "engine/services/ConsoleLog.h"
#include "engine/services/ConsoleLogView.h"
#include "engine/services/ConsolePages.h"

struct ImGuiContext;
struct SDL_Window;
union SDL_Event;

namespace engine {

class ConsoleBackend;

class DevConsole : public Service<DevConsole> {
public:
    static constexpr const char* kServiceName = "DevConsole";

    explicit DevConsole(std::size_t logCapacity = ConsoleLog::kDefaultCapacity);
    ~DevConsole();

    void Open() { open_ = true; }
    void Close() { open_ = false; }
    void Toggle() { open_ = !open_; }
    bool IsOpen() const { return open_; }
    // Opens the console on the first tab of that name ("Log" or a page's) from the next frame.
    void OpenTab(std::string name);

    // A tab after "Log"; `draw` fills it with ImGui calls while it is the tab shown. The page
    // stays while the returned handle lives. A page that throws is shown as failed (and logged
    // once) until the user retries it.
    Subscription AddPage(std::string name, std::function<void()> draw);
    std::size_t pageCount() const { return pages_.size(); }

    // While open: whether the pointer is over the console (or dragging in it), and whether it
    // takes typed keys. Gameplay input ignores what the console wants.
    bool WantsPointer() const;
    bool WantsKeyboard() const;

    // The platform's event, before the game sees it; true when the console keeps it. The
    // backquote key (the key left of 1, whatever the layout prints on it) toggles the console;
    // neither it nor the character it types reaches the game or a text field.
    bool ProcessEvent(const SDL_Event& event);

    // Starts the SDL and OpenGL backends for this window and its current GL context; throws
    // std::runtime_error when they cannot start. DetachWindow stops them and must run while the
    // GL context is still alive; the destructor does it too.
    void AttachWindow(SDL_Window* window, void* glContext);
    void DetachWindow();
    bool HasWindow() const { return backend_ != nullptr; }
    // With a window: BeginFrame once the scene is drawn, then Render before the buffers swap.
    // Without one both do nothing.
    void BeginFrame();
    void Render();

    // Adds the console's window to the current frame of its ImGui context (between NewFrame and
    // Render), if it is open. BeginFrame calls it; tests call it in frames of their own.
    void Draw();

    ConsoleLog& log() { return log_; }
    ConsoleFilter& filter() { return logView_.filter(); }
    ImGuiContext* context() const { return context_; }

private:
    bool TakeToggleEvent(const SDL_Event& event);
    // False when the page threw and the frame's windows were unwound: the caller stops drawing.
    bool DrawPage(ConsolePage& page);

    ImGuiContext* context_;
    ConsoleLog log_;
    ConsoleLogView logView_;
    ConsolePages pages_;
    ConsoleEventGate gate_;
    std::unique_ptr<ConsoleBackend> backend_;
    bool open_ = false;
    bool frameBegun_ = false;
    std::string tabToSelect_;
    bool toggleTextPending_ = false;  // the toggle key's own character is still to come
};

}  // namespace engine
