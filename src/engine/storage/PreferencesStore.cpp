/*
 * Reads and writes whole numbers in the preferences table, one prepared statement per call. Unlike
 * the key-value store it records no type name, so the range check in GetInt is what guards a value
 * on its way back to int. A missing row yields the default silently, while a StorageError or an
 * oversized number yields it with a log entry. HasKey and DeleteKey pass their SQL to helpers that
 * work on keyed rows.
 */
#include "engine/storage/PreferencesStore.h"

#include <limits>

#include "engine/base/Log.h"
#include "engine/storage/StorageError.h"
#include "engine/storage/detail/KeyedRows.h"

namespace engine {
namespace {

// One statement covers both a new and an existing key, so SetInt needs no lookup first; the
// conflict clause relies on key being unique in the table.
constexpr std::string_view kUpsertPreferenceSql =
    "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr std::string_view kSelectPreferenceSql = "SELECT value FROM preferences WHERE key = ?1";
constexpr std::string_view kPreferenceExistsSql = "SELECT 1 FROM preferences WHERE key = ?1";
constexpr std::string_view kDeletePreferenceSql = "DELETE FROM preferences WHERE key = ?1";
constexpr std::string_view kDeleteAllSql = "DELETE FROM preferences";

}  // namespace

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
    try {
        Statement statement = database_.Prepare(kSelectPreferenceSql);
        statement.BindText(1, key);
        if (!statement.Step()) {
            return defaultValue;
        }
        const std::int64_t value = statement.Integer(0);
        // SQLite integers have 64 bits, so a stored 3000000000 exceeds a 32-bit int's maximum of
        // 2147483647 and gives the default; a bare cast would hand out a different number.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            Log::Error(
                "PreferencesStore: key '{}' holds {}, which does not fit an int; using "
                "the default",
                key, value);
            return defaultValue;
        }
        return static_cast<int>(value);
    } catch (const StorageError& error) {
        Log::Error("PreferencesStore: cannot read key '{}': {}", key, error.what());
        return defaultValue;
    }
}

bool PreferencesStore::SetInt(std::string_view key, int value) {
    try {
        Statement statement = database_.Prepare(kUpsertPreferenceSql);
        statement.BindText(1, key);
        statement.BindInteger(2, value);
        statement.Run();
        return true;
    } catch (const StorageError& error) {
        Log::Error("PreferencesStore: cannot save key '{}': {}", key, error.what());
        return false;
    }
}

bool PreferencesStore::HasKey(std::string_view key) const {
    return detail::RowExists(database_, kPreferenceExistsSql, "PreferencesStore", key);
}

bool PreferencesStore::DeleteKey(std::string_view key) {
    return detail::DeleteRow(database_, kDeletePreferenceSql, "PreferencesStore", key);
}

bool PreferencesStore::DeleteAll() {
    try {
        // The temporary Statement dies at the end of this line, after Run has finished the
        // deletion.
        database_.Prepare(kDeleteAllSql).Run();
        return true;
    } catch (const StorageError& error) {
        Log::Error("PreferencesStore: cannot delete the preferences: {}", error.what());
        return false;
    }
}

}  // namespace engine
