// A headless engine running an empty scene, with a shortcut that puts a new named object at a
// world position.
#pragma once

#include <string>
#include <utility>

#include "engine/scene/Scene.h"
#include "support/TestEngine.h"

namespace Velk::Testing {

class ObjectScene {
public:
    ObjectScene() : scene_(&engine_.LoadText(R"({"objects": []})")) {}

    engine::Transform& Place(std::string name, engine::Vector3 position) {
        engine::Transform& transform = scene_->CreateGameObject(std::move(name)).transform();
        transform.SetPosition(position);
        return transform;
    }

    engine::testing::TestEngine& engine() { return engine_; }
    engine::Scene& scene() { return *scene_; }

private:
    engine::testing::TestEngine engine_;
    engine::Scene* scene_;
};

}  // namespace Velk::Testing
