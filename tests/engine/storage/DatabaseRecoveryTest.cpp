/*
 * Damages save files in different ways, opens them through Database and checks that the unusable
 * file is moved to a "save.db.corrupt-" name with its bytes unchanged while a fresh, working save
 * takes its place. The helpers either write raw bytes or spoil a valid save made through Database
 * itself. Block scopes matter here: they decide when a connection closes, and so whether commits
 * sit in the main file or in SQLite's -wal file beside it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "engine/base/Log.h"
#include "engine/storage/Database.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PreferencesStore.h"

namespace engine {
namespace {

using storagetest::ReadFile;
using storagetest::TempDirectory;
using storagetest::WriteFile;

// Writes a real save with enough rows to span many pages, closed so that it is one file.
void WriteRealSave(const std::filesystem::path& path) {
    Database database(path);
    KeyValueStore store(database);
    for (int i = 0; i < 400; ++i) {
        // About 80,000 bytes of values in all, each a run of one letter that cycles through the
        // alphabet. A failed assertion leaves only this helper, not the calling test.
        ASSERT_TRUE(store.Save("key " + std::to_string(i), std::string(200, 'a' + i % 26)));
    }
}

// In the damage cases the path does not exist yet, so opening it creates a valid save whose tables
// the statements then change.
void RunOnSave(const std::filesystem::path& path, const std::vector<std::string>& statements) {
    Database database(path);
    for (const std::string& sql : statements) {
        // Each statement is prepared only after the one before has run: SQLite would refuse to
        // compile CREATE TABLE key_values while the old table still exists.
        database.Prepare(sql).Run();
    }
}

// The moved-aside database files, without their side files: SQLite may have added empty ones
// while it looked at the rejected file, and they move along with it.
std::vector<std::string> MovedAsideDatabases(const TempDirectory& folder) {
    std::vector<std::string> names = folder.EntriesStartingWith("save.db.corrupt-");
    std::erase_if(names, [](const std::string& name) {
        return name.ends_with("-wal") || name.ends_with("-shm");
    });
    return names;
}

// One way to spoil a save: damage gets a path with no file yet and must leave an unusable, closed
// file there.
struct DamageCase {
    std::string name;
    std::function<void(const std::filesystem::path&)> damage;
};

// The first four cases break the bytes. The last four leave a sound SQLite file that is not a
// usable save, which a check of the file's integrity alone would accept.
std::vector<DamageCase> DamageCases() {
    return {
        {"garbage bytes",
         [](const std::filesystem::path& path) {
             std::string bytes;
             for (int i = 0; i < 5000; ++i) {
                 // Looks random but is the same on every run: the values start 0, 138, 25 and stay
                 // below 251.
                 bytes += static_cast<char>((i * 7919) % 251);
             }
             WriteFile(path, bytes);
         }},
        {"text file", [](const auto& path) { WriteFile(path, "levels passed: 12\n"); }},
        {"truncated database",
         [](const std::filesystem::path& path) {
             WriteRealSave(path);
             // The first half survives, so the file still begins like a database but lacks pages
             // it refers to.
             std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
         }},
        {"overwritten pages",
         [](const std::filesystem::path& path) {
             WriteRealSave(path);
             std::string bytes = ReadFile(path);
             // Skips the first 4096 bytes, SQLite's default page size, so the header stays
             // readable and the damage shows only further in.
             for (std::size_t i = 4096; i < bytes.size(); i += 3) {
                 bytes[i] = static_cast<char>(0xA5);
             }
             WriteFile(path, bytes);
         }},
        {"our table with other columns",
         [](const std::filesystem::path& path) {
             // The table name still matches, so only a look at the columns can reject this file.
             RunOnSave(path, {"DROP TABLE key_values", "CREATE TABLE key_values (key TEXT, x)"});
         }},
        {"our table with a missing column",
         [](const std::filesystem::path& path) {
             RunOnSave(path, {"ALTER TABLE key_values DROP COLUMN value"});
         }},
        {"another application's id",
         [](const std::filesystem::path& path) {
             RunOnSave(path, {"PRAGMA application_id = 1234"});
         }},
        {"another application's tables",
         [](const std::filesystem::path& path) {
             // With the id back at SQLite's default of 0, the foreign table is the only sign that
             // the file belongs to someone else.
             RunOnSave(path, {"DROP TABLE key_values", "DROP TABLE preferences",
                              "CREATE TABLE scores (name TEXT, score INTEGER)",
                              "PRAGMA application_id = 0"});
         }},
    };
}

class DatabaseRecoveryTest : public ::testing::Test {
protected:
    // Must stay declared before path_, whose initialiser uses it.
    TempDirectory folder_;
    std::filesystem::path path_ = folder_.File("save.db");
};

TEST_F(DatabaseRecoveryTest, UnusableFileIsMovedAsideIntactAndReplaced) {
    for (const DamageCase& entry : DamageCases()) {
        SCOPED_TRACE(entry.name);
        // A folder for each case, so that files moved aside by earlier cases do not add to the
        // count below.
        TempDirectory folder;
        const std::filesystem::path path = folder.File("save.db");
        entry.damage(path);
        // Taken after the damage and before Database opens the path, since opening puts a new file
        // there.
        const std::string original = ReadFile(path);

        // Set up before the Database, because recovery happens, and logs its error, while that is
        // being constructed.
        LogCapture log;
        {
            Database database(path);
            KeyValueStore store(database);
            PreferencesStore preferences(database);
            EXPECT_EQ(database.IntegrityCheck(), "ok");
            EXPECT_TRUE(store.Save("PassedLevels", 1));
            EXPECT_EQ(store.Load("PassedLevels", 0), 1);
            // WriteRealSave stores this key, so its absence shows that the new save starts empty
            // instead of keeping rows from the damaged one.
            EXPECT_FALSE(store.Exists("key 1"));
            EXPECT_TRUE(preferences.SetInt("Money", 5));
        }

        const std::vector<std::string> aside = MovedAsideDatabases(folder);
        ASSERT_EQ(aside.size(), 1u) << log.Joined();
        // The whole name must match: eight digits, T, six digits, Z and nothing after them.
        EXPECT_TRUE(
            std::regex_match(aside.front(), std::regex(R"(save\.db\.corrupt-\d{8}T\d{6}Z)")))
            << aside.front();
        const std::filesystem::path asidePath = folder.File(aside.front());
        EXPECT_EQ(ReadFile(asidePath), original);
        // One error for each recovery, naming both the original path and the new one, so the log
        // tells where the old data went.
        EXPECT_EQ(log.ErrorCount(), 1u) << log.Joined();
        EXPECT_TRUE(log.ContainsError(path.string())) << log.Joined();
        EXPECT_TRUE(log.ContainsError(asidePath.string())) << log.Joined();

        // The fresh save is a good one: opening it again moves nothing.
        LogCapture reopenLog;
        Database reopened(path);
        EXPECT_EQ(KeyValueStore(reopened).Load("PassedLevels", 0), 1);
        EXPECT_EQ(reopenLog.ErrorCount(), 0u) << reopenLog.Joined();
        EXPECT_EQ(MovedAsideDatabases(folder).size(), 1u);
    }
}

TEST_F(DatabaseRecoveryTest, SideFilesMoveWithTheDatabase) {
    WriteFile(path_, "not a database at all, just some words");
    WriteFile(folder_.File("save.db-wal"), "old log");
    WriteFile(folder_.File("save.db-shm"), "old index");
    {
        LogCapture log;
        Database database(path_);
        EXPECT_TRUE(KeyValueStore(database).Save("k", 1));
    }
    const std::vector<std::string> aside = folder_.EntriesStartingWith("save.db.corrupt-");
    ASSERT_EQ(aside.size(), 3u);
    // Expects the plain database name first, ahead of the same name with -wal or -shm added,
    // because the checks below append those suffixes to it.
    const std::filesystem::path asidePath = folder_.File(aside.front());
    EXPECT_EQ(ReadFile(asidePath), "not a database at all, just some words");
    EXPECT_EQ(ReadFile(asidePath.string() + "-wal"), "old log");
    // SQLite rebuilds the shared-memory index from the log when it opens a file, so only its
    // presence is kept, not its bytes.
    EXPECT_TRUE(std::filesystem::exists(asidePath.string() + "-shm"));
}

// A save whose main file is damaged while its WAL file still holds commits: the pair is moved
// aside untouched, so that the commits can still be rescued from the log.
TEST_F(DatabaseRecoveryTest, LogOfADamagedSaveIsNotFoldedIntoItOrDeleted) {
    // Built under another name, so that save.db does not exist until the copies below create it.
    WriteRealSave(folder_.File("base.db"));
    {
        Database database(folder_.File("base.db"));
        ASSERT_TRUE(KeyValueStore(database).Save("PassedLevels", 7));
        // Copied while the connection is open, the last commit lives in the log only.
        std::filesystem::copy_file(folder_.File("base.db"), path_);
        // Closing the last connection would fold the log into the main file and delete it, so both
        // files are copied inside this block.
        std::filesystem::copy_file(folder_.File("base.db-wal"), folder_.File("save.db-wal"));
    }
    const std::string log = ReadFile(folder_.File("save.db-wal"));
    // With an empty log, the comparison at the end would prove nothing.
    ASSERT_FALSE(log.empty());
    std::string damaged = ReadFile(path_);
    // The header survives, so SQLite could still take the file for a database and replay the log
    // into it; that is what must not happen.
    for (std::size_t i = 4096; i < damaged.size(); i += 3) {
        damaged[i] = static_cast<char>(0xA5);
    }
    WriteFile(path_, damaged);
    {
        LogCapture capture;
        Database database(path_);
        EXPECT_TRUE(capture.ContainsError(path_.string())) << capture.Joined();
    }
    const std::vector<std::string> aside = folder_.EntriesStartingWith("save.db.corrupt-");
    // No exact count here, since side files moved along with the database also match the prefix.
    ASSERT_FALSE(aside.empty());
    const std::filesystem::path asidePath = folder_.File(aside.front());
    EXPECT_EQ(ReadFile(asidePath), damaged);
    EXPECT_EQ(ReadFile(asidePath.string() + "-wal"), log);
}

TEST_F(DatabaseRecoveryTest, EachDamagedSaveGetsItsOwnName) {
    for (int i = 0; i < 3; ++i) {
        // Overwrites the fresh save that the round before left at this path. The rounds usually
        // finish within one second, the finest step of the time in the name, so the time alone
        // cannot keep the names apart.
        WriteFile(path_, "garbage " + std::to_string(i));
        LogCapture log;
        Database database(path_);
    }
    const std::vector<std::string> aside = folder_.EntriesStartingWith("save.db.corrupt-");
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    for (const std::string& name : aside) {
        contents.push_back(ReadFile(folder_.File(name)));
    }
    // Sorted because the order of the names need not follow the order of the rounds; what counts
    // is that none of the three contents was overwritten.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"garbage 0", "garbage 1", "garbage 2"}));
}

}  // namespace
}  // namespace engine
