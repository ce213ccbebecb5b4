// The save database: one SQLite file holding the game's stores. Whoever creates it (the engine,
// or a test with its own path) owns it; the stores borrow it and must die before it does.
// A file that is not a usable save is moved aside at opening and a fresh one takes its place.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/storage/Statement.h"
#include "engine/storage/detail/Connection.h"

namespace engine {

class Database {
public:
    // Opens the file at path, creating it and its missing folders. A file that is not a database,
    // is damaged or holds another application's tables is moved to "<path>.corrupt-<UTC time>"
    // (the error is logged with both paths) and replaced by a fresh database. Throws
    // std::runtime_error, naming the path and SQLite's message, when not even a fresh database
    // can be opened there (no permission, locked by another process, disk failure).
    explicit Database(std::filesystem::path path);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // "$XDG_DATA_HOME/delve/save.db", else "$HOME/.local/share/delve/save.db"; unset, empty and
    // relative variables are skipped, and the account's home folder is the last resort.
    static std::filesystem::path DefaultPath();

    const std::filesystem::path& Path() const { return path_; }

    // One statement, compiled once per SQL text and reused afterwards. Bind every value that
    // varies as a parameter; never build it into the text.
    Statement Prepare(std::string_view sql);

    // SQLite's full consistency check: "ok", or its findings, one per line.
    std::string IntegrityCheck();

private:
    std::filesystem::path path_;
    detail::Connection connection_;
    // Declared after the connection so that the cached statements are finalized before it closes.
    std::map<std::string, StatementPool, std::less<>> idleStatements_;
};

}  // namespace engine
