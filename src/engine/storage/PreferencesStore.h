// Whole-number preferences by string key, in their own table of the save database. The engine or
// a test owns the store; it borrows the Database, which must outlive it. Every write is committed
// at once, on its own.
#pragma once

#include <string_view>

#include "engine/base/Service.h"
#include "engine/storage/Database.h"

namespace engine {

class PreferencesStore : public Service<PreferencesStore> {
public:
    static constexpr const char* kServiceName = "PreferencesStore";

    explicit PreferencesStore(Database& database) : database_(database) {}

    // The value under key, or defaultValue when it is missing or cannot be read (logged).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    // The writes return false, after logging why, when the change could not be stored.
    bool SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    // Removes every preference; the key-value store's rows stay.
    bool DeleteAll();

private:
    Database& database_;
};

}  // namespace engine
