#include "engine/app/Application.h"

#include <chrono>
#include <thread>

#include "engine/app/Window.h"
#include "engine/base/Log.h"
#include "engine/input/InputStage.h"

namespace engine {

Application::Application(ApplicationDesc desc) : desc_(std::move(desc)), random_(desc_.seed) {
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
    inputStage_ = SubscribeInputStage(
        *scenes_, input_, time_, desc_.inputScript ? std::move(*desc_.inputScript) : InputScript{});
}

Application::~Application() {
    inputStage_.Reset();
    tweens_.Detach();
    scenes_.reset();
    window_.reset();
}

int Application::Run() {
    if (desc_.mode == RunMode::Windowed) {
        window_ = std::make_unique<Window>(WindowDesc{});
        input_.SetMousePresent(true);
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
    lastFrame_ = std::chrono::steady_clock::now();
    while (RunFrame()) {
    }
    scenes_->Shutdown();
    return 0;
}

bool Application::RunFrame() {
    using Clock = std::chrono::steady_clock;
    if (desc_.frames && time_.frameCount() >= *desc_.frames) {
        return false;
    }
    if (window_) {
        if (!window_->PumpEvents(input_, screen_)) {
            return false;
        }
        const int target = time_.targetFrameRate() > 0 ? time_.targetFrameRate() : 60;
        std::this_thread::sleep_until(lastFrame_ +
                                      std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(1.0 / target)));
        const Clock::time_point now = Clock::now();
        const float seconds = std::chrono::duration<float>(now - lastFrame_).count();
        lastFrame_ = now;
        window_->Clear();
        scenes_->RunFrame(seconds);
        window_->Present();
    } else {
        scenes_->RunFrame(desc_.headlessFrameSeconds);
    }
    if (desc_.afterFrame) {
        desc_.afterFrame(time_.frameCount());
    }
    return !stopRequested_ && !scenes_->quitRequested();
}

}  // namespace engine
