/*
 * Checks PreferencesStore, which keeps int values by key in the same database file as
 * KeyValueStore: round trips, defaults, replacing, deleting and service lookup. Each test opens
 * its own database through the fixture and puts the store on top. Where both stores are used
 * together, the tests show that equal keys in the two do not touch each other.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PreferencesStore.h"

namespace engine {
namespace {

using storagetest::TempDirectory;

struct PreferenceCase {
    std::string key;
    int value;
};

// Covers both ends of the int range, zero, which is also GetInt's own default, and keys that are
// empty, not ASCII or contain quotes.
std::vector<PreferenceCase> PreferenceCases() {
    return {
        {"Money", 1250},
        {"LevelIndex", 0},
        {"ColumnProgress", -4},
        {"min", std::numeric_limits<int>::min()},
        {"max", std::numeric_limits<int>::max()},
        {"", 7},
        {"Ступень ⛏", 3},
        {"it's \"quoted\"", 11},
    };
}

class PreferencesStoreTest : public ::testing::Test {
protected:
    TempDirectory folder_;
    std::filesystem::path path_ = folder_.File("save.db");
};

TEST_F(PreferencesStoreTest, ValuesRoundTripAndSurviveReopening) {
    const std::vector<PreferenceCase> cases = PreferenceCases();
    {
        // Closed at the end of the block, so that the second round of reads depends on the file
        // alone.
        Database database(path_);
        PreferencesStore preferences(database);
        for (const PreferenceCase& entry : cases) {
            EXPECT_TRUE(preferences.SetInt(entry.key, entry.value));
        }
        for (const PreferenceCase& entry : cases) {
            EXPECT_TRUE(preferences.HasKey(entry.key)) << entry.key;
            // ~value flips all bits and so differs from value for any int: ~1250 is -1251, and
            // ~min is max, where negating min would overflow. A fallback to the default cannot
            // look like a hit.
            EXPECT_EQ(preferences.GetInt(entry.key, ~entry.value), entry.value) << entry.key;
        }
    }
    Database reopened(path_);
    PreferencesStore preferences(reopened);
    for (const PreferenceCase& entry : cases) {
        EXPECT_EQ(preferences.GetInt(entry.key, ~entry.value), entry.value) << entry.key;
    }
}

TEST_F(PreferencesStoreTest, MissingKeyGivesTheDefault) {
    Database database(path_);
    PreferencesStore preferences(database);
    // GetInt without a default answers 0 for a missing key, so HasKey is the way to tell that from
    // a stored 0.
    EXPECT_FALSE(preferences.HasKey("TutorialCompleted"));
    EXPECT_EQ(preferences.GetInt("TutorialCompleted"), 0);
    EXPECT_EQ(preferences.GetInt("TutorialCompleted", -8), -8);
}

TEST_F(PreferencesStoreTest, SettingAgainReplacesTheValue) {
    Database database(path_);
    PreferencesStore preferences(database);
    ASSERT_TRUE(preferences.SetInt("Money", 10));
    ASSERT_TRUE(preferences.SetInt("Money", 25));
    EXPECT_EQ(preferences.GetInt("Money"), 25);
}

TEST_F(PreferencesStoreTest, DeleteKeyRemovesOnlyThatKey) {
    Database database(path_);
    PreferencesStore preferences(database);
    ASSERT_TRUE(preferences.SetInt("LevelIndex", 2));
    // "SubLevelIndex" contains "LevelIndex", so a delete that matched part of a key would remove
    // both.
    ASSERT_TRUE(preferences.SetInt("SubLevelIndex", 5));
    EXPECT_TRUE(preferences.DeleteKey("LevelIndex"));
    EXPECT_FALSE(preferences.HasKey("LevelIndex"));
    EXPECT_EQ(preferences.GetInt("LevelIndex", -1), -1);
    EXPECT_EQ(preferences.GetInt("SubLevelIndex"), 5);
    // Success here means that the delete ran, not that the key existed.
    EXPECT_TRUE(preferences.DeleteKey("never set"));
}

TEST_F(PreferencesStoreTest, PreferencesAndKeyValuesAreSeparate) {
    Database database(path_);
    PreferencesStore preferences(database);
    KeyValueStore values(database);
    // Both stores use the key "Money", one with an int and one with a string. Sharing rows would
    // make the later write replace the earlier one.
    ASSERT_TRUE(preferences.SetInt("Money", 40));
    ASSERT_TRUE(values.Save("Money", std::string("not a preference")));
    ASSERT_TRUE(values.Save("PassedLevels", 6));

    EXPECT_EQ(preferences.GetInt("Money"), 40);
    EXPECT_EQ(values.Load("Money", std::string()), "not a preference");
    // Looks from the other side: a key saved only as a key value must not show up as a preference.
    EXPECT_FALSE(preferences.HasKey("PassedLevels"));

    // Clears the preferences alone; the two key values below must outlast it.
    EXPECT_TRUE(preferences.DeleteAll());
    EXPECT_FALSE(preferences.HasKey("Money"));
    EXPECT_EQ(values.Load("Money", std::string()), "not a preference");
    EXPECT_EQ(values.Load("PassedLevels", 0), 6);

    // Set again because DeleteAll removed it, to check that deleting the key value leaves the
    // preference in place.
    ASSERT_TRUE(preferences.SetInt("Money", 1));
    EXPECT_TRUE(values.Delete("Money"));
    EXPECT_EQ(preferences.GetInt("Money"), 1);
}

TEST_F(PreferencesStoreTest, DeleteAllOnEmptyStoreSucceeds) {
    Database database(path_);
    PreferencesStore preferences(database);
    // Having nothing to delete is not a failure.
    EXPECT_TRUE(preferences.DeleteAll());
    ASSERT_TRUE(preferences.SetInt("a", 1));
    ASSERT_TRUE(preferences.SetInt("b", 2));
    EXPECT_TRUE(preferences.DeleteAll());
    EXPECT_FALSE(preferences.HasKey("a"));
    EXPECT_FALSE(preferences.HasKey("b"));
}

TEST_F(PreferencesStoreTest, ValueBeyondIntGivesTheDefaultAndLogs) {
    Database database(path_);
    PreferencesStore preferences(database);
    // Inserted with SQL because SetInt takes an int and cannot write 2 to the 40th. Cutting that
    // number to its low 32 bits would give 0, so the default 3 also shows that it is rejected and
    // not truncated.
    database.Prepare("INSERT INTO preferences VALUES ('Money', 1099511627776)").Run();
    LogCapture log;
    EXPECT_EQ(preferences.GetInt("Money", 3), 3);
    EXPECT_TRUE(log.ContainsError("'Money'")) << log.Joined();
}

TEST_F(PreferencesStoreTest, IsReachableAsServiceWhileAlive) {
    Database database(path_);
    // The database alone provides no instance; the store registers itself and is gone again once
    // the block ends.
    EXPECT_FALSE(PreferencesStore::HasInstance());
    {
        PreferencesStore preferences(database);
        EXPECT_EQ(&PreferencesStore::Instance(), &preferences);
    }
    EXPECT_FALSE(PreferencesStore::HasInstance());
}

}  // namespace
}  // namespace engine
