// The player's lasting progress: levels passed (in all and in this launch), money, reloads and
// the last level scene played. One per scene, found through the facade; every counter reads and
// writes the key-value store at once, and money is kept in the preferences store as a whole
// number. Counts a won level through its state callback.
#pragma once

#include "core/DataContainer.h"
#include "core/GameStateMachineUser.h"
#include "core/TrackableValue.h"

namespace Velk::Core {

class GameProgressionDatabase : public GameStateMachineUser {
    DELVE_TYPE(GameProgressionDatabase)
public:
    static constexpr const char* kMoneyKey = "Money";

    GameProgressionDatabase();

    DataContainer<int> Reloads{"ReloadsCount", 0};
    DataContainer<int> CompletedLevelsPerSession{"CompletedLevelsPerSession", 0};
    DataContainer<int> PassedLevels{"PassedLevels", 0};
    TrackableValue<float> Money;
    DataContainer<int> LastSceneNumber{"LastSceneNumber", 1};

    float TimeOfSceneLoad() const { return _timeOfSceneLoad; }
    float TimeElapsedFromSceneLoad() const;

    // Resets all progress (tools and debugging).
    static void Clear();
    // Once per launch, after the first scene has loaded.
    static void ResetLevelsPerSession();

    static void Reflect(engine::TypeBuilder<GameProgressionDatabase>& type) {
        type.Base<GameStateMachineUser>();
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnGameWin() override;
    void OnApplicationQuit() override;

private:
    void SaveMoney(float money);

    float _timeOfSceneLoad = 0.0f;
    engine::Subscription _moneySaver;
};

}  // namespace Velk::Core
