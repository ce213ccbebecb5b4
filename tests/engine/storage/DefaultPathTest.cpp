/*
 * Checks Database::DefaultPath against a table of environments: an absolute XDG_DATA_HOME wins,
 * then a non-empty HOME, then the home folder of the user's account entry. Each row sets or unsets
 * both variables through scoped guards, which put the earlier values back before the next row
 * starts.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/storage/Database.h"

namespace engine {
namespace {

// Sets or unsets one environment variable for its lifetime and restores the earlier value.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string before Apply runs, because setenv may invalidate the pointer from
        // getenv. If the variable was unset, earlier_ stays empty and the destructor unsets it
        // again.
        if (const char* earlier = std::getenv(name)) {
            earlier_ = earlier;
        }
        Apply(value);
    }
    ~ScopedEnvironment() { Apply(earlier_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            // The last argument 1 lets setenv replace an existing value.
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

    // Only the pointer is kept, so the name must outlive the guard; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> earlier_;
};

// Reads the account entry and not HOME, so the expected value does not depend on a variable under
// test.
std::string AccountHome() {
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

struct PathCase {
    std::string name;
    // nullopt means unset, while "" means set but empty; the rows expect both to fall through to
    // the next source.
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
};

TEST(DefaultPathTest, FollowsXdgDataHomeThenHome) {
    const std::vector<PathCase> cases = {
        {"xdg set", "/data/xdg", "/home/miner", "/data/xdg/delve/save.db"},
        {"xdg with trailing slash", "/data/xdg/", "/home/miner", "/data/xdg/delve/save.db"},
        {"xdg unset", std::nullopt, "/home/miner", "/home/miner/.local/share/delve/save.db"},
        {"xdg empty", "", "/home/miner", "/home/miner/.local/share/delve/save.db"},
        {"xdg relative", "data", "/home/miner", "/home/miner/.local/share/delve/save.db"},
        {"xdg set, home unset", "/data/xdg", std::nullopt, "/data/xdg/delve/save.db"},
        {"both unset", std::nullopt, std::nullopt, AccountHome() + "/.local/share/delve/save.db"},
        {"both empty", "", "", AccountHome() + "/.local/share/delve/save.db"},
    };
    for (const PathCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        ScopedEnvironment xdg("XDG_DATA_HOME", entry.xdgDataHome);
        ScopedEnvironment home("HOME", entry.home);
        // Normalizing both sides removes differences of spelling, such as a doubled slash after
        // "/data/xdg/".
        EXPECT_EQ(Database::DefaultPath().lexically_normal(),
                  std::filesystem::path(entry.expected).lexically_normal());
    }
}

}  // namespace
}  // namespace engine
