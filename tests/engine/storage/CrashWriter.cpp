// Helper of the crash test: writes numbered values into the save database at argv[1], starting at
// index argv[2], until it is killed. After both writes of an index have returned it prints the
// index on its own line and flushes, so the test knows exactly which writes were acknowledged.
#include <fmt/format.h>

#include <charconv>
#include <cstdio>
#include <exception>
#include <limits>
#include <string_view>

#include "engine/storage/Database.h"
#include "engine/storage/KeyValueStore.h"

namespace {

// The test kills the writer long before this; the cap only ends an orphaned writer.
constexpr int kMaximumWrites = 1000000;

int WriteUntilKilled(const char* path, int first) {
    engine::Database database(path);
    engine::KeyValueStore store(database);
    for (int i = first; i < first + kMaximumWrites; ++i) {
        if (!store.Save(fmt::format("k{}", i), i) ||
            !store.Save(fmt::format("s{}", i), fmt::format("value {}", i))) {
            return 1;
        }
        std::printf("%d\n", i);
        if (std::fflush(stdout) != 0) {
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 0;
    const std::string_view start = argc == 3 ? argv[2] : "";
    const auto parsed = std::from_chars(start.data(), start.data() + start.size(), first);
    if (argc != 3 || parsed.ec != std::errc() || parsed.ptr != start.data() + start.size() ||
        first < 0 || first > std::numeric_limits<int>::max() - kMaximumWrites) {
        std::fprintf(stderr, "usage: storage_crash_writer <database path> <first index>\n");
        return 2;
    }
    try {
        return WriteUntilKilled(argv[1], first);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "storage_crash_writer: %s\n", error.what());
        return 1;
    }
}
