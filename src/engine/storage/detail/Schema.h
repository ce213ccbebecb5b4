// The tables of the save database: typed key-value rows and integer preferences. The file is
// marked with the game's application id; other engine parts may add tables of their own to it.
#pragma once

#include <optional>
#include <string>

#include "engine/storage/detail/Connection.h"

namespace engine::detail {

// Says why the open database is not a save database of ours (another application's file, or our
// tables with the wrong columns), or nothing when it is one. An empty database is one.
std::optional<std::string> FindSchemaProblem(Connection& connection);

// Creates whatever tables are missing and marks the file as ours, in one transaction.
void CreateMissingTables(Connection& connection);

}  // namespace engine::detail
