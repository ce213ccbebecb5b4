/*
 * Writes the content folder first, then opens the save stores and starts the engine on that
 * folder, so the files must be complete before the engine is created. The scenes come from a
 * sorted map, so build.json lists them by name and not in the order the test gave them.
 */
#include "CoreTestScene.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <stdexcept>
#include <vector>

#include "engine/scene/Scene.h"

namespace Velk::Core::testing {

CoreTestScene::CoreTestScene(const CoreContent& content,
                             std::function<void(engine::TypeRegistry&)> moreTypes) {
    std::vector<std::string> names;
    for (const auto& [name, text] : content.scenes) {
        folder_.Write("content/scenes/" + name + ".json", text);
        names.push_back("\"" + name + "\"");
    }
    folder_.Write("content/build.json", fmt::format(R"({{"scenes": [{}]}})", fmt::join(names, ", ")));
    // Doubled braces give literal ones in the format text, and the two flags print as true or
    // false, which is valid JSON.
    folder_.Write("content/settings/CoreSettings.json",
                  fmt::format(R"({{"type": "CoreSettings", "fields": {{
                      "stateMachineOptimizedMode": {}, "lazyRuntimeCreationEnabled": {}}}}})",
                              content.optimizedMode, content.lazyCreation));
    stores_ = std::make_unique<engine::testing::SaveStores>(folder_.path() / "save.db");
    engine_ = std::make_unique<engine::testing::TestEngine>(
        folder_.path() / "content", [moreTypes](engine::TypeRegistry& types) {
            // The core types are registered first, so the test's own types are added to a registry
            // that already has them.
            RegisterTypes(types);
            if (moreTypes) {
                moreTypes(types);
            }
        });
}

engine::GameObject& CoreTestScene::Object(std::string_view name) {
    // With duplicate names, the first object in the scene's order is returned.
    for (const auto& object : engine_->scene().allObjects()) {
        if (object->name() == name) {
            return *object;
        }
    }
    throw std::runtime_error("no object named " + std::string(name));
}

}  // namespace Velk::Core::testing
