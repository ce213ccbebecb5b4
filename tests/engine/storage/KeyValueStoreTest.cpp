/*
 * Checks KeyValueStore over a real database file: values of the StoredSample types come back bit
 * for bit, a wrong type or a damaged row gives the caller's default and a log entry, and
 * replacing, deleting and service lookup keep to their rules. Most cases sit in tables of
 * StoredSample variants, and std::visit turns each one into a Save or Load with its concrete type.
 * Loads that should find a value pass a different one as the default, so that falling back cannot
 * pass for success.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "StoredSample.h"
#include "TestFiles.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {
namespace {

using storagetest::OtherThan;
using storagetest::SameValue;
using storagetest::StoredSample;
using storagetest::TempDirectory;

// The key also describes the case in failure output. Keys must be unique, since all rows are saved
// before the first is read back.
struct RoundTripCase {
    std::string key;
    StoredSample value;
};

// Values sit where a lossy route would show: 1 << 40 does not fit an int, "0012" would become 12
// if kept as a number, and a NaN payload is easily lost in text. The keys are cases too. "Int
// Zero" differs from "int zero" only in letter case, so a case-blind key would replace 0 with 1.
// Strings with an embedded NUL need their explicit length, 3 or 10, because the constructor would
// otherwise stop at the NUL.
std::vector<RoundTripCase> RoundTripCases() {
    using Int = std::numeric_limits<int>;
    using Int64 = std::numeric_limits<std::int64_t>;
    using Float = std::numeric_limits<float>;
    using Double = std::numeric_limits<double>;
    return {
        {"int zero", 0},
        {"int negative", -17},
        {"int min", Int::min()},
        {"int max", Int::max()},
        {"int64 beyond int", std::int64_t{1} << 40},
        {"int64 min", Int64::min()},
        {"int64 max", Int64::max()},
        {"float tenth", 0.1f},
        {"float negative", -123.456f},
        {"float negative zero", -0.0f},
        {"float max", Float::max()},
        {"float lowest", Float::lowest()},
        {"float smallest subnormal", Float::denorm_min()},
        {"float minus infinity", -Float::infinity()},
        {"float nan with payload", std::bit_cast<float>(std::uint32_t{0x7fc01234})},
        {"double tenth", 0.1},
        {"double negative zero", -0.0},
        {"double max", Double::max()},
        {"double lowest", Double::lowest()},
        {"double smallest subnormal", Double::denorm_min()},
        {"double infinity", Double::infinity()},
        {"double negative nan with payload",
         std::bit_cast<double>(std::uint64_t{0xfff8000000000abc})},
        {"bool true", true},
        {"bool false", false},
        {"string", std::string("hello")},
        {"string empty", std::string()},
        {"string unicode", std::string("Grüße, 世界 🎮")},
        {"string with NUL", std::string("a\0b", 3)},
        {"string digits", std::string("0012")},
        {"string quotes", std::string("it's \"quoted\"'); DROP TABLE key_values; --")},
        {"string long", std::string(100000, 'x')},
        {"", 42},
        {"ключ", std::string("значение")},
        {"🗝️", 3.5f},
        {"'; DROP TABLE key_values; --", true},
        {"key \"with\" 'quotes'", std::int64_t{-5}},
        {std::string("nul\0inside", 10), 9},
        {"Int Zero", 1},
    };
}

// Used both before and after reopening, so the two passes apply the same checks.
void ExpectStored(const KeyValueStore& store, const RoundTripCase& entry) {
    SCOPED_TRACE("key '" + entry.key + "'");
    EXPECT_TRUE(store.Exists(entry.key));
    std::visit(
        [&](const auto& expected) {
            // The default is made to differ from the expected value: 0 gets 1, true gets false,
            // "hello" gets "hello?". A missing or unreadable row therefore fails the comparison.
            const auto loaded = store.Load(entry.key, OtherThan(expected));
            // Plain == would not do: a NaN is unequal to itself, and -0.0 equals 0.0.
            EXPECT_TRUE(SameValue(loaded, expected));
        },
        entry.value);
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    TempDirectory folder_;
    std::filesystem::path path_ = folder_.File("save.db");
};

TEST_F(KeyValueStoreTest, EveryTypeRoundTripsExactlyAndSurvivesReopening) {
    const std::vector<RoundTripCase> cases = RoundTripCases();
    LogCapture log;
    {
        Database database(path_);
        KeyValueStore store(database);
        // Everything is saved before anything is checked, so a save that damages another key's row
        // shows up.
        for (const RoundTripCase& entry : cases) {
            std::visit([&](const auto& value) { EXPECT_TRUE(store.Save(entry.key, value)); },
                       entry.value);
        }
        for (const RoundTripCase& entry : cases) {
            ExpectStored(store, entry);
        }
    }
    // The first store and database are gone by now, so this pass reads what reached the file.
    Database reopened(path_);
    KeyValueStore store(reopened);
    for (const RoundTripCase& entry : cases) {
        ExpectStored(store, entry);
    }
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Joined();
}

TEST_F(KeyValueStoreTest, MissingKeyGivesTheDefaultOfEveryTypeWithoutError) {
    Database database(path_);
    KeyValueStore store(database);
    LogCapture log;
    for (const RoundTripCase& entry : RoundTripCases()) {
        SCOPED_TRACE(entry.key);
        std::visit(
            [&](const auto& value) {
                // Here the default is the sample itself, which shows that it is handed back
                // unchanged, down to the bits of a NaN.
                EXPECT_TRUE(SameValue(store.Load("never saved", value), value));
            },
            entry.value);
    }
    EXPECT_FALSE(store.Exists("never saved"));
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Joined();
}

TEST_F(KeyValueStoreTest, StringLiteralsAreStoredAsStrings) {
    Database database(path_);
    KeyValueStore store(database);
    EXPECT_TRUE(store.Save("name", "Digger"));
    // A literal works both as value and as default. The row is an ordinary string, as the
    // std::string load at the end shows.
    EXPECT_EQ(store.Load("name", "nobody"), "Digger");
    EXPECT_EQ(store.Load("absent", "nobody"), "nobody");
    EXPECT_EQ(store.Load("name", std::string("nobody")), "Digger");
}

TEST_F(KeyValueStoreTest, SavingAgainReplacesValueAndType) {
    Database database(path_);
    KeyValueStore store(database);
    ASSERT_TRUE(store.Save("level", 3));
    ASSERT_TRUE(store.Save("level", 4));
    EXPECT_EQ(store.Load("level", 0), 4);
    // Replaces the type along with the value: the key now holds a string, and the int 4 is gone.
    ASSERT_TRUE(store.Save("level", std::string("four")));
    EXPECT_EQ(store.Load("level", std::string()), "four");
    // Made after the matching loads, so that what it catches comes from the mistyped one.
    LogCapture log;
    EXPECT_EQ(store.Load("level", -1), -1);
    EXPECT_TRUE(log.ContainsError("level"));
}

TEST_F(KeyValueStoreTest, DeleteRemovesOnlyThatKey) {
    Database database(path_);
    KeyValueStore store(database);
    ASSERT_TRUE(store.Save("a", 1));
    ASSERT_TRUE(store.Save("b", 2));
    EXPECT_TRUE(store.Exists("a"));

    EXPECT_TRUE(store.Delete("a"));
    EXPECT_FALSE(store.Exists("a"));
    EXPECT_EQ(store.Load("a", 99), 99);
    EXPECT_TRUE(store.Exists("b"));
    EXPECT_EQ(store.Load("b", 99), 2);

    // Deleting a key without a row still reports success, so the result does not tell whether
    // anything was removed.
    EXPECT_TRUE(store.Delete("never saved"));
    EXPECT_TRUE(store.Delete("a"));
}

// readAs gives both the type to ask for and the default, so it must differ from stored as a value
// too: with 12 stored, the wrong read passes 7. The two type names are the words expected in the
// log.
struct MismatchCase {
    std::string name;
    StoredSample stored;
    StoredSample readAs;
    std::string storedType;
    std::string readType;
};

// The recorded type decides, not whether the value would fit: an int 12 read as int64 gives the
// default 7, although the conversion would lose nothing.
TEST_F(KeyValueStoreTest, ReadingAsAnotherTypeGivesTheDefaultAndLogsBothTypes) {
    const std::vector<MismatchCase> cases = {
        {"string as int", std::string("12"), 7, "string", "int"},
        {"int as string", 12, std::string("fallback"), "int", "string"},
        {"int as int64", 12, std::int64_t{7}, "int", "int64"},
        {"int64 as int", std::int64_t{12}, 7, "int64", "int"},
        {"int as bool", 1, false, "int", "bool"},
        {"bool as int", true, 7, "bool", "int"},
        {"float as double", 1.5f, 2.5, "float", "double"},
        {"double as float", 1.5, 2.5f, "double", "float"},
        {"float as int", 1.0f, 7, "float", "int"},
    };
    Database database(path_);
    KeyValueStore store(database);
    for (const MismatchCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::visit([&](const auto& value) { ASSERT_TRUE(store.Save(entry.name, value)); },
                   entry.stored);
        // A new capture per row, made after the save, so that the count of one belongs to this
        // single load.
        LogCapture log;
        std::visit(
            [&](const auto& fallback) {
                EXPECT_TRUE(SameValue(store.Load(entry.name, fallback), fallback));
            },
            entry.readAs);
        EXPECT_EQ(log.ErrorCount(), 1u) << log.Joined();
        EXPECT_TRUE(log.ContainsError("'" + entry.name + "'")) << log.Joined();
        EXPECT_TRUE(log.ContainsError(entry.storedType)) << log.Joined();
        EXPECT_TRUE(log.ContainsError(entry.readType)) << log.Joined();
        // A wrong read leaves the stored value alone.
        std::visit(
            [&](const auto& value) {
                EXPECT_TRUE(SameValue(store.Load(entry.name, OtherThan(value)), value));
            },
            entry.stored);
    }
}

// The insert takes the key as ?1 and spells out the type name and the value.
struct DamagedRowCase {
    std::string name;
    std::string insertSql;
};

// Rows that only an outside edit of the file can produce: the store must shrug them off.
TEST_F(KeyValueStoreTest, DamagedRowsGiveTheDefaultAndLogTheKey) {
    // Each row claims to be an 'int' but holds something else: 1099511627776 is 2 to the 40th, far
    // above the int maximum of 2147483647, and the others are text, a fraction and a blob. The
    // type name matches, so the value itself has to be checked.
    const std::vector<DamagedRowCase> cases = {
        {"int too large", "INSERT INTO key_values VALUES (?1, 'int', 1099511627776)"},
        {"int stored as text", "INSERT INTO key_values VALUES (?1, 'int', 'twelve')"},
        {"real value", "INSERT INTO key_values VALUES (?1, 'int', 1.5)"},
        {"blob value", "INSERT INTO key_values VALUES (?1, 'int', x'0102')"},
    };
    Database database(path_);
    KeyValueStore store(database);
    for (const DamagedRowCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Written with plain SQL, past Save, which takes a typed value and could not produce such
        // a row.
        Statement insert = database.Prepare(entry.insertSql);
        insert.BindText(1, entry.name);
        insert.Run();
        LogCapture log;
        EXPECT_EQ(store.Load(entry.name, -3), -3);
        EXPECT_TRUE(log.ContainsError("'" + entry.name + "'")) << log.Joined();
    }
}

TEST_F(KeyValueStoreTest, IsReachableAsServiceWhileAlive) {
    Database database(path_);
    // Constructing a Database alone does not register the service; it lasts as long as the store
    // object in the inner scope.
    EXPECT_FALSE(KeyValueStore::HasInstance());
    {
        KeyValueStore store(database);
        EXPECT_EQ(&KeyValueStore::Instance(), &store);
    }
    EXPECT_FALSE(KeyValueStore::HasInstance());
}

}  // namespace
}  // namespace engine
