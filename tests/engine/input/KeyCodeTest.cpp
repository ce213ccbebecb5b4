/*
 * Checks that keys and their names map one to one in both directions, and that codes or names
 * outside the set are rejected without an error: naming gives "None", parsing gives no value.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/input/KeyCode.h"

namespace engine {
namespace {

TEST(KeyCode, EveryKeyHasAUniqueNameThatParsesBack) {
    std::set<std::string> names;
    // Index 0 is left out; each index from 1 to kKeyCodeCount - 1 must be a real key.
    for (std::size_t index = 1; index < kKeyCodeCount; ++index) {
        const auto key = static_cast<KeyCode>(index);
        const std::string name(KeyCodeName(key));
        EXPECT_TRUE(IsValidKey(key));
        EXPECT_NE(name, "None") << index;
        EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
        EXPECT_EQ(ParseKeyCode(name), key) << name;
    }
}

TEST(KeyCode, NamesOfWellKnownKeys) {
    EXPECT_EQ(KeyCodeName(KeyCode::A), "A");
    EXPECT_EQ(KeyCodeName(KeyCode::Alpha9), "Alpha9");
    EXPECT_EQ(KeyCodeName(KeyCode::BackQuote), "BackQuote");
    EXPECT_EQ(KeyCodeName(KeyCode::F12), "F12");
    EXPECT_EQ(KeyCodeName(KeyCode::RightAlt), "RightAlt");
}

TEST(KeyCode, CodesThatAreNotKeys) {
    for (const KeyCode code :
         {KeyCode::None, KeyCode::Count, static_cast<KeyCode>(-1), static_cast<KeyCode>(1000)}) {
        EXPECT_FALSE(IsValidKey(code));
        EXPECT_EQ(KeyCodeName(code), "None");
    }
    // Matching is case-sensitive, so "space" fails. "None" does not parse either, so the fallback
    // name never turns back into a key.
    for (const char* name : {"None", "Count", "", "space", "F13"}) {
        EXPECT_EQ(ParseKeyCode(name), std::nullopt) << name;
    }
}

}  // namespace
}  // namespace engine
