/*
 * Checks how types get in and out of KeyValueStore through ValueCodec: types that nlohmann::json
 * can convert, an enum with its own codec, and the built-in codecs called directly. A codec's
 * Encode turns a value into a StoredValue on Save, and Decode turns it back on Load. When either
 * throws, the store logs the error; Save then returns false and Load returns the default.
 */
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "engine/storage/KeyValueStore.h"

// A game-side type stored through nlohmann::json's to_json/from_json.
struct MiningRecord {
    int column = 0;
    std::string stage;
    std::vector<float> damage;

    bool operator==(const MiningRecord&) const = default;
};
// Has to stand in the type's own namespace, where argument-dependent lookup finds the generated
// functions. Reading back throws if one of the listed fields is absent.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(MiningRecord, column, stage, damage)

// A game-side type with a codec of its own: kept as its name, under its own type name.
enum class Difficulty { Easy, Hard };

// Must be declared before the first use of the codec for Difficulty, which here is the
// static_assert on Storable.
template <>
struct engine::ValueCodec<Difficulty> {
    // Recorded with the value and compared on Load, so changing it would make rows saved earlier
    // unreadable as this type.
    static constexpr std::string_view kTypeName = "difficulty";
    static StoredValue Encode(Difficulty value) {
        return std::string(value == Difficulty::Easy ? "easy" : "hard");
    }
    static Difficulty Decode(const StoredValue& stored) {
        const std::string& name = StoredText(stored);
        if (name == "easy") {
            return Difficulty::Easy;
        }
        if (name == "hard") {
            return Difficulty::Hard;
        }
        // Throwing is how a codec rejects a value; Load turns it into the default and a log entry.
        throw std::runtime_error("unknown difficulty " + name);
    }
};

