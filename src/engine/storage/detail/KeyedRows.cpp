/*
 * Each function prepares and runs one statement with the key bound to it, and turns a StorageError
 * into a log line and false.
 */
#include "engine/storage/detail/KeyedRows.h"

#include "engine/base/Log.h"
#include "engine/storage/Database.h"
#include "engine/storage/StorageError.h"

namespace engine::detail {

bool RowExists(Database& database, std::string_view existsSql, std::string_view store,
               std::string_view key) {
    try {
        Statement statement = database.Prepare(existsSql);
        statement.BindText(1, key);
        return statement.Step();
    } catch (const StorageError& error) {
        // A failed lookup looks like a missing row to the caller; just the log tells them apart.
        Log::Error("{}: cannot look up key '{}': {}", store, key, error.what());
        return false;
    }
}

bool DeleteRow(Database& database, std::string_view deleteSql, std::string_view store,
               std::string_view key) {
    try {
        Statement statement = database.Prepare(deleteSql);
        statement.BindText(1, key);
        statement.Run();
        // True says the statement ran without throwing, not that a row was there to delete.
        return true;
    } catch (const StorageError& error) {
        Log::Error("{}: cannot delete key '{}': {}", store, key, error.what());
        return false;
    }
}

}  // namespace engine::detail
