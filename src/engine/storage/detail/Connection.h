// One open SQLite connection to a file, closed when the Connection dies. Owned by a Database;
// move-only. Single-threaded like the rest of the engine.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/storage/Statement.h"

struct sqlite3;

namespace engine::detail {

class Connection {
public:
    // Opens (creating when missing) the file with a busy timeout. Opening reads nothing yet, so a
    // damaged file shows up only on the first statement. Throws StorageError.
    static Connection Open(const std::filesystem::path& path);

    // Compiles one SQL statement; throws StorageError, or std::invalid_argument when the text
    // holds no statement or more than one.
    StatementHandle Prepare(std::string_view sql);
    // Runs SQL text without parameters, which may hold several statements.
    void Execute(std::string_view sql);
    // When on (the default), the last connection to close folds the WAL file into the database
    // and deletes it. Turned off, closing leaves the database and its WAL file as they were.
    void SetCheckpointOnClose(bool enabled);

private:
    struct Closer {
        void operator()(sqlite3* connection) const noexcept;
    };

    explicit Connection(std::unique_ptr<sqlite3, Closer> handle) : handle_(std::move(handle)) {}

    std::unique_ptr<sqlite3, Closer> handle_;
};

}  // namespace engine::detail
