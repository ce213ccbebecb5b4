// The library's own files, build.json and layers.json, are checked when it starts; names given to
// it never reach outside their content folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "support/TempDirectory.h"

namespace engine::testing {
namespace {

using ::testing::HasSubstr;

// Each row names which of the two files is written, its text, and the path and problem the error
// must report. The path is empty only for text that does not parse.
struct LibraryFileCase {
    const char* name;
    const char* file;
    const char* text;
    const char* pointer;
    const char* problem;
};

void PrintTo(const LibraryFileCase& c, std::ostream* out) {
    *out << c.name;
}

class LibraryFileTest : public ::testing::TestWithParam<LibraryFileCase> {};

TEST_P(LibraryFileTest, StartingWithABrokenFileIsAnError) {
    const LibraryFileCase& c = GetParam();
    // A new directory for each row, so the broken file is the only one the library can find and no
    // row affects another.
    TempDirectory root;
    root.Write(c.file, c.text);
    // Left empty: these two files are checked without any component or asset type being
    // registered.
    TypeRegistry types;
    try {
        // The check happens in the constructor, so a broken file means there is no library at all,
        // not one that fails later.
        ContentLibrary library(root.path(), types);
        FAIL() << "the library accepted " << c.file;
    } catch (const ContentError& error) {
        // Built from the folder's own name and the file, without the path leading to the folder.
        EXPECT_EQ(error.file(), (root.path().filename() / c.file).string());
        EXPECT_EQ(error.jsonPath(), c.pointer);
        EXPECT_THAT(error.problem(), HasSubstr(c.problem));
    }
}

// Column 19 in the malformed row is the last character of "B", the string that follows without a
// comma. The layer 4294967304 is 2^32 + 8: cut down to 32 bits it would become 8 and pass, so the
// range has to be checked before narrowing.
INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryFileTest,
    ::testing::Values(
        LibraryFileCase{"BuildListMalformed", "build.json", "{\"scenes\": [\"A\" \"B\"]}", "",
                        "line 1, column 19"},
        LibraryFileCase{"BuildListNotAnObject", "build.json", R"(["A"])", "/scenes",
                        "expected an array of scene names"},
        LibraryFileCase{"BuildListWithoutScenes", "build.json", R"({"levels": []})", "/scenes",
                        "expected an array of scene names"},
        LibraryFileCase{"SceneNameNotAString", "build.json", R"({"scenes": ["A", 2]})", "/scenes/1",
                        "expected a scene name, got number 2"},
        LibraryFileCase{"SceneNameLeavingTheFolder", "build.json", R"({"scenes": ["../A"]})",
                        "/scenes/0", "expected a scene name"},
        LibraryFileCase{"LayersNotAnObject", "layers.json", R"({"layers": ["Trap"]})", "/layers",
                        "expected an object of layer names to numbers"},
        LibraryFileCase{"LayerNotANumber", "layers.json", R"({"layers": {"Trap": "8"}})",
                        "/layers/Trap", "expected a layer number 0..31, got string \"8\""},
        LibraryFileCase{"LayerTooHigh", "layers.json", R"({"layers": {"Trap": 32}})",
                        "/layers/Trap", "expected a layer number 0..31"},
        LibraryFileCase{"LayerBeyondAnInt", "layers.json", R"({"layers": {"Trap": 4294967304}})",
                        "/layers/Trap", "expected a layer number 0..31"},
        LibraryFileCase{"NegativeLayer", "layers.json", R"({"layers": {"Trap": -1}})",
                        "/layers/Trap", "expected a layer number 0..31"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LibraryNameTest, SceneAndTemplateNamesStayInsideTheirFolders) {
    TempDirectory root;
    // What "../Escape" would reach from scenes/ or templates/ if the name were not checked.
    root.Write("content/Escape.json", R"({"name": "Escape", "objects": []})");
    TypeRegistry types;
    // Rooted one level down, so that the file the names aim for is outside scenes/ and templates/
    // but really exists. A missing check would then load it instead of merely failing to find it.
    ContentLibrary library(root.path() / "content", types);
    // Besides climbing with "..", the names cover an empty one, an absolute one, and backslashes,
    // which separate folders on some platforms.
    for (const char* name : {"../Escape", "a/../../Escape", "", "/Escape", "a\\..\\Escape"}) {
        try {
            library.BuildScene(name, 0);
            ADD_FAILURE() << "built scene " << name;
        } catch (const ContentError& error) {
            EXPECT_THAT(error.problem(), HasSubstr("not a valid scene name")) << name;
        }
        try {
            // The second argument says who asked for the template, and the error repeats it in
            // parentheses so that the user of a bad name can be found.
            library.LoadTemplate(name, "a test");
            ADD_FAILURE() << "loaded template " << name;
        } catch (const ContentError& error) {
            EXPECT_THAT(error.problem(), HasSubstr("not a valid template name (used by a test)"))
                << name;
        }
    }
}

// These names contain nothing forbidden, so they pass as names and the failure comes from the file
// system itself.
TEST(LibraryNameTest, NamesTooLongForTheFileSystemAreMissingContent) {
    TempDirectory root;
    TypeRegistry types;
    ContentLibrary library(root.path(), types);
    // Common file systems allow 255 bytes for one name. Looking up a longer one can be an error
    // instead of a plain "not found", and it must still surface as a ContentError and not as a
    // file system exception.
    const std::string name(300, 'n');
    EXPECT_THROW(library.BuildScene(name, 0), ContentError);
    EXPECT_THROW(library.LoadTemplate(name), ContentError);
    EXPECT_THROW(library.LoadAsset(name), ContentError);
    // LoadBytes does not throw for a missing resource, so here the same failure has to become an
    // empty result.
    EXPECT_EQ(library.LoadBytes(name), std::nullopt);
}

}  // namespace
}  // namespace engine::testing
