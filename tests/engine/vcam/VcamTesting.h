// Shared set-up of the virtual-camera tests: a headless engine that knows the rendering and
// virtual-camera types, and the scene object of the real camera with its brain.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Scene.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VcamTypes.h"
#include "engine/vcam/VirtualCamera.h"
#include "support/TestEngine.h"

namespace engine::vcamtesting {

inline void RegisterTypes(TypeRegistry& types) {
    RegisterRenderTypes(types);
    RegisterVcamTypes(types);
}

// The real camera ("Main") and its brain, their fields given as JSON object members.
inline std::string MainCamera(std::string_view brainFields = "",
                              std::string_view cameraFields = R"("isMainCamera": true)") {
    return fmt::format(R"({{"name": "Main", "components": [
        {{"type": "Camera", "fields": {{{}}}}},
        {{"type": "CameraBrain", "fields": {{{}}}}}]}})",
                       cameraFields, brainFields);
}

inline std::string SceneOf(std::string_view objects) {
    return fmt::format(R"({{"objects": [{}]}})", objects);
}

class VcamTest : public ::testing::Test {
protected:
    Scene& Load(const std::string& sceneText) {
        Scene& scene = engine_.LoadText(sceneText);
        main_ = &scene.Find("Main")->transform();
        brain_ = main_->gameObject().GetComponent<CameraBrain>();
        camera_ = main_->gameObject().GetComponent<Camera>();
        return scene;
    }
    VirtualCamera& Vcam(std::string_view name) {
        return *engine_.scene().Find(name)->GetComponent<VirtualCamera>();
    }

    testing::TestEngine engine_{testing::TestEngine::DefaultContentRoot(), RegisterTypes};
    Transform* main_ = nullptr;
    CameraBrain* brain_ = nullptr;
    Camera* camera_ = nullptr;
};

}  // namespace engine::vcamtesting
