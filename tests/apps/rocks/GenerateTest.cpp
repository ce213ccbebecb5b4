// The generator and baker as the rock tool runs them: `generate` headless, and the editor's
// session driven headless through its commands. Both make the same rock from the same seed and
// settings, whatever sliders moved before; the rock sits on the ground; bad settings are refused
// before anything runs; and the editor reports what it cannot do instead of failing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ObjFile.h"
#include "RockEditor.h"
#include "ToolRun.h"
#include "rocks/RockTypes.h"
#include "support/TempDirectory.h"
#include "support/TestEngine.h"

namespace rocktool::testing {
namespace {

namespace fs = std::filesystem;
using RockTools::RockGenerator;

// The real library from the game's content, which each editor session copies into its own folder.
const fs::path kLibrary = fs::path(DELVE_CONTENT_DIR) / "Resources" / "RockBinary.bytes";

// Reads the raw bytes, with no line ends converted, so two files can be compared exactly. A file
// that cannot be opened gives an empty vector, so the exit code or the editor's status is checked
// before comparing.
std::vector<char> ReadChars(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The editor on an empty stage whose content holds the shipped rock library.
class EditorSession : public ::testing::Test {
protected:
    // The content folder has to be complete before the engine is built on it. The directories come
    // first because copy_file does not create missing parents.
    EditorSession() {
        fs::create_directories(folder_.path() / "content" / "Resources");
        fs::copy_file(kLibrary, folder_.path() / "content" / "Resources" / "RockBinary.bytes");
        engine_ = std::make_unique<engine::testing::TestEngine>(folder_.path() / "content",
                                                                RockTools::RegisterRockTypes);
        // The scene starts with no objects, so nothing but the editor's own work is on the stage.
        engine_->LoadText(R"({"objects": []})");
    }

    // The .obj path is where Export writes, and the .json path is the one SaveSettings and
    // LoadSettings use. Neither file exists at the start, so a test can tell whether the editor
    // wrote it.
    RockEditorDesc Desc(std::uint32_t seed, std::vector<SettingValue> settings) const {
        return {seed, std::move(settings), folder_.path() / "editor.obj",
                folder_.path() / "editor.json"};
    }

    // Steps frames until the bake is over; false when it never ends.
    bool FinishBake(RockEditor& editor) {
        // A bake moves on only as frames pass, so the engine steps and then the editor updates.
        // The limit of 200 frames turns a stuck bake into a failed assertion instead of a hang. A
        // bake that ended without a mesh also returns true, so callers check bakedMesh() next.
        for (int frame = 0; frame < 200 && editor.baking(); ++frame) {
            engine_->Step();
            editor.Update(0.0f);
        }
        return !editor.baking();
    }

    // Declared before engine_, so the folder is removed only after the engine reading from it is
    // gone.
    engine::testing::TempDirectory folder_;
    std::unique_ptr<engine::testing::TestEngine> engine_;
};

TEST_F(EditorSession, ExportsTheRockGenerateMakesFromTheSameSeedAndSettings) {
    const std::vector<SettingValue> start{{RockGenerator::FindSetting("radius"), 3.0f},
                                          {RockGenerator::FindSetting("density"), 90.0f}};
    RockEditor editor(Desc(7, start));
    editor.Start();
    ASSERT_NE(editor.generator(), nullptr);
    // Sliders dragged about and back: the passes ran in another order than generate runs them.
    const auto& tallness = *RockGenerator::FindSetting("tallness");
    const auto& radius = *RockGenerator::FindSetting("radius");
    // Tallness is left at 0.9, not put back, so the saved settings have to carry a value that was
    // not in the starting list.
    for (const float value : {0.1f, 0.5f, 0.9f}) {
        editor.SettingChanged(tallness, value);
    }
    editor.SettingReleased();
    // Radius goes to 4.5 and back to its starting 3, so the result must depend on where the
    // sliders end and not on how they got there.
    editor.SettingChanged(radius, 4.5f);
    editor.SettingChanged(radius, 3.0f);
    editor.SettingReleased();
    // This writes the editor.json that both generate runs below read, so it has to come after the
    // last slider change. The seed is handed over separately with --seed.
    editor.SaveSettings();
    ASSERT_FALSE(editor.statusIsError()) << editor.status();
    EXPECT_NE(editor.status().find("delve-rocks generate --settings"), std::string::npos);

    editor.Bake();
    ASSERT_TRUE(FinishBake(editor));
    ASSERT_NE(editor.bakedMesh(), nullptr) << editor.status();
    EXPECT_TRUE(editor.showingBaked());
    EXPECT_GT(editor.bakedMesh()->triangleCount(), 50u);
    for (const engine::Vector3& vertex : editor.bakedMesh()->vertices()) {
        // The small margin below zero allows for float rounding in vertices that rest on the
        // ground.
        ASSERT_GE(vertex.y, -1e-4f) << "nothing below the ground";
    }
    editor.Export();
    ASSERT_FALSE(editor.statusIsError()) << editor.status();

    const ToolRun generate = RunTool({"generate", "--settings", folder_.path() / "editor.json",
                                      "--seed", "7", "-o", folder_.path() / "generated.obj"});
    ASSERT_EQ(generate.exitCode, 0) << generate.output;
    EXPECT_NE(generate.output.find("wrote "), std::string::npos) << generate.output;
    // The comparison is byte for byte, so even a different vertex order or number format would
    // fail it.
    EXPECT_TRUE(ReadChars(folder_.path() / "generated.obj") ==
                ReadChars(folder_.path() / "editor.obj"))
        << "the editor's export differs from generate's rock";

    // Another seed, another rock.
    const ToolRun other = RunTool({"generate", "--settings", folder_.path() / "editor.json",
                                   "--seed", "8", "-o", folder_.path() / "other.obj"});
    ASSERT_EQ(other.exitCode, 0) << other.output;
    // The settings file is the same, so the seed alone accounts for the difference.
    EXPECT_FALSE(ReadChars(folder_.path() / "other.obj") ==
                 ReadChars(folder_.path() / "editor.obj"));
    // An empty or broken file would also differ from the export, so this makes sure the second one
    // holds a rock.
    EXPECT_GT(ReadObjFile(folder_.path() / "other.obj").triangleCount(), 50u);
}

TEST_F(EditorSession, ReportsWhatItCannotDoAndDropsAStaleBake) {
    RockEditor editor(Desc(3, {}));
    editor.Start();
    // Nothing has been baked yet, so the export must end in an error status and leave no file
    // behind.
    editor.Export();
    EXPECT_TRUE(editor.statusIsError());
    EXPECT_NE(editor.status().find("bake the rock first"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder_.path() / "editor.obj"));

    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // LoadSettings reads it.
    std::ofstream(folder_.path() / "editor.json") << R"({"radius": 12})";
    editor.LoadSettings();
    EXPECT_TRUE(editor.statusIsError());
    EXPECT_NE(editor.status().find("\"radius\" is 12"), std::string::npos) << editor.status();
    // No settings were passed to Desc, so 5 is the radius the generator started with. It must be
    // untouched, so an exact comparison is right.
    EXPECT_EQ(editor.generator()->radius, 5.0f) << "a refused file changes nothing";

    editor.Bake();
    ASSERT_TRUE(FinishBake(editor));
    // Without proof that a bake existed, the null after SetSeed would show nothing.
    ASSERT_NE(editor.bakedMesh(), nullptr);
    editor.SetSeed(4);
    EXPECT_EQ(editor.bakedMesh(), nullptr) << "the bake no longer shows the cluster";
    EXPECT_FALSE(editor.showingBaked());
    // With the bake dropped, the generator's own cluster has to be visible again.
    EXPECT_TRUE(editor.generator()->root.Get()->activeSelf());
}

// One row of the table below: what to pass to generate, and a piece of the output that shows it
// was refused for the right reason.
struct BadGenerate {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* settings;  // the settings file's text, or null for none
    // Added after the other arguments. Rows without settings text use it to pass their own
    // --settings or --library.
    std::vector<std::string> extra;
    const char* message;
};

// GoogleTest finds this by its name and argument type, and prints a failing row by its name
// instead of as raw bytes.
void PrintTo(const BadGenerate& bad, std::ostream* out) {
    *out << bad.name;
}

class GenerateBadInputTest : public ::testing::TestWithParam<BadGenerate> {};

TEST_P(GenerateBadInputTest, IsRefusedBeforeAnythingRuns) {
    engine::testing::TempDirectory folder;
    // The output goes to a fresh folder, so a rock.obj found there afterwards can only come from
    // this run.
    std::vector<std::string> arguments{"generate", "-o", (folder.path() / "rock.obj").string()};
    if (GetParam().settings != nullptr) {
        arguments.push_back("--settings");
        arguments.push_back(folder.Write("settings.json", GetParam().settings).string());
    }
    arguments.insert(arguments.end(), GetParam().extra.begin(), GetParam().extra.end());
    const ToolRun run = RunTool(arguments);
    EXPECT_NE(run.exitCode, 0);
    // Any failure gives a non-zero exit code, so the message is what ties the refusal to this
    // row's mistake.
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(folder.path() / "rock.obj"));
}

// The first three rows have their text written to a settings file: a wrong type, an unknown name
// and JSON that is cut off. The last two write none and point an option at a path that cannot be
// used. The lambda names the tests, as in
// Inputs/GenerateBadInputTest.IsRefusedBeforeAnythingRuns/Broken.
INSTANTIATE_TEST_SUITE_P(
    Inputs, GenerateBadInputTest,
    ::testing::Values(
        BadGenerate{"WrongType", R"({"wave": true})", {}, "setting \"wave\" must be a number"},
        BadGenerate{"Unknown", R"({"height": 1})", {}, "unknown setting \"height\""},
        BadGenerate{"Broken", R"({"wave": )", {}, "settings.json: not valid JSON"},
        BadGenerate{"MissingSettings",
                    nullptr,
                    {"--settings", "/no/such/settings.json"},
                    "cannot read /no/such/settings.json"},
        BadGenerate{"NotALibrary",
                    nullptr,
                    {"--library", "/etc/hostname"},
                    "/etc/hostname is not a rock library file"}),
    [](const ::testing::TestParamInfo<BadGenerate>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rocktool::testing
