// A broken asset file is a ContentError naming the file, the JSON path and the problem, and leaves
// nothing cached: the same name loads once its file is fixed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "ContentTypes.h"
#include "support/TempDirectory.h"
#include "support/TestEngine.h"

namespace engine::testing {
namespace {

using ::testing::HasSubstr;

// Each row is the text of one settings file and the error that loading it must give. The pointer
// is the JSON path to the faulty value; it is empty when the file is absent or cannot be parsed,
// as there is no document to point into.
struct AssetErrorCase {
    const char* name;
    std::optional<const char*> text;  // nothing: the file does not exist
    const char* pointer;
    const char* problem;
};

void PrintTo(const AssetErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class AssetErrorTest : public ::testing::TestWithParam<AssetErrorCase> {
protected:
    // Runs after the engine member has been constructed, so the template appears on disk with the
    // engine already up. It is there for the row that refers to a template where an asset is
    // wanted.
    void SetUp() override { root.Write("templates/Box.json", R"({"name": "Box"})"); }

    // Must stay declared before the engine, which is constructed from its path and destroyed
    // before it.
    TempDirectory root;
    TestEngine engine{root.path(), RegisterContentTypes};
};

TEST_P(AssetErrorTest, NamesFilePathAndProblemAndCachesNothing) {
    const AssetErrorCase& c = GetParam();
    // Skipped for the missing file, so that LoadAsset finds nothing under the name.
    if (c.text) {
        root.Write("settings/Broken.json", *c.text);
    }
    try {
        engine.content().LoadAsset("Broken");
        FAIL() << "the broken asset loaded";
    } catch (const ContentError& error) {
        // The reported file starts with the content folder's own name, not with the full path to
        // it.
        EXPECT_EQ(error.file(), (root.path().filename() / "settings/Broken.json").string());
        EXPECT_EQ(error.jsonPath(), c.pointer);
        EXPECT_THAT(error.problem(), HasSubstr(c.problem));
    }

    // Same name, same engine, fixed file. The 1 differs from the default of 3, so the check below
    // passes only if this text was really read and nothing was kept from the failed load.
    root.Write("settings/Broken.json", R"({"type": "ContentTuning", "fields": {"lives": 1}})");
    EXPECT_EQ(dynamic_cast<ContentTuning&>(engine.content().LoadAsset("Broken")).lives, 1);
}

// Column 10 in the malformed row is the stray bracket. The misspelt key is deliberate. Rig is a
// registered type but a component, so it is refused just like an unknown name. An asset belongs to
// no scene, so an object id in it has nothing to refer to.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetErrorTest,
    ::testing::Values(
        AssetErrorCase{"Missing", std::nullopt, "", "missing"},
        AssetErrorCase{"Malformed", R"({"type": ]})", "", "line 1, column 10"},
        AssetErrorCase{"NotAnObject", "[1]", "/", "expected an asset"},
        AssetErrorCase{"NoType", R"({"fields": {}})", "/type",
                       "registered asset type, got nothing"},
        AssetErrorCase{"UnknownType", R"({"type": "Tuning"})", "/type",
                       "registered asset type, got string \"Tuning\""},
        AssetErrorCase{"ComponentType", R"({"type": "Rig"})", "/type",
                       "registered asset type, got string \"Rig\""},
        AssetErrorCase{"UnknownKey", R"({"type": "ContentTuning", "feilds": {}})", "/feilds",
                       "unknown key"},
        AssetErrorCase{"WrongFieldType", R"({"type": "ContentTuning", "fields": {"lives": 1.5}})",
                       "/fields/lives", "expected a whole number, got number 1.5"},
        AssetErrorCase{"UnknownField", R"({"type": "ContentTuning", "fields": {"live": 1}})",
                       "/fields/live", "ContentTuning has no field 'live'"},
        AssetErrorCase{"ObjectIdInAnAsset",
                       R"({"type": "ContentTuning", "fields": {"spawn": {"ref": 1}}})",
                       "/fields/spawn", "no object or component has id 1"},
        AssetErrorCase{"ReferenceOfTheWrongType",
                       R"({"type": "ContentTuning", "fields": {"fallback": {"template": "Box"}}})",
                       "/fields/fallback", "cannot stand for ContentTuning"}),
    [](const auto& info) { return std::string(info.param.name); });

// Registered under a name that differs from the class name, and it is the registered name that the
// settings file and the error message use.
class OtherSettings : public Asset {
    DELVE_TYPE(ContentOtherSettings)
};

TEST(AssetTypeTest, SettingsOfTheWrongClassAreAnError) {
    TempDirectory root;
    root.Write("settings/ContentOtherSettings.json", R"({"type": "ContentTuning"})");
    // ContentTuning is registered too, so the file is a loadable asset in itself and wrong only
    // for the class that was asked for.
    TestEngine engine(root.path(), [](TypeRegistry& types) {
        RegisterContentTypes(types);
        types.Register<OtherSettings>();
    });
    try {
        engine.content().LoadSettings<OtherSettings>();
        FAIL() << "settings of another class were accepted";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.jsonPath(), "/type");
        EXPECT_THAT(error.problem(), HasSubstr("expected the type ContentOtherSettings"));
    }
}

TEST(AssetNameTest, NamesOutsideTheSettingsFolderAreRefused) {
    TempDirectory root;
    // What "../outside" would reach if the name were not checked.
    root.Write("content/outside.json", R"({"type": "ContentTuning"})");
    // The content folder lies one level down, so the file the names try to reach is still inside
    // the temporary directory.
    TestEngine engine(root.path() / "content", RegisterContentTypes);
    // The first three all climb one level out of settings/, where the file waits. An absolute name
    // is tried because joining one to a std::filesystem path replaces the folder instead of
    // extending it.
    for (const char* name : {"../outside", "a/../../outside", "./../outside", "/etc/passwd", ""}) {
        try {
            engine.content().LoadAsset(name);
            // Does not end the test, so the remaining names are still tried.
            ADD_FAILURE() << "loaded " << name;
        } catch (const ContentError& error) {
            EXPECT_THAT(error.problem(), HasSubstr("not a valid asset name")) << name;
        }
    }
}

}  // namespace
}  // namespace engine::testing
