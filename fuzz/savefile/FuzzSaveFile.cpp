// Treats arbitrary bytes as the save file found on the device. Opening it must either give a
// working store (a damaged or foreign file is moved aside and play starts afresh) or fail with the
// store's own runtime error; it must never crash, hang or corrupt memory.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/storage/Database.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PreferencesStore.h"

namespace {

// One private folder for the whole run, removed at exit; each input replaces what the last one
// left there.
class RunFolder {
public:
    RunFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "delve-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no temporary folder for the fuzzer");
        }
        path_ = pattern;
        engine::Log::SetStderrEnabled(false);
    }
    ~RunFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& Folder() {
    static const RunFolder folder;
    return folder.path();
}

void UseTheStores(engine::Database& database) {
    engine::KeyValueStore values(database);
    engine::PreferencesStore preferences(database);
    values.Load("PassedLevels", 0);
    values.Load("name", std::string());
    values.Load("ratio", 0.0f);
    values.Save("PassedLevels", values.Load("PassedLevels", 0) + 1);
    values.Delete("flag");
    preferences.SetInt("Money", preferences.GetInt("Money", 0) + 1);
    preferences.HasKey("LevelIndex");
    database.IntegrityCheck();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = Folder();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove_all(entry.path());
    }
    const std::filesystem::path file = folder / "save.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        engine::Database database(file);
        UseTheStores(database);
    } catch (const std::runtime_error&) {
        // A file the store refuses to open or replace is reported this way, by design.
    }
    return 0;
}
