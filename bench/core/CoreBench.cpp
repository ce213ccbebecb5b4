// Costs of the core framework's hot paths: telling 100 state-driven components of a push, and
// one money change with 20 listeners and its write to the save database.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>

#include "core/CommonGameplayFacade.h"
#include "core/CoreTypes.h"
#include "core/GameProgressionDatabase.h"
#include "core/ListenWinLoseStates.h"
#include "support/SaveStores.h"
#include "support/TempDirectory.h"
#include "support/TestEngine.h"

namespace {

using engine::testing::SaveStores;
using engine::testing::TempDirectory;
using engine::testing::TestEngine;

std::string SceneWithListeners(int count) {
    std::string objects = R"({"name": "Machine", "components": [{"type": "GameStateMachine"}]},
        {"name": "Db", "components": [{"type": "GameProgressionDatabase"}]})";
    for (int i = 0; i < count; ++i) {
        objects += fmt::format(R"(, {{"name": "L{}", "components": [{{"type": "ListenWinLoseStates"}}]}})", i);
    }
    return R"({"objects": [)" + objects + "]}";
}

void BM_PushStateTo100Components(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    TempDirectory folder;
    SaveStores stores(folder.path() / "save.db");
    TestEngine engine(DELVE_CONTENT_DIR, Velk::Core::RegisterTypes);
    engine.LoadText(SceneWithListeners(100));
    auto* machine = Velk::Core::CommonGameplayFacade::_stateMachine();
    // CustomStateC may follow itself, so every push is accepted and tells all 100 components.
    for (auto _ : state) {
        machine->Push<Velk::Core::CustomStateC>(false);
    }
    state.SetItemsProcessed(state.iterations());
    engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_PushStateTo100Components)->Unit(benchmark::kMicrosecond);

void BM_MoneyChangeWith20ListenersAndStore(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    TempDirectory folder;
    SaveStores stores(folder.path() / "save.db");
    TestEngine engine(DELVE_CONTENT_DIR, Velk::Core::RegisterTypes);
    engine.LoadText(SceneWithListeners(0));
    auto* database = Velk::Core::CommonGameplayFacade::_db();
    std::vector<engine::Subscription> listeners;
    float seen = 0.0f;
    for (int i = 0; i < 20; ++i) {
        listeners.push_back(database->Money.Changed().Subscribe([&](float money) { seen = money; }));
    }
    float money = 0.0f;
    for (auto _ : state) {
        money += 1.0f;  // a new whole amount every time, so every change reaches the store
        database->Money.SetValue(money);
    }
    benchmark::DoNotOptimize(seen);
    state.SetItemsProcessed(state.iterations());
    engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_MoneyChangeWith20ListenersAndStore)->Unit(benchmark::kMicrosecond);

}  // namespace
