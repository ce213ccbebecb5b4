/*
 * Start stores this scene's number in the progress database, Reward combines the reward table with
 * the multiplier, and the static functions work from the active scene's name alone, without a
 * Level instance.
 */
#include "core/loading/Level.h"

#include <charconv>

#include "core/CommonGameplayFacade.h"
#include "core/CoreSettings.h"
#include "core/GameProgressionDatabase.h"
#include "core/WinReward.h"
#include "core/loading/SceneLoader.h"
#include "engine/scene/SceneApi.h"

namespace Velk::Core {

void Level::Start() {
    if (GameProgressionDatabase* db = CommonGameplayFacade::_db()) {
        db->LastSceneNumber.SetValue(_sceneNumber);
    }
}

bool Level::IsLast() const {
    return _sceneNumber == SceneLoader::CountOfLevelsInGame();
}

float Level::Reward() {
    // Without core settings the table's own defaults apply.
    const CoreSettings* settings = CoreSettings::Instance();
    const WinReward table = settings ? settings->winReward : WinReward{};
    return table.GetRewardForCurrentLevel(WinReward::kPassedLevels) * RewardMultiplier.Value();
}

int Level::SceneNumberOf(std::string_view sceneName) {
    const std::size_t underscore = sceneName.rfind('_');
    const std::string_view tail =
        underscore == std::string_view::npos ? sceneName : sceneName.substr(underscore + 1);
    int number = 0;
    const char* end = tail.data() + tail.size();
    const auto [stop, error] = std::from_chars(tail.data(), end, number);
    // The whole tail must be a number that fits an int. "Level_12" gives 12, while "Menu",
    // "Level_" and "Level_12b" give kNotALevel, as does a number too large for int, which
    // from_chars reports as an error.
    if (tail.empty() || error != std::errc() || stop != end) {
        return kNotALevel;
    }
    return number;
}

int Level::ActiveSceneNumber() {
    return SceneNumberOf(engine::ActiveScene().name());
}

std::string Level::ActiveScenePath() {
    return "scenes/" + engine::ActiveScene().name() + ".json";
}

}  // namespace Velk::Core
