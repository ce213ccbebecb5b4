// The game's content as the crowd's tests read it: a copy of content/ made once per test program,
// whose gameplay settings leave out the level templates. The settings are read by every stickman
// and crowd, and with them each test would load every level (hundreds of stickmen) for nothing.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/TempDirectory.h"

namespace Velk::Testing {

inline const std::filesystem::path& CrowdContent() {
    static const engine::testing::TempDirectory folder;
    static const bool copied = [] {
        const std::filesystem::path content = folder.path() / "content";
        std::filesystem::copy(DELVE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
        const std::filesystem::path settings = content / "settings" / "GameplaySettings.json";
        nlohmann::json gameplay =
            nlohmann::json::parse(std::ifstream(settings), nullptr, true, /*ignore_comments=*/true);
        gameplay["fields"].erase("levels");
        std::ofstream(settings) << gameplay.dump(1);
        return true;
    }();
    static const std::filesystem::path root = folder.path() / "content";
    (void)copied;
    return root;
}

}  // namespace Velk::Testing
