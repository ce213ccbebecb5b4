/*
 * Owns the engine's services and takes them from start-up through the frame loop to shutdown. The
 * constructor registers types, opens storage and content, and attaches the services to the scene
 * manager. Run opens a window unless headless, loads the first scene and repeats RunFrame until it
 * returns false. The run modes share that loop but differ in where a frame's time comes from and
 * where its picture goes. Order matters on both ends: services let go of the scenes before these
 * are destroyed, and the window closes last.
 */
#include "engine/app/Application.h"

#include <epoxy/gl.h>

#include <chrono>
#include <thread>

#include "engine/app/ConsoleButton.h"
#include "engine/app/Window.h"
#include "engine/base/Log.h"
#include "engine/fracture/RegisterFractureTypes.h"
#include "engine/input/InputStage.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// The seed is read from desc_, so desc_ has to be declared before random_: members are initialised
// in declaration order.
Application::Application(ApplicationDesc desc) : desc_(std::move(desc)), random_(desc_.seed) {
    RegisterRenderTypes(types_);
    RegisterUiTypes(types_);
    RegisterPhysicsTypes(types_);
    RegisterFractureTypes(types_);
    ui_.AttachInput(input_);
    ui_.events().SetWorldRaycaster(&pointerRaycaster_);
    // The game's own types join after the engine's and before the content library is built on the
    // same registry.
    if (desc_.registerTypes) {
        desc_.registerTypes(types_);
    }
    database_ = std::make_unique<Database>(desc_.savePath.empty() ? Database::DefaultPath()
                                                                  : desc_.savePath);
    keyValues_ = std::make_unique<KeyValueStore>(*database_);
    preferences_ = std::make_unique<PreferencesStore>(*database_);
    content_ = std::make_unique<ContentLibrary>(desc_.contentRoot, types_);
    scenes_ = std::make_unique<SceneManager>(*content_, time_);
    tweens_.Attach(*scenes_);
    // Needs content_, whose root holds the settings file, and runs before physics is attached to
    // the scenes.
    ApplyPhysicsSettings();
    physics_.Attach(*scenes_);
    animation_.Attach(*scenes_);
    navigation_.Attach(*scenes_);
    // Only a window makes sound: headless and screenshot runs never open the audio device.
    audio_ = std::make_unique<AudioDevice>(AudioDeviceDesc{
        .output = desc_.mode == RunMode::Windowed ? AudioOutput::Sdl : AudioOutput::None});
    audio_->Attach(*scenes_, time_);
    // The script is moved out of desc_, which no longer holds its contents afterwards; without one
    // an empty script is used.
    inputStage_ = SubscribeInputStage(
        *scenes_, input_, time_, desc_.inputScript ? std::move(*desc_.inputScript) : InputScript{});
}

Application::~Application() {
    // The input subscription and the services let go first, while the scene manager they were
    // attached to still exists.
    inputStage_.Reset();
    ui_.events().SetWorldRaycaster(nullptr);
    audio_->Detach();
    navigation_.Detach();
    animation_.Detach();
    physics_.Detach();
    tweens_.Detach();
    // The scene's sources, animators and agents unregister from their services as they go.
    scenes_.reset();
    audio_.reset();
    // Does nothing when no window was opened, as in a headless run.
    CloseWindow();
}

void Application::ApplyPhysicsSettings() {
    // The settings file is optional: without one the world keeps its defaults.
    if (std::filesystem::exists(content_->root() / "settings" / "PhysicsSettings.json")) {
        physics_.ApplySettings(content_->LoadSettings<PhysicsSettings>());
    }
}

void Application::OpenWindow() {
    WindowDesc windowDesc;
    // A screenshot also needs a window for its GL context, so it gets a hidden one of the
    // picture's size.
    if (desc_.mode == RunMode::Screenshot) {
        windowDesc.hidden = true;
        windowDesc.width = desc_.screenshot.width;
        windowDesc.height = desc_.screenshot.height;
    }
    window_ = std::make_unique<Window>(windowDesc);
    renderer_ = std::make_unique<Renderer>();
    renderer_->Attach(*scenes_);
    uiRenderer_ = std::make_unique<UiRenderer>(UiRendererDesc{content_->root() / "sprites"});
    // Left unset, the option shows the button in windowed runs only.
    if (desc_.consoleButton.value_or(desc_.mode == RunMode::Windowed)) {
        consoleButton_ = std::make_unique<ConsoleButton>(console_);
    }
    if (desc_.mode == RunMode::Screenshot) {
        // Created after the window because it needs the GL context. The screen size is set by hand
        // here, since screenshot runs skip PumpEvents, which is handed screen_ in windowed runs.
        capture_ =
            std::make_unique<gl::RenderTarget>(desc_.screenshot.width, desc_.screenshot.height);
        screen_.SetSize(capture_->width(), capture_->height());
    }
    if (desc_.mode == RunMode::Windowed) {
        console_.AttachWindow(window_->sdlWindow(), window_->glContext());
        window_->SetEventHook(
            [this](const SDL_Event& event) { return console_.ProcessEvent(event); });
    }
    if (desc_.windowOpened) {
        desc_.windowOpened(*window_);
    }
}

