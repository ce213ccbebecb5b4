// Raw-bytes resources are read whole, byte for byte; a missing resource, or a name that would
// leave the Resources folder, gives nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "ContentTypes.h"
#include "support/TempDirectory.h"
#include "support/TestEngine.h"

namespace engine::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An expected value of nothing means no resource, while an empty Bytes means a resource of length
// zero. The two must not be mixed up, and the optional keeps them apart.
struct BytesCase {
    const char* name;
    const char* resource;
    std::optional<Bytes> expected;
};

void PrintTo(const BytesCase& c, std::ostream* out) {
    *out << c.name;
}

// The length is given because the first byte is zero: measured as a C string this would be empty.
// The line endings would show a read in text mode on platforms that translate them.
constexpr std::string_view kBinary("\x00\xff\x10\n\r\x80 end", 9);

class BytesTest : public ::testing::TestWithParam<BytesCase> {
protected:
    void SetUp() override {
        root.Write("content/Resources/Blob.bytes", kBinary);
        root.Write("content/Resources/Empty.bytes", "");
        root.Write("content/Resources/Deep/Inner.bytes", "inner");
        // A folder whose name matches a resource, to check that existing on disk is not enough.
        std::filesystem::create_directories(root.path() / "content/Resources/Folder.bytes");
        // Where the unsafe names below would lead if they were not refused.
        root.Write("content/Outside.bytes", "outside");
        // Two levels above Resources, where "../../Outside" leads.
        root.Write("Outside.bytes", "outside");
        // Where a backslash is an ordinary character this is a real file inside Resources, so the
        // name has to be refused for what it contains and not because no file is found.
        root.Write("content/Resources/..\\Outside.bytes", "outside");
    }

    TempDirectory root;
    TestEngine engine{root.path() / "content", RegisterContentTypes};
};

TEST_P(BytesTest, ReadsTheResourceOrNothing) {
    const BytesCase& c = GetParam();
    // Compares optionals: nothing equals only nothing, so an empty result for a missing resource
    // would fail.
    EXPECT_EQ(engine.content().LoadBytes(c.resource), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BytesTest,
    ::testing::Values(BytesCase{"Binary", "Blob", Bytes(kBinary.begin(), kBinary.end())},
                      BytesCase{"Empty", "Empty", Bytes{}},
                      BytesCase{"InASubfolder", "Deep/Inner", Bytes{'i', 'n', 'n', 'e', 'r'}},
                      BytesCase{"Missing", "Nothing", std::nullopt},
                      BytesCase{"AFolderIsNoResource", "Folder", std::nullopt},
                      BytesCase{"ParentFolder", "../Outside", std::nullopt},
                      BytesCase{"TwoUp", "../../Outside", std::nullopt},
                      BytesCase{"HiddenParent", "Deep/../../Outside", std::nullopt},
                      BytesCase{"Backslash", "..\\Outside", std::nullopt},
                      BytesCase{"NoName", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused name gives the caller the same empty result as a missing resource, so the log entry is
// what explains it.
TEST(BytesLogTest, RefusedNamesAreLogged) {
    TempDirectory root;
    TestEngine engine(root.path(), RegisterContentTypes);
    LogCapture log;
    EXPECT_EQ(engine.content().LoadBytes("../x"), std::nullopt);
    EXPECT_TRUE(log.ContainsError("'../x' is not a valid resource name")) << log.Joined();
}

}  // namespace
}  // namespace engine::testing
