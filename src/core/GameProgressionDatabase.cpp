/*
 * Keeps the money total and the level counters in step with stored values. Money takes its
 * starting value from the preferences store, and while the component is enabled a subscription
 * writes each change back; quitting saves once more. The won-level counters advance through the
 * state callback bound by the base class, so they depend on the base OnEnable call.
 */
#include "core/GameProgressionDatabase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/SceneApi.h"
#include "engine/storage/PreferencesStore.h"
#include "engine/time/Time.h"

namespace Velk::Core {
namespace {

engine::PreferencesStore& Preferences() { return engine::PreferencesStore::Instance(); }

}  // namespace

GameProgressionDatabase::GameProgressionDatabase()
    : Money(0.0f, [] { return static_cast<float>(Preferences().GetInt(kMoneyKey, 0)); }) {}

// Counts from the latest OnEnable, so switching the component off and on restarts it.
float GameProgressionDatabase::TimeElapsedFromSceneLoad() const {
    return static_cast<float>(engine::Time::Instance().time()) - _timeOfSceneLoad;
}

void GameProgressionDatabase::OnEnable() {
    GameStateMachineUser::OnEnable();
    _moneySaver = Money.Changed().Subscribe([this](float money) { SaveMoney(money); });
    _timeOfSceneLoad = static_cast<float>(engine::Time::Instance().time());
}

void GameProgressionDatabase::OnDisable() {
    GameStateMachineUser::OnDisable();
    _moneySaver.Reset();
}

void GameProgressionDatabase::OnGameWin() {
    CompletedLevelsPerSession.SetValue(CompletedLevelsPerSession.Value() + 1);
    PassedLevels.SetValue(PassedLevels.Value() + 1);
}

void GameProgressionDatabase::OnApplicationQuit() { SaveMoney(Money.Value()); }

void GameProgressionDatabase::SaveMoney(float money) {
    // Halves go to the even neighbour (the default rounding mode of nearbyint). Sums beyond what
    // the store's whole number holds are kept at its limit rather than wrapping around.
    const double rounded = std::isnan(money) ? 0.0 : std::nearbyint(static_cast<double>(money));
    // Double holds both int limits exactly, which keeps the cast below in range: 3e9 is stored as
    // 2147483647, and 2.5 as 2.
    const double limited = std::clamp(rounded, double{std::numeric_limits<int>::min()},
                                      double{std::numeric_limits<int>::max()});
    Preferences().SetInt(kMoneyKey, static_cast<int>(limited));
}

void GameProgressionDatabase::ResetLevelsPerSession() {
    if (auto* database = engine::FindObjectOfType<GameProgressionDatabase>()) {
        database->CompletedLevelsPerSession.SetValue(0);
    }
}

// Needs no live instance, so the literal keys and values must match the containers declared in the
// class. DeleteAll drops every preference, not just money.
void GameProgressionDatabase::Clear() {
    Preferences().DeleteAll();
    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    store.Save("ReloadsCount", 0);
    store.Save("CompletedLevelsPerSession", 0);
    store.Save("PassedLevels", 0);
    store.Save("LastSceneNumber", 1);
    Preferences().SetInt(kMoneyKey, 0);
}

}  // namespace Velk::Core
