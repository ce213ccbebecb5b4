// A headless engine with the core framework's types and a content folder written for the test:
// CoreSettings (optimized mode on or off, run-time creation on or off), the given scenes, and
// fresh save stores.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/CoreTypes.h"
#include "support/SaveStores.h"
#include "support/TempDirectory.h"
#include "support/TestEngine.h"

namespace Velk::Core::testing {

struct CoreContent {
    bool optimizedMode = false;
    bool lazyCreation = true;
    std::map<std::string, std::string> scenes;  // name -> scene text
};

class CoreTestScene {
public:
    explicit CoreTestScene(const CoreContent& content,
                           std::function<void(engine::TypeRegistry&)> moreTypes = {});

    engine::testing::TestEngine& engine() { return *engine_; }
    engine::testing::SaveStores& stores() { return *stores_; }
    const engine::testing::TempDirectory& folder() const { return folder_; }

    // The object of the running scene with this name (active or not); throws when missing.
    engine::GameObject& Object(std::string_view name);

private:
    engine::testing::TempDirectory folder_;
    std::unique_ptr<engine::testing::SaveStores> stores_;
    std::unique_ptr<engine::testing::TestEngine> engine_;
};

}  // namespace Velk::Core::testing
