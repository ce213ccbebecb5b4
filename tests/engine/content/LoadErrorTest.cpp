// Every way a scene file can be wrong, one row each: the ContentError names the file, the JSON
// Pointer of the mistake and the problem, and the scene that was running keeps running untouched.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ContentTypes.h"
#include "SceneLookup.h"
#include "support/TempDirectory.h"
#include "support/TestEngine.h"

namespace engine::testing {
namespace {

using ::testing::HasSubstr;

// Runs a table of broken content through two parameterised tests. The string builders produce
// scene text and the matching JSON Pointers, Cases() assembles them into rows, and the fixture
// writes each row to a temporary content root next to a valid scene, "Good". One test builds "Bad"
// directly and inspects the ContentError that is thrown. The other loads it through the scene
// manager while "Good" is running and looks for the same problem in the log. Each test creates its
// engine in its own body, after SetUp has written the files.
struct LoadErrorCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    std::string name;
    std::string scene;                                       // text of scenes/Bad.json
    // Pairs of path and text, with paths relative to the content root. Empty when the scene needs
    // no other file.
    std::vector<std::pair<std::string, std::string>> files;  // other content files it uses
    // Relative to the content root. The test puts the root directory's own name in front before
    // comparing.
    std::string file;                                        // where the mistake is, in the root
    // Compared exactly. Empty when the error concerns a file as a whole, such as a parse failure,
    // a missing template or a template cycle.
    std::string pointer;
    // Only a part of the message. The same text must be found both in the ContentError and in the
    // logged error, because both tests use it.
    std::string problem;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of LoadErrorCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const LoadErrorCase& c, std::ostream* out) {
    *out << c.name;
}

// One object whose rig gets `fields`, plus a target with a receiver and a plain object.
std::string RigScene(const std::string& fields) {
    // `fields` is pasted in unchecked, so it must be a complete JSON value, braces included. The
    // layout is fixed by what the rows expect: Holder is object 0 with the Rig as component 1, and
    // the ids are 1 for Target, 2 for its Receiver and 3 for Plain. Moving or renumbering any of
    // these breaks the pointers and messages in the table.
    return R"({"objects": [
        {"name": "Holder", "components": [{"type": "Gauge"}, {"type": "Rig", "fields": )" +
           fields + R"(}]},
        {"name": "Target", "id": 1, "components": [{"type": "Receiver", "id": 2}]},
        {"name": "Plain", "id": 3}]})";
}

// Makes `entry` the only element of the rig's onFire list, so mistakes in it are reported under
// "/onFire/0" below the rig's fields.
std::string Callback(const std::string& entry) {
    return RigScene(R"({"onFire": [)" + entry + "]}");
}

// Points at the second component of the first object, which holds only while RigScene lists the
// Gauge before the Rig.
constexpr const char* kRigFields = "/objects/0/components/1/fields";

// Objects nested `levels` deep, and the JSON Pointer of the deepest one.
std::string NestedScene(int levels) {
    // With levels = 2 the result is {"objects": [{"name": "N", "children": [{"name": "N",
    // "children": []}]}]}: the deepest object has an empty list of children.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) {
        text += R"({"name": "N", "children": [)";
    }
    // Each "]}" closes one children list and the object around it. The last one, added on return,
    // closes the objects list and the scene.
    for (int i = 0; i < levels; ++i) {
        text += "]}";
    }
    return text + "]}";
}
std::string NestedPointer(int levels) {
    std::string pointer = "/objects/0";
    // Starts at 1 because the first level is the root object already named by "/objects/0". For
    // levels = 3 the loop runs twice and gives "/objects/0/children/0/children/0".
    for (int i = 1; i < levels; ++i) {
        pointer += "/children/0";
    }
    return pointer;
}

// A value inside `levels` nested arrays.
std::string NestedArrays(int levels) {
    // NestedArrays(2) is "[[]]". The brackets are balanced, so depth is the only thing wrong with
    // the text, however large `levels` is.
    return std::string(static_cast<std::size_t>(levels), '[') +
           std::string(static_cast<std::size_t>(levels), ']');
}

// A template whose root has a rig and a receiver to wire callbacks to.
const std::pair<std::string, std::string> kBoxTemplate = {
    "templates/Box.json",
    R"({"name": "Box", "id": 1, "components": [{"type": "Rig"}, {"type": "Receiver"}]})"};