void Application::CloseWindow() {
    if (!window_) {
        return;
    }
    // The hook runs before anything is torn down. What draws is then released ahead of window_, as
    // GL objects must be deleted while their context lives.
    if (desc_.windowClosing) {
        desc_.windowClosing();
    }
    console_.DetachWindow();
    consoleButton_.reset();
    capture_.reset();
    uiRenderer_.reset();
    renderer_.reset();
    window_.reset();
}

// Returns 0 after a normal run, and 1 when no first scene is named or loaded or the screenshot
// cannot be written.
int Application::Run() {
    if (desc_.mode != RunMode::Headless) {
        OpenWindow();
        input_.SetMousePresent(desc_.mode == RunMode::Windowed);
    }
    const std::vector<std::string> names = scenes_->SceneNames();
    const std::string first = !desc_.firstScene.empty() ? desc_.firstScene
                              : names.empty()           ? std::string()
                                                        : names.front();
    if (first.empty()) {
        Log::Error("the content lists no scenes ({}/build.json)", desc_.contentRoot.string());
        return 1;
    }
    if (!scenes_->LoadSceneNow(first)) {
        return 1;
    }
    // Stamped after loading, so the time the scene took to load does not count in the first
    // frame's step.
    lastFrame_ = std::chrono::steady_clock::now();
    while (RunFrame()) {
    }
    int code = 0;
    if (desc_.mode == RunMode::Screenshot) {
        // A failure here only changes the exit code, so the scenes are still shut down below.
        try {
            WriteScreenshot();
        } catch (const std::exception& error) {
            Log::Error("{}", error.what());
            code = 1;
        }
    }
    scenes_->Shutdown();
    return code;
}

// Draws back to front: the scene, the UI over it, then the overlay hook, and the console on top.
// With a capture target all of it goes offscreen; otherwise framebuffer 0 is the window itself.
void Application::DrawFrame(float seconds) {
    int width = 0;
    int height = 0;
    GLuint framebuffer = 0;
    if (capture_) {
        width = capture_->width();
        height = capture_->height();
        framebuffer = capture_->framebuffer();
    } else {
        window_->DrawableSize(width, height);
    }
    renderer_->SetOutput(width, height, framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    window_->Clear();
    scenes_->RunFrame(seconds);
    // Running the scenes may leave another framebuffer or viewport set, so both are restored
    // before the UI is drawn.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    uiRenderer_->Draw(ui_, ui_.BuildDrawList(), width, height);
    if (desc_.drawOverlay) {
        desc_.drawOverlay();
    }
    console_.BeginFrame();
    console_.Render();
    // A captured frame is not presented; WriteScreenshot reads it back after the loop.
    if (!capture_) {
        window_->Present();
    }
}

void Application::WriteScreenshot() {
    const std::vector<std::uint8_t> rgb = capture_->ReadRgb();
    WritePng(desc_.screenshot.file, capture_->width(), capture_->height(), rgb);
    Log::Info("wrote {} ({}x{}, frame {})", desc_.screenshot.file.string(), capture_->width(),
              capture_->height(), time_.frameCount());
}

bool Application::RunFrame() {
    using Clock = std::chrono::steady_clock;
    // Tested before the frame starts, so a limit of 0 ends the loop without running one.
    if (desc_.frames && time_.frameCount() >= *desc_.frames) {
        return false;
    }
    if (desc_.mode == RunMode::Screenshot) {
        // A fixed step makes the captured moment independent of how fast the machine draws.
        DrawFrame(desc_.headlessFrameSeconds);
    } else if (window_) {
        if (!window_->PumpEvents(input_, screen_)) {
            return false;
        }
        // A target of 0 or less means 60, which waits until about 16.7 ms after the last stamp. If
        // that moment has passed, sleep_until returns at once and the longer measured time goes
        // into the frame.
        const int target = time_.targetFrameRate() > 0 ? time_.targetFrameRate() : 60;
        std::this_thread::sleep_until(lastFrame_ +
                                      std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(1.0 / target)));
        const Clock::time_point now = Clock::now();
        const float seconds = std::chrono::duration<float>(now - lastFrame_).count();
        lastFrame_ = now;
        DrawFrame(seconds);
    } else {
        scenes_->RunFrame(desc_.headlessFrameSeconds);
    }
    if (desc_.afterFrame) {
        desc_.afterFrame(time_.frameCount());
    }
    // Read after the afterFrame hook, so a stop requested there takes effect before another frame
    // begins.
    return !stopRequested_ && !scenes_->quitRequested();
}

}  // namespace engine
