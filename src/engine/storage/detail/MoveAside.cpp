/*
 * Renames a database file to a free, time-stamped name and then lets its side files follow.
 * FreeName settles on one base name before anything is touched, and both the main file and the
 * side files are renamed from that base, so they keep matching names. A failed rename throws and
 * does not undo the renames made before it.
 */
#include "engine/storage/detail/MoveAside.h"

#include <fmt/format.h>

#include <array>
#include <ctime>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace engine::detail {
namespace {

constexpr std::array<std::string_view, 3> kSideFileSuffixes{"-wal", "-shm", "-journal"};
// Far more than can ever pile up; it only keeps the search for a free name finite.
constexpr int kMaximumAttempts = 10000;

// Fields are zero-padded so that the names sort by time: 5 March 2024, 07:08:09 UTC gives
// "20240305T070809Z". tm_year counts from 1900 and tm_mon from 0, hence the two additions.
std::string UtcStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    return std::filesystem::path(path.string() + std::string(suffix));
}

bool IsTaken(const std::filesystem::path& candidate) {
    std::error_code ignored;
    // symlink_status looks at the link itself, so a dangling symlink also makes the name taken.
    if (std::filesystem::exists(std::filesystem::symlink_status(candidate, ignored))) {
        return true;
    }
    // A leftover side file rules the name out too: the later rename could replace it, or SQLite
    // could pair it with the wrong database.
    for (std::string_view suffix : kSideFileSuffixes) {
        if (std::filesystem::exists(
                std::filesystem::symlink_status(WithSuffix(candidate, suffix), ignored))) {
            return true;
        }
    }
    return false;
}

std::filesystem::path FreeName(const std::filesystem::path& path,
                               std::chrono::system_clock::time_point now) {
    const std::string base = path.string() + ".corrupt-" + UtcStamp(now);
    for (int attempt = 1; attempt <= kMaximumAttempts; ++attempt) {
        const std::filesystem::path candidate(attempt == 1 ? base
                                                           : fmt::format("{}-{}", base, attempt));
        if (!IsTaken(candidate)) {
            return candidate;
        }
    }
    throw std::runtime_error(fmt::format("no free name to move {} aside", path.string()));
}

void Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error) {
        throw std::runtime_error(
            fmt::format("cannot move {} to {}: {}", from.string(), to.string(), error.message()));
    }
}

}  // namespace

std::filesystem::path MoveAside(const std::filesystem::path& path,
                                std::chrono::system_clock::time_point now) {
    const std::filesystem::path aside = FreeName(path, now);
    Rename(path, aside);
    for (std::string_view suffix : kSideFileSuffixes) {
        const std::filesystem::path sideFile = WithSuffix(path, suffix);
        std::error_code ignored;
        // Side files exist only in some journal modes or after an unclean close, so a missing one
        // is skipped, while one that is there must move.
        if (std::filesystem::exists(std::filesystem::symlink_status(sideFile, ignored))) {
            Rename(sideFile, WithSuffix(aside, suffix));
        }
    }
    return aside;
}

}  // namespace engine::detail