// A mistake in the scene file itself.
LoadErrorCase InScene(std::string name, std::string scene, std::string pointer,
                      std::string problem) {
    // Fills in the file for rows whose mistake is in the scene and which need no other content.
    // Rows that add files, or blame a template, spell out all six members in the order of the
    // struct.
    return {.name = std::move(name),
            .scene = std::move(scene),
            .files = {},
            .file = "scenes/Bad.json",
            .pointer = std::move(pointer),
            .problem = std::move(problem)};
}

// The file named in a row is the one the error blames, not always the scene. A missing template is
// blamed under its own path, with the user mentioned in the message. In the cycle of two
// templates, Ping is blamed, since it is the one reached a second time: scene, Ping, Pong, Ping.
std::vector<LoadErrorCase> Cases() {
    // A std::string, because two C string literals or pointers cannot be joined with +.
    const std::string rig = kRigFields;
    return {
        InScene("MalformedJson", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "",
                "line 2, column 16"),
        InScene("NotAnObject", "[]", "/", "expected a scene object"),
        InScene("UnknownTopLevelKey", R"({"objects": [], "lights": []})", "/lights",
                "unknown key 'lights'"),
        InScene("UnknownObjectKey", R"({"objects": [{"name": "A", "colour": "red"}]})",
                "/objects/0/colour", "unknown key 'colour'"),
        InScene("MissingName", R"({"objects": [{"name": "A"}, {"layer": 1}]})", "/objects/1",
                "missing key 'name'"),
        InScene("WrongFieldType", RigScene(R"({"speed": "fast"})"), rig + "/speed",
                "expected a number, got string \"fast\""),
        InScene("WholeNumberOutOfRange", RigScene(R"({"count": 3000000000})"), rig + "/count",
                "expected a whole number in range"),
        InScene("NumberOutOfFloatRange", RigScene(R"({"speed": 1e39})"), rig + "/speed",
                "expected a number in range"),
        InScene("NumberBeyondADouble", RigScene(R"({"speed": -1e400})"), "",
                "number overflow parsing '-1e400'"),
        InScene("WrongElementType", RigScene(R"({"steps": [1, 2, "3"]})"), rig + "/steps/2",
                "expected a whole number"),
        InScene("WrongVectorLength", RigScene(R"({"offset": [1, 2]})"), rig + "/offset",
                "expected an array of 3 numbers"),
        InScene("VectorElementOutOfFloatRange", RigScene(R"({"offset": [0, -1e39, 0]})"),
                rig + "/offset/1", "expected a number in range"),
        InScene("BadColour", RigScene(R"({"tint": "#12345G"})"), rig + "/tint",
                "expected a colour"),
        InScene("JsonNestedTooDeep", RigScene(R"({"title": )" + NestedArrays(100000) + "}"), "",
                "nested deeper than"),
        InScene("UnknownField", RigScene(R"({"sped": 1})"), rig + "/sped",
                "Rig has no field 'sped'"),
        InScene("UnknownRecordField", RigScene(R"({"home": {"lable": "x"}})"), rig + "/home/lable",
                "Waypoint has no field 'lable'"),
        InScene("UnknownComponentType",
                R"({"objects": [{"name": "A", "components": [{"type": "Rigg"}]}]})",
                "/objects/0/components/0/type",
                "expected the name of a registered component type, got string \"Rigg\""),
        InScene("DuplicateId", R"({"objects": [{"name": "A", "id": 4}, {"name": "B", "id": 4}]})",
                "/objects/1/id", "id 4 is used twice"),
        InScene("DanglingReference", RigScene(R"({"buddy": {"ref": 99}})"), rig + "/buddy",
                "no object or component has id 99"),
        InScene("DanglingReferenceInAList", RigScene(R"({"gauges": [null, {"ref": 98}]})"),
                rig + "/gauges/1", "no object or component has id 98"),
        InScene("NotAReference", RigScene(R"({"buddy": 3})"), rig + "/buddy",
                "expected a reference"),
        InScene("ReferenceOfTheWrongType", RigScene(R"({"gauge": {"ref": 3}})"), rig + "/gauge",
                "cannot stand for Gauge"),
        {"AssetWhereAnObjectBelongs",
         RigScene(R"({"buddy": {"asset": "Tuning"}})"),
         {{"settings/Tuning.json", R"({"type": "ContentTuning"})"}},
         "scenes/Bad.json",
         rig + "/buddy",
         "cannot stand for engine::GameObject"},
        InScene("UnknownCallbackOperation",
                Callback(R"({"target": 1, "component": "Receiver", "operation": "Explode"})"),
                rig + "/onFire/0/operation",
                "Receiver on object 'Target' has no operation \"Explode\""),
        InScene("CallbackTargetWithoutTheComponent",
                Callback(R"({"target": 3, "component": "Receiver", "operation": "Ping"})"),
                rig + "/onFire/0/target", "object 'Plain' has no Receiver component"),
        InScene("CallbackTargetIsAnotherComponent",
                Callback(R"({"target": 2, "component": "Gauge", "operation": "Ping"})"),
                rig + "/onFire/0/target", "id 2 is not a Gauge component"),
        InScene("CallbackDanglingTarget",
                Callback(R"({"target": 7, "component": "Receiver", "operation": "Ping"})"),
                rig + "/onFire/0/target", "no object or component has id 7"),
        InScene("CallbackMissingOperation", Callback(R"({"target": 1, "component": "Receiver"})"),
                rig + "/onFire/0", "missing key 'operation'"),
        InScene("CallbackArgumentOfTheWrongKind",
                Callback(R"({"target": 1, "component": "Receiver", "operation": "Add",
                             "float": 1.5})"),
                rig + "/onFire/0", "Receiver.Add takes one \"int\" argument"),
        InScene("CallbackWithTwoArguments",
                Callback(R"({"target": 1, "component": "Receiver", "operation": "Add",
                             "int": 1, "float": 2})"),
                rig + "/onFire/0", "a callback takes one argument at most"),
        InScene("CallbackArgumentMissing",
                Callback(R"({"target": 1, "component": "Receiver", "operation": "Say"})"),
                rig + "/onFire/0", "Receiver.Say takes one \"string\" argument"),
        InScene(
            "CallbackArgumentForNone",
            Callback(R"({"target": 1, "component": "Receiver", "operation": "Ping", "int": 1})"),
            rig + "/onFire/0/int", "Receiver.Ping takes no argument"),
        InScene("CallbackArgumentValueOfTheWrongType",
                Callback(R"({"target": 1, "component": "Receiver", "operation": "Toggle",
                             "bool": 1})"),
                rig + "/onFire/0/bool", "expected true or false"),
        InScene("CallbackObjectOfTheWrongType",
                Callback(R"({"target": 1, "component": "Receiver", "operation": "Link",
                             "object": {"ref": 3}})"),
                rig + "/onFire/0/object", "cannot stand for Gauge"),
        {"UnknownTemplate",
         R"({"objects": [{"template": "Missing"}]})",
         {},
         "templates/Missing.json",
         "",
         "no such template (used by "},
        {"TemplateContainingItself",
         R"({"objects": [{"template": "Loop"}]})",
         {{"templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})"}},
         "templates/Loop.json",
         "",
         "the template contains itself"},
        {"TemplatesContainingEachOther",
         R"({"objects": [{"template": "Ping"}]})",
         {{"templates/Ping.json", R"({"name": "Ping", "children": [{"template": "Pong"}]})"},
          {"templates/Pong.json", R"({"name": "Pong", "children": [{"template": "Ping"}]})"}},
         "templates/Ping.json",
         "",
         "the template contains itself"},
        {"MistakeInsideATemplate",
         R"({"objects": [{"template": "Box"}]})",
         {{"templates/Box.json", R"({"name": "Box", "children": [{"name": "In",
              "components": [{"type": "Gauge", "fields": {"level": true}}]}]})"}},
         "templates/Box.json",
         "/children/0/components/0/fields/level",
         "expected a whole number"},
        {"OverrideOfAMissingComponent",
         R"({"objects": [{"template": "Box", "overrides": [{"component": "Gauge", "fields": {}}]}]})",
         {kBoxTemplate},
         "scenes/Bad.json",
         "/objects/0/overrides/0/component",
         "the type of a component on the template's root 'Box'"},
        {"TwoOverridesOfOneComponent",
         R"({"objects": [{"template": "Box", "id": 1, "overrides": [
             {"component": "Rig", "fields": {"onFire": [
                 {"target": 1, "component": "Receiver", "operation": "Ping"},
                 {"target": 1, "component": "Receiver", "operation": "Ping"}]}},
             {"component": "Rig", "fields": {"onFire": []}}]}]})",
         {kBoxTemplate},
         "scenes/Bad.json",
         "/objects/0/overrides/1/component",
         "the Rig of 'Box' is overridden twice"},
        {"ComponentsOnATemplateInstance",
         R"({"objects": [{"template": "Box", "components": []}]})",
         {kBoxTemplate},
         "scenes/Bad.json",
         "/objects/0/components",
         "unknown key 'components'"},
        InScene("UnknownLayerName", R"({"objects": [{"name": "A", "layer": "Lava"}]})",
                "/objects/0/layer", "expected a layer name"),
        InScene("LayerNumberTooHigh", R"({"objects": [{"name": "A", "layer": 32}]})",
                "/objects/0/layer", "a number 0..31"),
        InScene("LayerNumberBeyondAnInt", R"({"objects": [{"name": "A", "layer": 4294967296}]})",
                "/objects/0/layer", "a number 0..31"),
        InScene("NegativeLayerNumber", R"({"objects": [{"name": "A", "layer": -1}]})",
                "/objects/0/layer", "a number 0..31"),
        InScene("NestingTooDeep", NestedScene(201), NestedPointer(201),
                "objects nested deeper than 200 levels"),
    };
}