namespace engine {
namespace {

using storagetest::TempDirectory;

// Checked at compile time, so a type that wrongly gains or loses a codec stops the build instead
// of failing a test.
static_assert(Storable<MiningRecord>);
static_assert(Storable<std::vector<int>>);
static_assert(Storable<Difficulty>);
static_assert(!Storable<unsigned>, "types without a codec must not compile into the store");
static_assert(!Storable<const char*>);

class ValueCodecTest : public ::testing::Test {
protected:
    TempDirectory folder_;
    // The store refers to the database, so this order matters: the store is built after it and
    // destroyed before it.
    Database database_{folder_.File("save.db")};
    KeyValueStore store_{database_};
};

TEST_F(ValueCodecTest, JsonConvertibleTypesRoundTrip) {
    // The quotes in stage need escaping in JSON, and 1.5 and -0.25 are exact in binary, so
    // comparing with == is sound.
    const MiningRecord record{4, "Stage \"2\"", {1.5f, -0.25f}};
    const std::vector<int> levels{3, 1, 4, 1, 5};
    const std::map<std::string, int> counts{{"gold", 2}, {"", 0}};
    ASSERT_TRUE(store_.Save("record", record));
    ASSERT_TRUE(store_.Save("levels", levels));
    ASSERT_TRUE(store_.Save("counts", counts));

    EXPECT_EQ(store_.Load("record", MiningRecord{}), record);
    EXPECT_EQ(store_.Load("levels", std::vector<int>{}), levels);
    EXPECT_EQ(store_.Load("counts", std::map<std::string, int>{}), counts);
    EXPECT_EQ(store_.Load("absent", levels), levels);
}

TEST_F(ValueCodecTest, JsonOfAnotherShapeGivesTheDefaultAndLogs) {
    ASSERT_TRUE(store_.Save("levels", std::vector<int>{1, 2}));
    LogCapture log;
    const MiningRecord fallback{1, "fallback", {}};
    // An array has no column, stage or damage, so the conversion throws inside Load, which must
    // answer with the fallback and not let the exception out.
    EXPECT_EQ(store_.Load("levels", fallback), fallback);
    EXPECT_TRUE(log.ContainsError("'levels'")) << log.Joined();
}

TEST_F(ValueCodecTest, JsonIsNotReadableAsString) {
    ASSERT_TRUE(store_.Save("levels", std::vector<int>{1, 2}));
    LogCapture log;
    EXPECT_EQ(store_.Load("levels", std::string("none")), "none");
    EXPECT_TRUE(log.ContainsError("json")) << log.Joined();
}

TEST_F(ValueCodecTest, ValueThatCannotBeEncodedIsReportedAndNotStored) {
    LogCapture log;
    // nlohmann::json refuses to write text that is not UTF-8.
    EXPECT_FALSE(store_.Save("names", std::vector<std::string>{"ok", "\xff\xfe"}));
    EXPECT_TRUE(log.ContainsError("'names'")) << log.Joined();
    // Encoding fails before a row is written, so the key must not exist, not even with the valid
    // "ok" part.
    EXPECT_FALSE(store_.Exists("names"));
}

TEST_F(ValueCodecTest, CustomCodecRoundTripsUnderItsOwnTypeName) {
    ASSERT_TRUE(store_.Save("difficulty", Difficulty::Hard));
    EXPECT_EQ(store_.Load("difficulty", Difficulty::Easy), Difficulty::Hard);

    LogCapture log;
    // The enum is kept as text, but under the type name "difficulty", so reading it as a string is
    // still a type mismatch.
    EXPECT_EQ(store_.Load("difficulty", std::string("x")), "x");
    EXPECT_TRUE(log.ContainsError("difficulty")) << log.Joined();
}

TEST_F(ValueCodecTest, CustomCodecThatRejectsTheStoredValueGivesTheDefault) {
    // The type name is right, so the row passes the type check and reaches Decode, which does not
    // know "nightmare". Its message has to appear in the log.
    Statement insert = database_.Prepare(
        "INSERT INTO key_values VALUES ('difficulty', 'difficulty', 'nightmare')");
    insert.Run();
    LogCapture log;
    EXPECT_EQ(store_.Load("difficulty", Difficulty::Easy), Difficulty::Easy);
    EXPECT_TRUE(log.ContainsError("unknown difficulty nightmare")) << log.Joined();
}

// Wrapping each call in a function without a result lets codecs of different types share one
// table.
struct RejectedCase {
    std::string name;
    std::function<void()> decode;
};

TEST(BuiltInCodecTest, DecodeRejectsValuesThatCannotBeTheType) {
    // The numbers lie just outside each range: 1 << 31 is 2147483648, one above the int maximum,
    // and -(1 << 31) - 1 is one below the minimum. Floats are stored as their 32-bit pattern, so
    // -1 and 1 << 32 are no valid patterns. A bool is 0 or 1 only.
    const std::vector<RejectedCase> cases = {
        {"int above range", [] { ValueCodec<int>::Decode(std::int64_t{1} << 31); }},
        {"int below range", [] { ValueCodec<int>::Decode(-(std::int64_t{1} << 31) - 1); }},
        {"int from text", [] { ValueCodec<int>::Decode(std::string("1")); }},
        {"int64 from text", [] { ValueCodec<std::int64_t>::Decode(std::string("1")); }},
        {"bool from 2", [] { ValueCodec<bool>::Decode(std::int64_t{2}); }},
        {"float from negative bits", [] { ValueCodec<float>::Decode(std::int64_t{-1}); }},
        {"float from 33 bits", [] { ValueCodec<float>::Decode(std::int64_t{1} << 32); }},
        {"double from text", [] { ValueCodec<double>::Decode(std::string("1.0")); }},
        {"string from number", [] { ValueCodec<std::string>::Decode(std::int64_t{1}); }},
        {"json from bad text", [] { ValueCodec<std::vector<int>>::Decode(std::string("[1,")); }},
    };
    for (const RejectedCase& entry : cases) {
        EXPECT_ANY_THROW(entry.decode()) << entry.name;
    }
}

TEST(BuiltInCodecTest, DecodeAcceptsTheEdgesOfEachRange) {
    EXPECT_EQ(ValueCodec<int>::Decode((std::int64_t{1} << 31) - 1), 2147483647);
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int.
    EXPECT_EQ(ValueCodec<int>::Decode(-(std::int64_t{1} << 31)), -2147483647 - 1);
    // The highest 32-bit pattern is a NaN, which is unequal to itself, so the bits are compared
    // instead of the floats.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ValueCodec<float>::Decode(std::int64_t{0xffffffff})),
              0xffffffffu);
    EXPECT_TRUE(ValueCodec<bool>::Decode(std::int64_t{1}));
    EXPECT_FALSE(ValueCodec<bool>::Decode(std::int64_t{0}));
}

}  // namespace
}  // namespace engine
