// Cost of committed key-value writes on a file on disk: every Save is its own transaction, so
// these numbers are what the game pays each time it stores progress.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/storage/Database.h"
#include "engine/storage/KeyValueStore.h"

namespace {

constexpr int kWrites = 10000;

// A save database in a fresh temporary folder, removed afterwards.
class BenchDatabase {
public:
    BenchDatabase() : folder_(MakeFolder()), database_(folder_ / "save.db"), store_(database_) {}
    ~BenchDatabase() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    engine::KeyValueStore& Store() { return store_; }

private:
    static std::filesystem::path MakeFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "delve-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder from " + pattern);
        }
        return pattern;
    }

    std::filesystem::path folder_;
    engine::Database database_;
    engine::KeyValueStore store_;
};

std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        keys.push_back("key " + std::to_string(i));
    }
    return keys;
}

void ReportPerWrite(benchmark::State& state) {
    const auto writes = static_cast<double>(state.iterations()) * kWrites;
    state.SetItemsProcessed(static_cast<std::int64_t>(writes));
    state.counters["time_per_write"] =
        benchmark::Counter(writes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// 10,000 writes of whole numbers to keys that already exist (the game's usual case).
void BM_SaveIntOverwrite(benchmark::State& state) {
    BenchDatabase bench;
    const std::vector<std::string> keys = Keys(kWrites);
    for (auto _ : state) {
        for (int i = 0; i < kWrites; ++i) {
            if (!bench.Store().Save(keys[static_cast<std::size_t>(i)], i)) {
                state.SkipWithError("a save failed");
                return;
            }
        }
    }
    ReportPerWrite(state);
}
BENCHMARK(BM_SaveIntOverwrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10,000 writes of short strings to new keys, so every write grows the table.
void BM_SaveStringNewKeys(benchmark::State& state) {
    BenchDatabase bench;
    const std::vector<std::string> keys = Keys(kWrites);
    int round = 0;
    for (auto _ : state) {
        const std::string prefix = std::to_string(round++) + ":";
        for (int i = 0; i < kWrites; ++i) {
            if (!bench.Store().Save(prefix + keys[static_cast<std::size_t>(i)],
                                    std::string_view("stage 3, column 7"))) {
                state.SkipWithError("a save failed");
                return;
            }
        }
    }
    ReportPerWrite(state);
}
BENCHMARK(BM_SaveStringNewKeys)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