class LoadErrorTest : public ::testing::TestWithParam<LoadErrorCase> {
protected:
    void SetUp() override {
        // "Bad" has index 1 in this list, the number the first test passes to BuildScene.
        root.Write("build.json", R"({"scenes": ["Good", "Bad"]})");
        // Keeper refers to an object declared after it, which gives the second test a resolved
        // reference to check once the bad loads have failed.
        root.Write("scenes/Good.json", R"({"objects": [
            {"name": "Keeper", "components": [{"type": "Rig", "fields": {"buddy": {"ref": 1}}}]},
            {"name": "Friend", "id": 1}]})");
        root.Write("scenes/Bad.json", GetParam().scene);
        // Does nothing for rows made by InScene, whose list is empty.
        for (const auto& [file, text] : GetParam().files) {
            root.Write(file, text);
        }
    }

    // Belongs to the fixture, and so outlives the engine, which is a local of the test body and
    // reads from this directory.
    TempDirectory root;
};

TEST_P(LoadErrorTest, NamesFilePathAndProblem) {
    const LoadErrorCase& c = GetParam();
    TestEngine engine(root.path(), RegisterContentTypes);
    try {
        // Calls the library directly, so the ContentError arrives here instead of being turned
        // into a log entry and a false result.
        engine.content().BuildScene("Bad", 1);
        // FAIL records the failure and returns. Without it a scene that loads by mistake would
        // skip the handler and the test would pass with nothing checked.
        FAIL() << "the bad scene loaded";
    } catch (const ContentError& error) {
        // The reported path begins with the last part of the root's path: a root of /tmp/abc gives
        // "abc/scenes/Bad.json".
        EXPECT_EQ(error.file(), (root.path().filename() / c.file).string());
        EXPECT_EQ(error.jsonPath(), c.pointer);
        EXPECT_THAT(error.problem(), HasSubstr(c.problem));
    }
}

