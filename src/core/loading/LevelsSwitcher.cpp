/*
 * OnEnable chooses an index, Place turns it into an object in the scene, and the index actually
 * placed is stored for the next start. The stored win flag decides between a retry and
 * ChooseTemplate; OnGameWin is what sets it to true. Indices count from 0, while the settings and
 * log messages count levels from 1.
 */
#include "core/loading/LevelsSwitcher.h"

#include <algorithm>
#include <exception>

#include "core/CommonGameplayFacade.h"
#include "core/GameProgressionDatabase.h"
#include "core/GameplaySettings.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneApi.h"
#include "utilities/EnumerableSugar.h"

namespace Velk::Core {
namespace {

int PassedLevels() {
    if (GameProgressionDatabase* db = CommonGameplayFacade::_db()) {
        // Kept at 0 or above because ChooseTemplate uses the count directly as a list index.
        return std::max(db->PassedLevels.Value(), 0);
    }
    engine::Log::Error(
        "LevelsSwitcher: no GameProgressionDatabase in the scene; levels are chosen "
        "as after a fresh install");
    return 0;
}

}  // namespace

void LevelsSwitcher::OnEnable() {
    GameStateMachineUser::OnEnable();
    if (_templateChosen) {
        return;
    }
    const GameplaySettings* settings = CommonGameplayFacade::_gameData();
    // This return comes before _templateChosen is set, so a later activation can still place a
    // level.
    if (settings == nullptr || settings->levels.empty()) {
        return;
    }
    _templateChosen = true;
    const std::vector<engine::Ref<engine::GameObject>>& levels = settings->levels;
    const int count = static_cast<int>(levels.size());
    // A debug level bypasses the stored progress: the containers are not created on this path, so
    // neither the last index nor the win flag is written here.
    if (_debugCurrentLevel >= 1) {
        if (_debugCurrentLevel > count) {
            engine::Log::Error("LevelsSwitcher: _debugCurrentLevel {} is beyond the {} levels",
                               _debugCurrentLevel, count);
            return;
        }
        Place(levels, _debugCurrentLevel - 1);
        return;
    }
    CreateContainers();
    const int last = _lastLoadedLevelIndex->Value();
    // A recorded index beyond the list (the list shrank since) is as good as none.
    const bool retry = !_isLastLevelWin->Value() && last >= 0 && last < count;
    const int placed = Place(levels, retry ? last : ChooseTemplate(count));
    if (placed >= 0) {
        _lastLoadedLevelIndex->SetValue(placed);
    }
    // Written after `retry` has been read. Until OnGameWin sets it to true, the level counts as
    // not won, so leaving midway leads to the same template next time.
    _isLastLevelWin->SetValue(false);
}

void LevelsSwitcher::OnGameWin() {
    // The container is null when no stored progress was used at this start, as with a debug level.
    if (_isLastLevelWin) {
        _isLastLevelWin->SetValue(true);
    }
}

void LevelsSwitcher::UpdatePassedLevels() {
    if (GameProgressionDatabase* db = CommonGameplayFacade::_db()) {
        db->PassedLevels.SetValue(_debugPassedLevels);
    } else {
        engine::Log::Error("LevelsSwitcher: no GameProgressionDatabase to set the passed levels");
    }
    CreateContainers();
    // An index of -1 fails the `last >= 0` test in OnEnable, so the next start chooses by passed
    // levels, whatever the win flag says.
    _lastLoadedLevelIndex->SetValue(-1);
}

void LevelsSwitcher::CreateContainers() {
    if (!_lastLoadedLevelIndex) {
        _lastLoadedLevelIndex =
            std::make_unique<DataContainer<int>>(kLastIndexKey + _uniqueContainerName, -1);
        // The default of true lets a fresh install go to ChooseTemplate.
        _isLastLevelWin =
            std::make_unique<DataContainer<bool>>(kLastWinKey + _uniqueContainerName, true);
    }
}

// Needs at least one template, which OnEnable ensures. The result stays within 0 to templateCount
// - 1, so templateCount - start is at least 1 and can serve as a divisor.
int LevelsSwitcher::RepeatStart(int templateCount) const {
    const int start = minRepeatLevel - 1;
    if (start < 0 || start >= templateCount) {
        engine::Log::Error("LevelsSwitcher: minRepeatLevel {} is outside the {} levels; {} is used",
                           minRepeatLevel, templateCount,
                           std::clamp(start, 0, templateCount - 1) + 1);
    }
    return std::clamp(start, 0, templateCount - 1);
}

int LevelsSwitcher::ChooseTemplate(int templateCount) {
    const int passed = PassedLevels();
    if (passed <= templateCount - 1) {
        return passed;
    }
    const int start = RepeatStart(templateCount);
    if (!_isRandomOnLoop) {
        // With 5 templates and minRepeatLevel 3, start is 2 and the loop has 3 entries: 6 passed
        // levels give 2 + 6 % 3 = 2, and 7 give 3.
        return start + passed % (templateCount - start);
    }
    const int last = _lastLoadedLevelIndex->Value();
    std::vector<int> candidates = RandomCandidates(last, templateCount);
    if (candidates.empty()) {
        engine::Log::Error(
            "LevelsSwitcher: with minRepeatLevel {} and _randomMinDistance {} no level may follow "
            "level {}; the distance is not kept this time",
            minRepeatLevel, _randomMinDistance, last + 1);
        for (int i = start; i < templateCount; ++i) {
            // The distance is dropped, but an immediate repeat is still avoided unless the loop
            // holds a single template.
            if (i != last || templateCount - start == 1) {
                candidates.push_back(i);
            }
        }
    }
    return Utilities::EnumerableSugar::GetRandomElement(candidates);
}

std::vector<int> LevelsSwitcher::RandomCandidates(int last, int templateCount) const {
    std::vector<int> candidates;
    for (int i = RepeatStart(templateCount); i < templateCount; ++i) {
        // With 6 templates, a loop from the first, last 4 and distance 1, indices 3 to 5 are ruled
        // out and 0, 1 and 2 remain. The separate test against `last` also prevents a repeat if
        // the distance is negative.
        if (i != last && (i < last - _randomMinDistance || i > last + _randomMinDistance)) {
            candidates.push_back(i);
        }
    }
    return candidates;
}

// Only one replacement is tried. The index returned is the replacement's own, so a later retry
// brings back the level the player really saw.
int LevelsSwitcher::Place(const std::vector<engine::Ref<engine::GameObject>>& levels, int index) {
    if (TryPlace(levels, index)) {
        return index;
    }
    std::vector<int> placeable;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        if (levels[static_cast<std::size_t>(i)] && i != index) {
            placeable.push_back(i);
        }
    }
    if (placeable.empty()) {
        engine::Log::Error("LevelsSwitcher: no level template can be placed");
        return -1;
    }
    const int replacement = Utilities::EnumerableSugar::GetRandomElement(placeable);
    return TryPlace(levels, replacement) ? replacement : -1;
}

bool LevelsSwitcher::TryPlace(const std::vector<engine::Ref<engine::GameObject>>& levels,
                              int index) {
    const engine::GameObject* level = levels[static_cast<std::size_t>(index)].Get();
    if (level == nullptr) {
        engine::Log::Error("LevelsSwitcher: level template {} of the levels list is missing",
                           index + 1);
        return false;
    }
    // An exception while copying is turned into false, so that Place can try another template;
    // _placed is assigned only when the copy succeeds.
    try {
        _placed = &engine::Instantiate(*level);
        return true;
    } catch (const std::exception& error) {
        engine::Log::Error("LevelsSwitcher: level template {} could not be placed: {}", index + 1,
                           error.what());
        return false;
    }
}

}  // namespace Velk::Core
