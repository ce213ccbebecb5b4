// The running game: owns every engine service for the length of the process and runs the main
// loop in a window (real time, vsync), headless (no window, no GL, a fixed frame step, as fast as
// the CPU allows) or for a screenshot (a hidden window, the fixed frame step, every frame drawn,
// the last one written to a PNG). All modes run the same frames through the same SceneManager;
// with a window, the UI is drawn over each frame's 3D image and under the console.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/app/CameraPointerRaycaster.h"
#include "engine/app/SplineDebugPage.h"
#include "engine/audio/AudioDevice.h"
#include "engine/content/ContentLibrary.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/Screen.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/DevConsole.h"
#include "engine/storage/Database.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PreferencesStore.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class ConsoleButton;
class Renderer;
class UiRenderer;
class Window;
namespace gl {
class RenderTarget;
}

enum class RunMode { Windowed, Headless, Screenshot };

struct ScreenshotDesc {
    std::filesystem::path file;  // RGB PNG
    int width = 540;
    int height = 960;
};

struct ApplicationDesc {
    RunMode mode = RunMode::Windowed;
    std::filesystem::path contentRoot;
    std::filesystem::path savePath;      // empty: the user's data directory
    std::string firstScene;              // empty: the first of the content's scene list
    std::optional<std::int64_t> frames;  // stop after this many frames
    std::uint32_t seed = 1;
    float headlessFrameSeconds = 1.0f / 60.0f;
    std::optional<InputScript> inputScript;  // scripted input, fed frame by frame
    std::function<void(TypeRegistry&)> registerTypes;
    // Runs once per frame after the frame, with the frame's number (progress output, tests).
    std::function<void(std::int64_t)> afterFrame;
    ScreenshotDesc screenshot;  // RunMode::Screenshot

    // For overlays drawn over the game (the developer console), in windowed and screenshot runs:
    // once the window and its GL context exist; before they go; and every frame after the scene
    // is drawn and before the frame is shown or captured, with the frame's framebuffer bound.
    std::function<void(Window&)> windowOpened;
    std::function<void()> windowClosing;
    std::function<void()> drawOverlay;
    // The on-screen button that opens the developer console; by default shown in windowed runs
    // only, so screenshots show the game alone. Headless runs never have one.
    std::optional<bool> consoleButton;
};

class Application {
public:
    // Opens the save database and the content; throws on content that cannot be read.
    explicit Application(ApplicationDesc desc);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Loads the first scene and plays until the game quits, the window closes, the frame limit
    // is reached or a stop is requested. Returns the process exit code.
    int Run();
    // Ends the loop after the current frame (signal handlers, tests).
    // Frames in a window are paced to the target frame rate, 60 when the game sets none.
    void RequestStop() { stopRequested_ = true; }

    SceneManager& scenes() { return *scenes_; }
    Time& time() { return time_; }
    Input& input() { return input_; }

private:
    bool RunFrame();
    void ApplyPhysicsSettings();
    void OpenWindow();
    void CloseWindow();
    void DrawFrame(float seconds);
    void WriteScreenshot();

    ApplicationDesc desc_;
    Time time_;
    // First, so that it keeps every line logged from here on.
    DevConsole console_;
    SplineDebugPage splinePage_{console_};
    Tweens tweens_{time_};
    PhysicsWorld physics_{time_};
    AnimationSystem animation_{time_};
    Navigation navigation_{time_};
    Random random_;
    TypeRegistry types_;
    Screen screen_;
    Input input_;
    // Headless runs lay out and hit-test the UI too: scripted taps reach its buttons.
    UiSystem ui_{screen_, time_};
    // Taps that miss the UI reach 3D objects through the main camera's ray.
    CameraPointerRaycaster pointerRaycaster_;
    std::unique_ptr<Database> database_;
    std::unique_ptr<KeyValueStore> keyValues_;
    std::unique_ptr<PreferencesStore> preferences_;
    std::unique_ptr<ContentLibrary> content_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<UiRenderer> uiRenderer_;
    std::unique_ptr<ConsoleButton> consoleButton_;
    std::unique_ptr<gl::RenderTarget> capture_;  // screenshot runs draw here
    Subscription inputStage_;
    std::chrono::steady_clock::time_point lastFrame_;
    volatile bool stopRequested_ = false;
};

}  // namespace engine
