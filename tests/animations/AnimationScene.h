// A headless engine with the animation framework's types, the test animation and the content of
// tests/fixtures/animations (TweenSettings and a shared DurationData "SharedTempo"). Scenes are
// given inline; objects are found by name.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "NudgeAnimation.h"
#include "animations/AnimationTypes.h"
#include "core/CoreTypes.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiTypes.h"
#include "engine/vcam/VcamTypes.h"
#include "support/TestEngine.h"

namespace Velk::Animations::testing {

class AnimationScene {
public:
    explicit AnimationScene(std::string_view sceneText)
        : engine_(std::filesystem::path(DELVE_TEST_FIXTURES) / "animations",
                  [](engine::TypeRegistry& types) {
                      Core::RegisterTypes(types);
                      RegisterTypes(types);
                      engine::RegisterUiTypes(types);
                      engine::RegisterVcamTypes(types);
                      types.Register<NudgeAnimation>();
                  }) {
        engine_.LoadText(sceneText);
    }

    engine::testing::TestEngine& engine() { return engine_; }

    engine::GameObject& Object(std::string_view name) {
        for (const auto& object : engine_.scene().allObjects()) {
            if (object->name() == name) {
                return *object;
            }
        }
        throw std::runtime_error("no object named " + std::string(name));
    }
    bool Exists(std::string_view name) {
        const auto& objects = engine_.scene().allObjects();
        return std::any_of(objects.begin(), objects.end(),
                           [&](const auto& object) { return object->name() == name; });
    }
    NudgeAnimation& Nudge(std::string_view objectName) {
        return *Object(objectName).GetComponent<NudgeAnimation>();
    }
    float X(std::string_view objectName) {
        return Object(objectName).transform().localPosition().x;
    }

    // Steps until `seconds` of game time have passed (whole 0.02 s frames).
    void Seconds(float seconds) {
        engine_.Step(static_cast<int>(seconds / engine::testing::TestEngine::kFrameSeconds + 0.5f));
    }

private:
    engine::testing::TestEngine engine_;
};

}  // namespace Velk::Animations::testing
