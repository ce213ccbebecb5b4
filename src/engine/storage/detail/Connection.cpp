/*
 * Opens the SQLite connection and compiles or runs SQL on it, turning SQLite's result codes into
 * StorageError. Open configures the connection before handing it out, so later calls report
 * extended codes and wait for locks. Prepare is for a single statement that will be kept and
 * reused, Execute for parameterless text run at once.
 */
#include "engine/storage/detail/Connection.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "engine/storage/StorageError.h"

namespace engine::detail {
namespace {

// Long enough to ride out a checkpoint or a second instance finishing a write, short enough that
// a stuck lock is reported instead of freezing the game.
constexpr int kBusyTimeoutMilliseconds = 2000;

// Semicolons count as blank, so "SELECT 1; ;" still passes as one statement, while a comment after
// the semicolon does not.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n;") == std::string_view::npos;
}

}  // namespace

void Connection::Closer::operator()(sqlite3* connection) const noexcept {
    // The v2 close accepts statements that are not yet finalized and delays the real closing until
    // the last of them is gone.
    sqlite3_close_v2(connection);
}

Connection Connection::Open(const std::filesystem::path& path) {
    sqlite3* raw = nullptr;
    const int resultCode =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite hands out a connection even when opening fails; it must be closed either way.
    std::unique_ptr<sqlite3, Closer> handle(raw);
    if (resultCode != SQLITE_OK) {
        const char* message = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(resultCode);
        throw StorageError(resultCode, message);
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMilliseconds);
    return Connection(std::move(handle));
}

StatementHandle Connection::Prepare(std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int resultCode =
        sqlite3_prepare_v3(handle_.get(), sql.data(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &raw, &tail);
    // Owned before the checks below, so a statement that compiled is finalized when the text after
    // it is rejected.
    StatementHandle statement(raw);
    if (resultCode != SQLITE_OK) {
        throw StorageError(resultCode,
                           fmt::format("{} (in \"{}\")", sqlite3_errmsg(handle_.get()), sql));
    }
    // SQLite compiles only the first statement and points tail past it: "SELECT 1; SELECT 2"
    // leaves " SELECT 2" and throws. Empty text compiles to a null statement without an error,
    // hence the separate null test.
    const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
    if (statement == nullptr || !IsBlank(rest)) {
        throw std::invalid_argument(
            fmt::format("expected exactly one SQL statement, got \"{}\"", sql));
    }
    return statement;
}

void Connection::Execute(std::string_view sql) {
    // sqlite3_exec expects a terminating zero, which a string_view does not promise.
    const std::string text(sql);
    char* message = nullptr;
    const int resultCode = sqlite3_exec(handle_.get(), text.c_str(), nullptr, nullptr, &message);
    if (resultCode != SQLITE_OK) {
        // The message is copied first because SQLite allocated it and it must be freed before the
        // throw.
        std::string description = message != nullptr ? message : sqlite3_errstr(resultCode);
        sqlite3_free(message);
        throw StorageError(resultCode, fmt::format("{} (in \"{}\")", description, sql));
    }
}

void Connection::SetCheckpointOnClose(bool enabled) {
    // SQLite's switch is phrased as a prohibition, so the flag is inverted: enabled passes 0.
    const int resultCode = sqlite3_db_config(handle_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE,
                                             enabled ? 0 : 1, nullptr);
    if (resultCode != SQLITE_OK) {
        throw StorageError(resultCode, sqlite3_errmsg(handle_.get()));
    }
}

}  // namespace engine::detail
