// The rock tool's library file: records written and read back unchanged, errors that name the
// file and tell a broken stream from a missing one, and writes that never leave a partial file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FileIo.h"
#include "LibraryFile.h"
#include "support/TempDirectory.h"

namespace rocktool {
namespace {

namespace fs = std::filesystem;
using engine::nrbf::SerializedMesh;

const fs::path kNrbfFixtures = fs::path(DELVE_TEST_FIXTURES) / "nrbf";

// Turns a failed read into its message. The fallback text contains none of the fragments the tests
// look for, so a read that unexpectedly succeeds fails their checks.
std::string ErrorOf(const fs::path& file) {
    try {
        ReadLibraryFile(file);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

TEST(LibraryFileTest, WrittenRecordsReadBackUnchanged) {
    engine::testing::TempDirectory folder;
    // The first mesh fills all four arrays; the second has none, which shows that an empty mesh
    // keeps its place in the list instead of being dropped.
    const std::vector<SerializedMesh> meshes{
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
         {0, 1, 2},
         {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}},
         {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}},
        {},
    };
    WriteLibraryFile(folder.path() / "lib.bytes", meshes);
    EXPECT_EQ(ReadLibraryFile(folder.path() / "lib.bytes"), meshes);
}

TEST(LibraryFileTest, ErrorsNameTheFileAndWhatIsWrongWithIt) {
    engine::testing::TempDirectory folder;
    const fs::path text = folder.Write("notes.txt", "these are not meshes");
    EXPECT_NE(ErrorOf(text).find(text.string() + " is not a rock library file: "),
              std::string::npos)
        << ErrorOf(text);
    // Plain text is already wrong at its first byte, so the reported position is 0.
    EXPECT_NE(ErrorOf(text).find("offset 0"), std::string::npos) << ErrorOf(text);

    const fs::path cut = kNrbfFixtures / "truncated_one_tri.bin";
    EXPECT_NE(ErrorOf(cut).find("is not a rock library file"), std::string::npos) << ErrorOf(cut);

    EXPECT_NE(ErrorOf(folder.path() / "missing.bytes").find("cannot read"), std::string::npos);
    // The folder itself is passed as the file, which must give its own message.
    EXPECT_NE(ErrorOf(folder.path()).find("it is a folder"), std::string::npos);
}

TEST(LibraryFileTest, WritesReplaceWholeFilesAndLeaveNothingBehindOnFailure) {
    engine::testing::TempDirectory folder;
    // The old text is longer than the new one, so writing over it in place without truncating
    // would leave a tail after the three expected bytes.
    const fs::path file = folder.Write("out.txt", "old and longer text");
    WriteFileAtomically(file, std::string_view("new"));
    EXPECT_EQ(ReadFileBytes(file), (std::vector<std::uint8_t>{'n', 'e', 'w'}));

    // The parent folder "no" does not exist, so the write has to throw.
    EXPECT_THROW(WriteFileAtomically(folder.path() / "no" / "folder.txt", std::string_view("x")),
                 std::runtime_error);
    std::size_t entries = 0;
    // The walk is recursive and counts folders as well: a leftover temporary file, or a folder
    // "no" created on the way, would raise the count to 2.
    for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u) << "only out.txt";
}

}  // namespace
}  // namespace rocktool
