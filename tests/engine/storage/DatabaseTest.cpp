/*
 * Exercises Database against real files in a temporary folder: how it opens, creates, reopens and
 * refuses paths, and how Prepare, binding and the statement cache behave. Each test takes its own
 * folder and path from the fixture, opens a Database there and, where rows matter, layers
 * KeyValueStore or PreferencesStore over it. Tests about persistence end an inner scope, which
 * closes the first connection, before they open the path again. A LogCapture made before the step
 * under test shows whether that step logged errors.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "engine/base/Log.h"
#include "engine/storage/Database.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PreferencesStore.h"
#include "engine/storage/StorageError.h"

namespace engine {
namespace {

using storagetest::TempDirectory;
using storagetest::WriteFile;

std::string JournalMode(Database& database) {
    Statement statement = database.Prepare("PRAGMA journal_mode");
    return statement.Step() ? statement.Text(0) : std::string();
}

class DatabaseTest : public ::testing::Test {
protected:
    TempDirectory folder_;
    // Built from folder_, so it must stay declared after it: members are initialized in
    // declaration order.
    std::filesystem::path path_ = folder_.File("save.db");
};

TEST_F(DatabaseTest, FreshDatabaseUsesWalAndPassesIntegrityCheck) {
    // Declared before the database so that it is already in place while the constructor runs.
    LogCapture log;
    Database database(path_);
    EXPECT_EQ(database.Path(), path_);
    EXPECT_TRUE(std::filesystem::exists(path_));
    EXPECT_EQ(JournalMode(database), "wal");
    EXPECT_EQ(database.IntegrityCheck(), "ok");
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Joined();
}

TEST_F(DatabaseTest, CreatesMissingParentFolders) {
    const std::filesystem::path nested = folder_.File("a") / "b" / "c" / "save.db";
    Database database(nested);
    KeyValueStore store(database);
    // A successful save shows that the nested file is a working database and not just a created
    // entry.
    EXPECT_TRUE(store.Save("k", 1));
    EXPECT_TRUE(std::filesystem::is_regular_file(nested));
}

TEST_F(DatabaseTest, ReopeningKeepsBothStores) {
    {
        // The scope destroys both stores and then the database, so the values read further down
        // come from the file and not from state held by the first connection.
        Database database(path_);
        KeyValueStore values(database);
        PreferencesStore preferences(database);
        ASSERT_TRUE(values.Save("PassedLevels", 12));
        ASSERT_TRUE(preferences.SetInt("Money", 300));
    }
    LogCapture log;
    Database reopened(path_);
    KeyValueStore values(reopened);
    PreferencesStore preferences(reopened);
    EXPECT_EQ(values.Load("PassedLevels", 0), 12);
    EXPECT_EQ(preferences.GetInt("Money"), 300);
    // MoveAside gives names that begin with this prefix. An empty list shows that the intact file
    // was reopened in place and not set aside and replaced.
    EXPECT_TRUE(folder_.EntriesStartingWith("save.db.corrupt").empty());
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Joined();
}

// Each write commits on its own: a second connection sees it at once, with no open transaction
// left behind on the first.
TEST_F(DatabaseTest, WritesAreCommittedOneByOne) {
    Database first(path_);
    Database second(path_);
    KeyValueStore writer(first);
    PreferencesStore preferenceWriter(first);
    ASSERT_TRUE(writer.Save("ReloadsCount", 5));
    ASSERT_TRUE(preferenceWriter.SetInt("LevelIndex", 9));

    KeyValueStore reader(second);
    PreferencesStore preferenceReader(second);
    EXPECT_EQ(reader.Load("ReloadsCount", 0), 5);
    EXPECT_EQ(preferenceReader.GetInt("LevelIndex"), 9);
    // Now the other direction: a write transaction still open on the first connection would block
    // this save, and an old read snapshot there would make the next Load return 5 instead of 6.
    ASSERT_TRUE(reader.Save("ReloadsCount", 6));
    EXPECT_EQ(writer.Load("ReloadsCount", 0), 6);
}

TEST_F(DatabaseTest, EmptyFileIsTakenAsAFreshDatabase) {
    // SQLite takes a zero-length file as a database without tables, so this must not be treated as
    // damage.
    WriteFile(path_, "");
    LogCapture log;
    Database database(path_);
    KeyValueStore store(database);
    EXPECT_TRUE(store.Save("k", 1));
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Joined();
    EXPECT_TRUE(folder_.EntriesStartingWith("save.db.corrupt").empty());
}

// Other engine parts (the analytics log) keep tables of their own in the same file.
TEST_F(DatabaseTest, TablesAddedByOtherEnginePartsAreKept) {
    {
        // Closing this connection before the reopening puts the foreign table through the whole
        // opening path, where a schema check could otherwise reject or drop it.
        Database database(path_);
        database.Prepare("CREATE TABLE analytics (name TEXT, value REAL)").Run();
        database.Prepare("INSERT INTO analytics VALUES ('Level 1', 2.5)").Run();
    }
    LogCapture log;
    Database reopened(path_);
    Statement count = reopened.Prepare("SELECT count(*) FROM analytics");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.Integer(0), 1);
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Joined();
}

TEST_F(DatabaseTest, UnopenablePathsThrowNamingThePath) {
    // Two ways for a path to be unusable: a parent that is a regular file, so no folder can be
    // made under it, and a path that is itself a folder.
    WriteFile(folder_.File("plain-file"), "x");
    std::filesystem::create_directory(folder_.File("a-folder"));
    const std::vector<std::filesystem::path> paths = {
        folder_.File("plain-file") / "save.db",
        folder_.File("a-folder"),
    };
    for (const std::filesystem::path& path : paths) {
        SCOPED_TRACE(path.string());
        try {
            Database database(path);
            // Reached only if the constructor returned, which would otherwise go unnoticed because
            // the catch block is then skipped.
            ADD_FAILURE() << "opened a database at an unusable path";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos)
                << error.what();
        }
        // A folder cannot be opened as a database, but that must not be mistaken for a damaged
        // file and renamed out of the way.
        EXPECT_TRUE(folder_.EntriesStartingWith("a-folder.corrupt").empty());
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder_.File("a-folder")));
}

TEST_F(DatabaseTest, PrepareAcceptsExactlyOneStatement) {
    Database database(path_);
    // Wrong statement counts and wrong SQL are told apart: two statements or none give
    // invalid_argument, while text that SQLite cannot parse gives StorageError. A closing
    // semicolon followed by blanks does not count as a second statement.
    EXPECT_THROW(database.Prepare("SELECT 1; SELECT 2"), std::invalid_argument);
    EXPECT_THROW(database.Prepare("  ;  "), std::invalid_argument);
    EXPECT_THROW(database.Prepare("SELEC 1"), StorageError);
    EXPECT_NO_THROW(database.Prepare("SELECT 1;  "));
}

TEST_F(DatabaseTest, BindingBeyondTheParametersThrows) {
    Database database(path_);
    Statement statement = database.Prepare("SELECT ?1");
    // The SQL has the single parameter ?1, so index 2 is the first one out of range.
    EXPECT_THROW(statement.BindInteger(2, 1), StorageError);
}

// A cached statement is handed back reset and unbound, and the same SQL can be in use twice.
TEST_F(DatabaseTest, CachedStatementsAreResetAndCanBeNested) {
    Database database(path_);
    PreferencesStore preferences(database);
    for (const char* key : {"a", "b", "c"}) {
        ASSERT_TRUE(preferences.SetInt(key, 1));
    }
    // One constant for all three Prepare calls, so that they ask for the same SQL text; ORDER BY
    // makes the expected list independent of row order.
    constexpr std::string_view kSql = "SELECT key FROM preferences WHERE key >= ?1 ORDER BY key";
    std::vector<std::string> outer;
    {
        // Lives only in this block, so that by the last Prepare it has been given back with a
        // binding it once carried.
        Statement statement = database.Prepare(kSql);
        statement.BindText(1, "a");
        while (statement.Step()) {
            outer.push_back(statement.Text(0));
            // Prepared while the outer statement is still stepping. If both shared one cursor,
            // binding "c" here would disturb the outer loop, which has to go on through a, b and
            // c.
            Statement inner = database.Prepare(kSql);
            inner.BindText(1, "c");
            ASSERT_TRUE(inner.Step());
            EXPECT_EQ(inner.Text(0), "c");
        }
    }
    EXPECT_EQ(outer, (std::vector<std::string>{"a", "b", "c"}));

    // Unbound, ?1 is NULL and matches nothing: a leftover binding would match all three rows.
    Statement again = database.Prepare(kSql);
    EXPECT_FALSE(again.Step());
}

}  // namespace
}  // namespace engine
