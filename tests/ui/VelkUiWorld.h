// A headless engine for tests of the framework's UI controls and scene loading: the content of
// tests/fixtures/loading (a menu, three level scenes, five level templates and the settings), the
// engine's UI and the core, animation, UI and utilities types (plus the test's own), a portrait
// screen, input and UI, a save file that a second world may open again (a later launch), and
// pointer input scripted by frame. Frames are 0.02 s long; the first one is frame 1.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "animations/AnimationTypes.h"
#include "core/CoreTypes.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputStage.h"
#include "engine/input/Screen.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "support/SaveStores.h"
#include "support/TempDirectory.h"
#include "support/TestEngine.h"
#include "ui/UiTypes.h"
#include "utilities/UtilitiesTypes.h"

namespace Velk::Testing {

class VelkUiWorld {
public:
    // `saveFile` defaults to a fresh file of the world's own.
    explicit VelkUiWorld(std::function<void(engine::TypeRegistry&)> moreTypes = {},
                         std::optional<std::filesystem::path> saveFile = std::nullopt)
        : stores_(saveFile.value_or(folder_.path() / "save.db")),
          engine_(std::filesystem::path(DELVE_TEST_FIXTURES) / "loading",
                  [moreTypes](engine::TypeRegistry& types) {
                      engine::RegisterUiTypes(types);
                      engine::RegisterPhysicsTypes(types);
                      engine::RegisterRenderTypes(types);
                      Core::RegisterTypes(types);
                      Animations::RegisterTypes(types);
                      UI::RegisterTypes(types);
                      Utilities::RegisterTypes(types);
                      if (moreTypes) {
                          moreTypes(types);
                      }
                  }) {
        ui_.AttachInput(input_);
        Script({});
    }

    engine::testing::TestEngine& engine() { return engine_; }
    engine::testing::SaveStores& stores() { return stores_; }
    engine::Screen& screen() { return screen_; }
    engine::Input& input() { return input_; }
    engine::Scene& scene() { return engine_.scene(); }
    const std::filesystem::path& folder() const { return folder_.path(); }

    engine::Scene& Load(std::string_view sceneName) { return engine_.Load(sceneName); }
    engine::Scene& LoadText(std::string_view sceneText) { return engine_.LoadText(sceneText); }

    // Frames from now on take their input from `script`; its frame numbers are the engine's
    // frame count.
    void Script(engine::InputScript script) {
        stage_ = engine::SubscribeInputStage(engine_.scenes(), input_, engine_.time(),
                                             std::move(script));
    }
    // Scripts a tap (down in the next frame, up in the one after) and steps past it.
    void Tap(engine::Vector2 at) {
        Script(engine::InputScript().Tap(NextFrame(), at));
        Step(3);
    }
    std::int64_t NextFrame() { return engine_.time().frameCount() + 1; }

    void Step(int frames = 1) { engine_.Step(frames); }
    void StepSeconds(float seconds) {
        Step(static_cast<int>(seconds / engine::testing::TestEngine::kFrameSeconds + 0.5f));
    }

    // The object of the running scene with this name, active or not; throws when missing.
    engine::GameObject& Object(std::string_view name) {
        for (const auto& object : engine_.scene().allObjects()) {
            if (object->name() == name && !object->IsDestroying()) {
                return *object;
            }
        }
        throw std::runtime_error("no object named " + std::string(name));
    }
    bool Has(std::string_view name) {
        for (const auto& object : engine_.scene().allObjects()) {
            if (object->name() == name && !object->IsDestroying()) {
                return true;
            }
        }
        return false;
    }

private:
    engine::testing::TempDirectory folder_;
    engine::testing::SaveStores stores_;
    engine::Screen screen_;
    engine::Input input_;
    engine::testing::TestEngine engine_;
    engine::UiSystem ui_{screen_, engine_.time()};
    engine::Subscription stage_;
};

}  // namespace Velk::Testing
