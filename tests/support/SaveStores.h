// The save database and both stores on a fresh file in a temporary directory, for tests of code
// that persists values. A second SaveStores on the same file plays a later launch of the game.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/storage/Database.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PreferencesStore.h"

namespace engine::testing {

class SaveStores {
public:
    explicit SaveStores(const std::filesystem::path& file)
        : database_(file), keyValues_(database_), preferences_(database_) {}

    KeyValueStore& keyValues() { return keyValues_; }
    PreferencesStore& preferences() { return preferences_; }
    Database& database() { return database_; }

private:
    Database database_;
    KeyValueStore keyValues_;
    PreferencesStore preferences_;
};

}  // namespace engine::testing
