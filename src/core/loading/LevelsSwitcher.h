// Places the level template of this scene start, taken from the gameplay settings' levels list:
// after a win (or on a fresh install) the next one by the player's passed levels, otherwise the
// one placed last again (a retry after a loss, or after leaving the level unfinished). Once every
// template has been passed, it loops from minRepeatLevel, at random or in order. What it placed
// last and whether that was won are kept under "LastShuffledIndex" and "IsLastLevelWin", each
// followed by _uniqueContainerName. Its object should come first in the scene, so that the
// template is in place before the other components wake.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/DataContainer.h"
#include "core/GameStateMachineUser.h"
#include "engine/scene/Reflection.h"

namespace Velk::Core {

class LevelsSwitcher : public GameStateMachineUser {
    DELVE_TYPE(LevelsSwitcher)
public:
    static constexpr const char* kLastIndexKey = "LastShuffledIndex";
    static constexpr const char* kLastWinKey = "IsLastLevelWin";

    int minRepeatLevel = 1;
    bool _isRandomOnLoop = true;
    int _randomMinDistance = 0;
    std::string _uniqueContainerName = "Levels";
    int _debugCurrentLevel = -1;
    int _debugPassedLevels = 0;

    static void Reflect(engine::TypeBuilder<LevelsSwitcher>& type) {
        using S = LevelsSwitcher;
        type.Base<GameStateMachineUser>()
            .Field("minRepeatLevel", &S::minRepeatLevel, 1)
            .Field("_isRandomOnLoop", &S::_isRandomOnLoop, true)
            .Field("_randomMinDistance", &S::_randomMinDistance, 0)
            .Field("_uniqueContainerName", &S::_uniqueContainerName, std::string("Levels"))
            .Field("_debugCurrentLevel", &S::_debugCurrentLevel, -1)
            .Field("_debugPassedLevels", &S::_debugPassedLevels, 0)
            .Operation("UpdatePassedLevels", &S::UpdatePassedLevels);
    }

    // Testing: passed levels become _debugPassedLevels and no template counts as placed.
    void UpdatePassedLevels();

    // The templates the random loop may choose after `last`, in increasing order.
    std::vector<int> RandomCandidates(int last, int templateCount) const;
    // The copy placed at this scene start (null before, or when none could be placed).
    engine::GameObject* PlacedLevel() const { return _placed.Get(); }

protected:
    void OnEnable() override;
    void OnGameWin() override;

private:
    void CreateContainers();
    // The first template of the loop, from minRepeatLevel kept inside the list.
    int RepeatStart(int templateCount) const;
    int ChooseTemplate(int templateCount);
    // Places the template at `index`, or a random other one when that fails; returns the index
    // placed, -1 when none could be.
    int Place(const std::vector<engine::Ref<engine::GameObject>>& levels, int index);
    bool TryPlace(const std::vector<engine::Ref<engine::GameObject>>& levels, int index);

    std::unique_ptr<DataContainer<int>> _lastLoadedLevelIndex;
    std::unique_ptr<DataContainer<bool>> _isLastLevelWin;
    engine::Ref<engine::GameObject> _placed;
    // A re-activation keeps the level already placed.
    bool _templateChosen = false;
};

}  // namespace Velk::Core
