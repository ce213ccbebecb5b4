// The game's own content folder read with the game's types: every settings asset loads, so a typo
// in a shipped JSON file fails here rather than in a player's session.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameSetup.h"
#include "support/TestEngine.h"

namespace {

TEST(GameContentTest, EverySettingsAssetLoads) {
    engine::testing::TestEngine engine(DELVE_CONTENT_DIR, RegisterGameTypes);
    int assets = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(DELVE_CONTENT_DIR) / "settings")) {
        const std::string name = entry.path().stem().string();
        EXPECT_NO_THROW(engine.content().LoadAsset(name)) << name;
        ++assets;
    }
    EXPECT_GT(assets, 0) << "the settings folder was found";
}

}  // namespace
