// A headless engine over the game's content with the game's types (the stickman template carries
// the whole unit), the game's physics settings applied, and shortcuts for the bodies of a scene.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "CrowdContent.h"
#include "GameSetup.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "support/TestEngine.h"

namespace Velk::Testing {

class CrowdScene : public ::testing::Test {
protected:
    CrowdScene() {
        engine_.physics().ApplySettings(engine_.content().LoadSettings<engine::PhysicsSettings>());
    }

    engine::Scene& Load(std::string_view sceneText) { return engine_.LoadText(sceneText); }
    void Step(int frames = 1) { engine_.Step(frames); }
    void StepSeconds(float seconds) {
        Step(static_cast<int>(seconds / engine::testing::TestEngine::kFrameSeconds + 0.5f));
    }
    engine::GameObject& Object(std::string_view name) {
        engine::GameObject* found = engine_.scene().Find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    engine::Rigidbody& Body(std::string_view name) {
        return *Object(name).GetComponent<engine::Rigidbody>();
    }

    engine::testing::TestEngine engine_{CrowdContent(), RegisterGameTypes};
};

}  // namespace Velk::Testing