TEST_P(LoadErrorTest, RunningSceneKeepsRunning) {
    const LoadErrorCase& c = GetParam();
    TestEngine engine(root.path(), RegisterContentTypes);
    Scene& good = engine.Load("Good");
    // Brings the keeper's update count to 2 before the first bad load. The final count depends on
    // this.
    engine.Step(2);
    // Held across the failed loads on purpose: the checks at the end read the very component that
    // was running before them.
    const Rig& keeper = ComponentAt<Rig>(good, "Keeper");

    // Twice: a first failure must not leave behind anything that lets the second one pass.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A new capture for each attempt, so the second failure has to log the problem itself and
        // cannot pass on the message of the first.
        LogCapture log;
        // At this level a content mistake is reported by a false result and a logged error, so no
        // handler is needed here.
        EXPECT_FALSE(engine.scenes().LoadSceneNow("Bad"));
        EXPECT_TRUE(log.ContainsError(c.problem)) << log.Joined();
    }

    // Compares addresses, so a reloaded copy of "Good" would not pass. It is an ASSERT because the
    // checks below use the scene.
    ASSERT_EQ(engine.scenes().activeScene(), &good);
    EXPECT_TRUE(good.isLive());
    // Keeper and Friend only: no object from a half-built "Bad" may end up in the running scene.
    EXPECT_EQ(good.allObjects().size(), 2u);
    EXPECT_EQ(keeper.buddy.Get(), &ObjectAt(good, "Friend"));
    engine.Step();
    // Two steps before the failures and one after them. A failed load must neither run an update
    // nor stop later ones.
    EXPECT_EQ(keeper.updates, 3);
}

// GoogleTest would number the rows by default. The generator uses each row's name, so a single
// mistake can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Cases, LoadErrorTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine::testing
