/*
 * Turns the header's typed saves and loads into SQL on the key_values table, where a row carries a
 * key, a type name and an integer or text. Save encodes a value before it calls Write; Load calls
 * Read, then compares the type name and decodes. Write and Read turn a StorageError into a logged
 * false or empty result, so a database failure costs the caller one value and not an exception.
 */
#include "engine/storage/KeyValueStore.h"

#include "engine/storage/StorageError.h"
#include "engine/storage/detail/KeyedRows.h"

namespace engine {
namespace {

// The type name must be replaced together with the value: if an "int" key is saved again as a
// string and kept its old name, Load would reject the new text.
constexpr std::string_view kUpsertSql =
    "INSERT INTO key_values (key, value_type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET value_type = excluded.value_type, value = excluded.value";
constexpr std::string_view kSelectSql = "SELECT value_type, value FROM key_values WHERE key = ?1";
constexpr std::string_view kExistsSql = "SELECT 1 FROM key_values WHERE key = ?1";
constexpr std::string_view kDeleteSql = "DELETE FROM key_values WHERE key = ?1";

}  // namespace

bool KeyValueStore::Write(std::string_view key, std::string_view typeName,
                          const StoredValue& value) {
    try {
        Statement statement = database_.Prepare(kUpsertSql);
        statement.BindText(1, key);
        statement.BindText(2, typeName);
        // Floats and bools arrive here as integers too: saving 1.0f binds its bit pattern
        // 1065353216 with the type name "float", and only that name tells it from a real whole
        // number.
        if (const std::int64_t* integer = std::get_if<std::int64_t>(&value)) {
            statement.BindInteger(3, *integer);
        } else {
            statement.BindText(3, std::get<std::string>(value));
        }
        statement.Run();
        return true;
    } catch (const StorageError& error) {
        Log::Error("KeyValueStore: cannot save key '{}': {}", key, error.what());
        return false;
    }
}

std::optional<KeyValueStore::Row> KeyValueStore::Read(std::string_view key) const {
    try {
        Statement statement = database_.Prepare(kSelectSql);
        statement.BindText(1, key);
        if (!statement.Step()) {
            return std::nullopt;
        }
        // The kind is asked before the value is fetched, because SQLite may convert a column on
        // access and its reported type is undefined after that.
        switch (statement.TypeOf(1)) {
            case ColumnType::Integer:
                return Row{statement.Text(0), statement.Integer(1)};
            case ColumnType::Text:
                return Row{statement.Text(0), statement.Text(1)};
            default:
                // Only an outside edit of the file can put a real, blob or null here.
                Log::Error("KeyValueStore: key '{}' holds a value of no known kind", key);
                return std::nullopt;
        }
    } catch (const StorageError& error) {
        Log::Error("KeyValueStore: cannot load key '{}': {}", key, error.what());
        return std::nullopt;
    }
}

bool KeyValueStore::Exists(std::string_view key) const {
    return detail::RowExists(database_, kExistsSql, "KeyValueStore", key);
}

bool KeyValueStore::Delete(std::string_view key) {
    return detail::DeleteRow(database_, kDeleteSql, "KeyValueStore", key);
}

}  // namespace engine
