// The lookups both stores make by key alone: does a row exist, and delete it. Failures are logged
// under the store's name and reported as false, so the game goes on.
#pragma once

#include <string_view>

namespace engine {
class Database;
}  // namespace engine

namespace engine::detail {

// `existsSql` and `deleteSql` take the key as their one parameter.
bool RowExists(Database& database, std::string_view existsSql, std::string_view store,
               std::string_view key);
bool DeleteRow(Database& database, std::string_view deleteSql, std::string_view store,
               std::string_view key);

}  // namespace engine::detail
