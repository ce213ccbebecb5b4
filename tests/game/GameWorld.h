// A headless game for scene tests of the gameplay: the engine over the game's content with every
// game type registered and the game's physics settings, a portrait screen, input and UI (with 3D
// objects hearing the pointer through the main camera, as in the game), a fresh save file, and
// pointer input scripted by frame. Frames are stepped at the fixed length; the first is frame 1.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "GameSetup.h"
#include "engine/app/CameraPointerRaycaster.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputStage.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"
#include "support/SaveStores.h"
#include "support/TempDirectory.h"
#include "support/TestEngine.h"

namespace Velk::Testing {

class GameWorld {
public:
    static constexpr int kScreenWidth = 540;
    static constexpr int kScreenHeight = 960;

    explicit GameWorld(std::filesystem::path contentRoot = DELVE_CONTENT_DIR)
        : engine_(std::move(contentRoot), RegisterGameTypes) {
        screen_.SetSize(kScreenWidth, kScreenHeight);
        engine_.physics().ApplySettings(engine_.content().LoadSettings<engine::PhysicsSettings>());
        ui_.AttachInput(input_);
        ui_.events().SetWorldRaycaster(&raycaster_);
        Script({});
    }
    ~GameWorld() { ui_.events().SetWorldRaycaster(nullptr); }

    engine::testing::TestEngine& engine() { return engine_; }
    engine::Input& input() { return input_; }
    engine::Screen& screen() { return screen_; }
    engine::UiSystem& ui() { return ui_; }
    engine::testing::SaveStores& stores() { return stores_; }
    engine::Scene& scene() { return engine_.scene(); }

    // A scene of the content's build list, or one given as JSON text.
    engine::Scene& Load(std::string_view sceneName) { return engine_.Load(sceneName); }
    engine::Scene& LoadText(std::string_view sceneText) { return engine_.LoadText(sceneText); }

    // Frames from now on take their input from `script`, whose frame numbers are the engine's
    // frame count (the first frame stepped in a test is 1). Input().QueueEvent adds to a frame.
    void Script(engine::InputScript script) {
        stage_ = engine::SubscribeInputStage(engine_.scenes(), input_, engine_.time(),
                                             std::move(script));
    }
    void Step(int frames = 1) { engine_.Step(frames); }
    void StepSeconds(float seconds) {
        Step(static_cast<int>(seconds / engine::testing::TestEngine::kFrameSeconds + 0.5f));
    }

    engine::GameObject& Object(std::string_view name) {
        engine::GameObject* found = engine_.scene().Find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

private:
    engine::testing::TempDirectory folder_;
    engine::testing::SaveStores stores_{folder_.path() / "save.db"};
    engine::Screen screen_;
    engine::Input input_;
    engine::testing::TestEngine engine_;
    engine::UiSystem ui_{screen_, engine_.time()};
    engine::CameraPointerRaycaster raycaster_;
    engine::Subscription stage_;
};

}  // namespace Velk::Testing
