/*
 * Checks how MoveAside renames a damaged database file: the new name adds ".corrupt-" and a UTC
 * time, then a counter if that name is in use, and side files move along. A fixed moment is passed
 * in, which lets the tests spell out the resulting names. The files hold plain words, so each can
 * be recognized by its content after the move.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "engine/storage/detail/MoveAside.h"

namespace engine::detail {
namespace {

using engine::storagetest::ReadFile;
using engine::storagetest::TempDirectory;
using engine::storagetest::WriteFile;

// 2024-01-02 03:04:05 UTC.
constexpr std::chrono::system_clock::time_point kMoment{std::chrono::seconds{1704164645}};

struct NameCase {
    std::string name;
    std::vector<std::string> existing;
    std::string expected;
};

TEST(MoveAsideTest, PicksTheFirstFreeName) {
    // The first copy has no number and the counter starts at 2. In the last row only a "-wal" name
    // is in use, yet the plain name is passed over: a moved side file would collide with the
    // earlier one there.
    const std::vector<NameCase> cases = {
        {"free", {}, "save.db.corrupt-20240102T030405Z"},
        {"taken", {"save.db.corrupt-20240102T030405Z"}, "save.db.corrupt-20240102T030405Z-2"},
        {"taken twice",
         {"save.db.corrupt-20240102T030405Z", "save.db.corrupt-20240102T030405Z-2"},
         "save.db.corrupt-20240102T030405Z-3"},
        {"side file taken",
         {"save.db.corrupt-20240102T030405Z-wal"},
         "save.db.corrupt-20240102T030405Z-2"},
    };
    for (const NameCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A new folder per row, because all rows use the same moment and their names would
        // otherwise clash.
        TempDirectory folder;
        for (const std::string& name : entry.existing) {
            // The content repeats the name, so an earlier copy that was overwritten or swapped is
            // noticed.
            WriteFile(folder.File(name), "earlier: " + name);
        }
        WriteFile(folder.File("save.db"), "damaged");

        const std::filesystem::path aside = MoveAside(folder.File("save.db"), kMoment);

        EXPECT_EQ(aside, folder.File(entry.expected));
        EXPECT_EQ(ReadFile(aside), "damaged");
        EXPECT_FALSE(std::filesystem::exists(folder.File("save.db")));
        for (const std::string& name : entry.existing) {
            EXPECT_EQ(ReadFile(folder.File(name)), "earlier: " + name);
        }
    }
}

TEST(MoveAsideTest, SideFilesFollowUnderTheSameName) {
    TempDirectory folder;
    WriteFile(folder.File("save.db"), "main");
    // SQLite finds a write-ahead log or journal by the database's name plus a suffix, so these
    // files must keep matching the moved one. No "-shm" file is made here, and none may appear.
    WriteFile(folder.File("save.db-wal"), "wal");
    WriteFile(folder.File("save.db-journal"), "journal");

    const std::filesystem::path aside = MoveAside(folder.File("save.db"), kMoment);

    EXPECT_EQ(ReadFile(aside.string() + "-wal"), "wal");
    EXPECT_EQ(ReadFile(aside.string() + "-journal"), "journal");
    EXPECT_FALSE(std::filesystem::exists(aside.string() + "-shm"));
    // The new names start with "save.db." and not "save.db-", so this counts only side files left
    // behind.
    EXPECT_EQ(folder.EntriesStartingWith("save.db-").size(), 0u);
}

TEST(MoveAsideTest, MissingFileThrowsWithItsPath) {
    TempDirectory folder;
    const std::filesystem::path missing = folder.File("save.db");
    try {
        MoveAside(missing, kMoment);
        ADD_FAILURE() << "moved a file that does not exist";
    } catch (const std::runtime_error& error) {
        // Filesystem exceptions derive from std::runtime_error as well, so the path in the message
        // is the real requirement.
        EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos);
    }
}

}  // namespace
}  // namespace engine::detail
