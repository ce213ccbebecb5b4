// A template that fails to load is not kept: once its file is fixed, the same library loads it,
// and scenes that place it load too.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "ContentTypes.h"
#include "SceneLookup.h"
#include "support/TempDirectory.h"
#include "support/TestEngine.h"

namespace engine::testing {
namespace {

using ::testing::HasSubstr;

// Checks that a failed template load leaves nothing behind in the library, and that a template may
// refer to itself. Each row writes a broken Box template, sees both the direct load and a scene
// that places it fail, then overwrites the file and repeats both on the same engine. Two separate
// tests cover the legal loops, where a rig's field refers to a template that is still being
// loaded.
struct TemplateErrorCase {
    const char* name;
    const char* text;
    const char* pointer;
    const char* problem;
};

void PrintTo(const TemplateErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class TemplateErrorTest : public ::testing::TestWithParam<TemplateErrorCase> {
protected:
    void SetUp() override {
        root.Write("build.json", R"({"scenes": ["UsesBox"]})");
        // The placed copy is renamed, so the test can find it under a name that does not occur in
        // the template.
        root.Write("scenes/UsesBox.json",
                   R"({"objects": [{"template": "Box", "name": "Placed"}]})");
        root.Write("templates/Box.json", GetParam().text);
        // The constructor takes the content root, so the files above must be written first. An
        // optional member allows that delay.
        engine.emplace(root.path(), RegisterContentTypes);
    }

    // Declared before the engine, so it is destroyed after it and the files outlast their reader.
    TempDirectory root;
    std::optional<TestEngine> engine;  // made once the build list is written
};

TEST_P(TemplateErrorTest, FixedTemplateLoadsAfterAFailure) {
    const TemplateErrorCase& c = GetParam();
    try {
        engine->content().LoadTemplate("Box");
        FAIL() << "the broken template loaded";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.file(), (root.path().filename() / "templates/Box.json").string());
        EXPECT_EQ(error.jsonPath(), c.pointer);
        EXPECT_THAT(error.problem(), HasSubstr(c.problem));
    }
    // Placing the template must hit the same mistake. This second attempt would succeed if a
    // half-built Box had been kept.
    EXPECT_FALSE(engine->scenes().LoadSceneNow("UsesBox"));

    // Replaces the file under the same engine. A new engine would start with an empty library and
    // prove nothing.
    root.Write("templates/Box.json",
               R"({"name": "Box", "components": [{"type": "Gauge", "fields": {"level": 3}}]})");
    // Level 3 appears only in the corrected text, so it shows that the file was read again.
    EXPECT_EQ(engine->content().LoadTemplate("Box").GetComponent<Gauge>()->level, 3);
    // Must hold before the next line, which looks for the object in the scene that is now active.
    ASSERT_TRUE(engine->scenes().LoadSceneNow("UsesBox"));
    EXPECT_EQ(ComponentAt<Gauge>(engine->scene(), "Placed").level, 3);
}

// In the Malformed row, column 18 is the closing quote of "x", the string found where a comma or
// brace was due. ContainsItself places Box as its own child, which could never end, whereas a
// field that merely refers to its own template is allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrorTest,
    ::testing::Values(
        TemplateErrorCase{"Malformed", R"({"name": "Box" "x"})", "", "line 1, column 18"},
        TemplateErrorCase{"NotAnObject", "[]", "/", "expected an object"},
        TemplateErrorCase{
            "WrongFieldType",
            R"({"name": "Box", "components": [{"type": "Gauge", "fields": {"level": "3"}}]})",
            "/components/0/fields/level", "expected a whole number"},
        // These fail in the second pass, after the template was listed to let it refer to itself.
        TemplateErrorCase{
            "DanglingReference",
            R"({"name": "Box", "components": [{"type": "Rig", "fields": {"buddy": {"ref": 5}}}]})",
            "/components/0/fields/buddy", "no object or component has id 5"},
        TemplateErrorCase{
            "UnknownOperation",
            R"({"name": "Box", "id": 1, "components": [{"type": "Receiver"}, {"type": "Rig",
                              "fields": {"onFire": [{"target": 1, "component": "Receiver", "operation": "Boom"}]}}]})",
            "/components/1/fields/onFire/0/operation", "has no operation \"Boom\""},
        TemplateErrorCase{"ContainsItself", R"({"name": "Box", "children": [{"template": "Box"}]})",
                          "", "the template contains itself"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TemplateSelfReferenceTest, ATemplateMayReferToItself) {
    TempDirectory root;
    root.Write(
        "templates/Seed.json",
        R"({"name": "Seed", "components": [{"type": "Rig", "fields": {"prefab": {"template": "Seed"}}}]})");
    TestEngine engine(root.path(), RegisterContentTypes);
    GameObject& seed = engine.content().LoadTemplate("Seed");
    // The reference must lead to the very object being loaded and not to a second copy.
    EXPECT_EQ(seed.GetComponent<Rig>()->prefab.Get(), &seed);
}

// Loading Tree needs Branch, and Branch refers back to Tree before Tree is finished. The reference
// must resolve to the unfinished Tree and not be taken for a template that contains itself.
TEST(TemplateSelfReferenceTest, APartMayReferToTheTemplateThatContainsIt) {
    TempDirectory root;
    root.Write("templates/Tree.json", R"({"name": "Tree", "children": [{"template": "Branch"}]})");
    root.Write(
        "templates/Branch.json",
        R"({"name": "Branch", "components": [{"type": "Rig", "fields": {"prefab": {"template": "Tree"}}}]})");
    TestEngine engine(root.path(), RegisterContentTypes);
    GameObject& tree = engine.content().LoadTemplate("Tree");
    // Child 0 is the Branch placed inside Tree, so this reads the reference as the placed copy
    // holds it.
    const Rig* rig = tree.transform().GetChild(0)->gameObject().GetComponent<Rig>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->prefab.Get(), &tree);
}

}  // namespace
}  // namespace engine::testing
