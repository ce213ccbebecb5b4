// A headless engine with a screen, input (scripted by frame) and, when asked for, the UI, for the
// tests of what the utilities read from the input. Runs an empty live scene; the first frame is 1.
#pragma once

#include <memory>
#include <utility>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputStage.h"
#include "engine/input/Screen.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "support/TestEngine.h"
#include "utilities/UtilitiesTypes.h"

namespace Velk::Testing {

class InputWorld {
public:
    explicit InputWorld(bool withUi = false)
        : engine_(engine::testing::TestEngine::DefaultContentRoot(),
                  [](engine::TypeRegistry& types) {
                      engine::RegisterPhysicsTypes(types);
                      engine::RegisterRenderTypes(types);
                      engine::RegisterUiTypes(types);
                      Utilities::RegisterTypes(types);
                  }) {
        if (withUi) {
            ui_ = std::make_unique<engine::UiSystem>(screen_, engine_.time());
            ui_->AttachInput(input_);
        }
        engine_.LoadText(R"({"objects": []})");
        Script({});
    }

    engine::testing::TestEngine& engine() { return engine_; }
    engine::Scene& scene() { return engine_.scene(); }
    engine::Input& input() { return input_; }

    // Frames from now on take their input from `script`, counted from the next frame (1).
    void Script(engine::InputScript script) {
        stage_ = engine::SubscribeInputStage(engine_.scenes(), input_, engine_.time(),
                                             std::move(script));
    }
    std::int64_t NextFrame() { return engine_.time().frameCount() + 1; }
    void Step(int frames = 1) { engine_.Step(frames); }

private:
    engine::Screen screen_;
    engine::Input input_;
    engine::testing::TestEngine engine_;
    std::unique_ptr<engine::UiSystem> ui_;
    engine::Subscription stage_;
};

}  // namespace Velk::Testing
