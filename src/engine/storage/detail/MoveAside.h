// Moves an unusable database file out of the way, together with its SQLite side files, so that a
// fresh one can take its place. The file is never deleted: someone may want to rescue it.
#pragma once

#include <chrono>
#include <filesystem>

namespace engine::detail {

// Renames "<path>" to "<path>.corrupt-<UTC time>" (adding "-2", "-3", ... when that name is
// taken) and its "-wal", "-shm" and "-journal" files to the same new name plus their suffix, so
// SQLite can still open the pair. Returns the new path; throws std::runtime_error when a rename
// fails, since a fresh database must not start next to a leftover side file.
std::filesystem::path MoveAside(const std::filesystem::path& path,
                                std::chrono::system_clock::time_point now);

}  // namespace engine::detail
