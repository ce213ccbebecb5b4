// Serves one empty scene named "Bench", for benchmarks that build what they measure in code.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine::bench {

class EmptySceneSource final : public SceneSource {
public:
    std::vector<std::string> SceneNames() const override { return {"Bench"}; }
    std::unique_ptr<Scene> BuildScene(std::string_view name, int buildIndex) override {
        return std::make_unique<Scene>(std::string(name), buildIndex);
    }
};

}  // namespace engine::bench
