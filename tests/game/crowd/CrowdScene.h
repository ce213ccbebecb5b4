// A headless engine over the game's content with the types a stickman needs (core, render,
// animation, physics and the crowd's own), the game's physics settings applied, and shortcuts for
// the bodies of a scene.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "core/CoreTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Scene.h"
#include "game/crowd/CrowdTypes.h"
#include "support/TestEngine.h"

namespace Velk::Testing {

inline void RegisterStickmanTypes(engine::TypeRegistry& types) {
    Core::RegisterTypes(types);
    engine::RegisterRenderTypes(types);
    engine::RegisterAnimTypes(types);
    engine::RegisterPhysicsTypes(types);
    RegisterCrowdTypes(types);
}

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

    engine::testing::TestEngine engine_{DELVE_CONTENT_DIR, RegisterStickmanTypes};
};

}  // namespace Velk::Testing
