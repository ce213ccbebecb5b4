#include "engine/storage/Database.h"

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <variant>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/StorageError.h"
#include "engine/storage/detail/MoveAside.h"
#include "engine/storage/detail/Schema.h"

namespace engine {
namespace {

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        if (!joined.empty()) {
            joined += '\n';
        }
        joined += line;
    }
    return joined;
}

void CreateParentFolders(const std::filesystem::path& path) {
    const std::filesystem::path parent = path.parent_path();
    if (parent.empty()) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) {
        throw std::runtime_error(fmt::format("cannot create the folder of the save database {}: {}",
                                             path.string(), error.message()));
    }
}

// WAL commits append to the log file and never rewrite the database in place, so a commit is
// atomic. With synchronous=NORMAL a commit is in the operating system's hands once the call
// returns: killing the process then loses nothing; only a power cut before the next checkpoint
// can undo the last commits, and even that never corrupts the file.
void Configure(detail::Connection& connection) {
    const std::vector<std::string> mode =
        Statement(connection.Prepare("PRAGMA journal_mode = WAL"), nullptr).CollectTexts(0);
    if (mode.empty() || mode.front() != "wal") {
        Log::Error(
            "save database: cannot switch to the WAL journal (mode is {}); writes stay "
            "atomic, but slower",
            mode.empty() ? "unknown" : mode.front());
    }
    connection.Execute("PRAGMA synchronous = NORMAL");
    detail::CreateMissingTables(connection);
}

// Either an open connection ready for use, or why the file's content cannot be used.
using OpenResult = std::variant<detail::Connection, std::string>;

// Errors that are not about the file's content (permissions, locks, a full disk) are thrown: a
// good save that is merely locked must never be moved aside.
OpenResult OpenChecked(const std::filesystem::path& path) {
    try {
        detail::Connection connection = detail::Connection::Open(path);
        // Until the file has passed, closing must not fold its WAL file into it or delete that
        // file: a rejected save is moved aside exactly as it was found.
        connection.SetCheckpointOnClose(false);
        const std::vector<std::string> findings =
            Statement(connection.Prepare("PRAGMA quick_check"), nullptr).CollectTexts(0);
        if (findings.size() != 1 || findings.front() != "ok") {
            return "quick_check failed: " + JoinLines(findings);
        }
        if (std::optional<std::string> problem = detail::FindSchemaProblem(connection)) {
            return *problem;
        }
        Configure(connection);
        connection.SetCheckpointOnClose(true);
        return connection;
    } catch (const StorageError& error) {
        if (error.IsDamagedFile()) {
            return std::string(error.what());
        }
        throw StorageError(error.Code(), fmt::format("cannot open the save database {}: {}",
                                                     path.string(), error.what()));
    }
}

detail::Connection OpenOrReplace(const std::filesystem::path& path) {
    CreateParentFolders(path);
    OpenResult opened = OpenChecked(path);
    if (const std::string* problem = std::get_if<std::string>(&opened)) {
        const std::filesystem::path aside =
            detail::MoveAside(path, std::chrono::system_clock::now());
        Log::Error("save database {} is unusable ({}); moved it to {} and starting afresh",
                   path.string(), *problem, aside.string());
        opened = OpenChecked(path);
        if (const std::string* again = std::get_if<std::string>(&opened)) {
            throw std::runtime_error(fmt::format("cannot create a fresh save database at {}: {}",
                                                 path.string(), *again));
        }
    }
    return std::move(std::get<detail::Connection>(opened));
}

// Only absolute paths count: a relative one would depend on the folder the game was started in.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0' || value[0] != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> AccountHome() {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(found->pw_dir);
}

std::filesystem::path DataHome() {
    if (std::optional<std::filesystem::path> xdg = AbsoluteFromEnvironment("XDG_DATA_HOME")) {
        return *xdg;
    }
    std::optional<std::filesystem::path> home = AbsoluteFromEnvironment("HOME");
    if (!home) {
        home = AccountHome();
    }
    if (!home) {
        throw std::runtime_error(
            "cannot find a folder for the save database: XDG_DATA_HOME and HOME are unset");
    }
    return *home / ".local" / "share";
}

}  // namespace

Database::Database(std::filesystem::path path)
    : path_(std::move(path)), connection_(OpenOrReplace(path_)) {}

std::filesystem::path Database::DefaultPath() {
    return DataHome() / "delve" / "save.db";
}

Statement Database::Prepare(std::string_view sql) {
    auto pool = idleStatements_.find(sql);
    if (pool == idleStatements_.end()) {
        pool = idleStatements_.emplace(std::string(sql), StatementPool{}).first;
    }
    StatementPool& idle = pool->second;
    if (idle.empty()) {
        return Statement(connection_.Prepare(sql), &idle);
    }
    StatementHandle handle = std::move(idle.back());
    idle.pop_back();
    return Statement(std::move(handle), &idle);
}

std::string Database::IntegrityCheck() {
    return JoinLines(Prepare("PRAGMA integrity_check").CollectTexts(0));
}

}  // namespace engine
