// References in content name objects by id, templates and assets by name; a field of type T reads
// what the named thing offers as a T: itself, its game object, its transform or its T component.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "ContentTypes.h"
#include "SceneLookup.h"
#include "support/TestEngine.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// What a reference field holds, in words, so that one table can check every field type.
std::string Describe(const GameObject* object) {
    // Null gets a word of its own, so a row can expect "null" like any other text and an unset
    // reference does not crash the test.
    return object == nullptr ? "null" : object->name();
}
// Names the owner, and the prefix keeps a transform distinct from the game object it belongs to.
std::string Describe(const Transform* transform) {
    return transform == nullptr ? "null" : "transform of " + transform->gameObject().name();
}
// The level is part of the text because Meter carries two gauges, and the object's name alone
// could not tell which one was found.
std::string Describe(const Gauge* gauge) {
    return gauge == nullptr
               ? "null"
               : fmt::format("gauge {} on {}", gauge->level, gauge->gameObject().name());
}
std::string Describe(const ContentTuning* tuning) {
    return tuning == nullptr ? "null" : "asset " + tuning->name();
}

struct ReferenceCase {
    const char* name;
    // JSON key of the Rig field under test. It is pasted between quotes in the scene text.
    const char* field;
    // Raw JSON for that field, pasted without quotes, so it can be an object, a list or null.
    const char* value;
    // Each field has its own type, so each row brings the code that reads it and picks the fitting
    // Describe overload.
    std::function<std::string(const Rig&)> read;
    const char* expected;
};

// Lets GoogleTest print the row's name in messages. It must stay in the namespace of ReferenceCase
// to be found.
void PrintTo(const ReferenceCase& c, std::ostream* out) {
    *out << c.name;
}

// The rig on "Holder" gets the field under test; the other objects are what it may point at.
constexpr const char* kSceneText = R"({{"objects": [
    {{"name": "Holder", "components": [{{"type": "Rig", "fields": {{"{}": {}}}}}]}},
    {{"name": "Plain", "id": 1, "children": [{{"name": "PlainChild", "id": 2}}]}},
    {{"name": "Meter", "id": 3, "components": [
        {{"type": "Gauge", "id": 4, "fields": {{"level": 1}}}},
        {{"type": "Receiver", "id": 5}},
        {{"type": "Gauge", "id": 6, "fields": {{"level": 2}}}}]}}]}})";

class ReferenceRuleTest : public ::testing::TestWithParam<ReferenceCase> {
protected:
    // The default content root supplies the ContentCrate template and the ContentTuning asset that
    // some rows name. The scene itself comes from text.
    TestEngine engine{TestEngine::DefaultContentRoot(), RegisterContentTypes};
};

TEST_P(ReferenceRuleTest, FieldReadsWhatTheReferenceOffers) {
    const ReferenceCase& c = GetParam();
    // The format call turns doubled braces into single ones and fills the two plain pairs. For
    // ObjectById the rig's fields become {"buddy": {"ref": 1}}.
    const std::unique_ptr<Scene> scene = engine.content().BuildSceneFromText(
        fmt::format(kSceneText, c.field, c.value), "refs", "refs", 0);
    // The row's text is a C string, but the left side is a std::string, so this compares
    // characters and not addresses.
    EXPECT_EQ(c.read(ComponentAt<Rig>(*scene, "Holder")), c.expected);
}

// The ids to keep in mind are 3 for Meter, 4 for its gauge of level 1, 5 for its Receiver and 6
// for its gauge of level 2. A gauge field given id 5 goes from the Receiver to its object and
// takes the first Gauge there, so it reads level 1. Only id 6 reaches the second gauge.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReferenceRuleTest,
    ::testing::Values(
        ReferenceCase{"ObjectById", "buddy", R"({"ref": 1})",
                      [](const Rig& r) { return Describe(r.buddy.Get()); }, "Plain"},
        ReferenceCase{"ObjectOfAComponent", "buddy", R"({"ref": 5})",
                      [](const Rig& r) { return Describe(r.buddy.Get()); }, "Meter"},
        ReferenceCase{"ObjectIsNull", "buddy", "null",
                      [](const Rig& r) { return Describe(r.buddy.Get()); }, "null"},
        ReferenceCase{"ObjectIsATemplateRoot", "buddy", R"({"template": "ContentCrate"})",
                      [](const Rig& r) { return Describe(r.buddy.Get()); }, "Crate"},
        ReferenceCase{"TransformOfAnObject", "anchor", R"({"ref": 2})",
                      [](const Rig& r) { return Describe(r.anchor.Get()); },
                      "transform of PlainChild"},
        ReferenceCase{"TransformOfAComponentsObject", "anchor", R"({"ref": 5})",
                      [](const Rig& r) { return Describe(r.anchor.Get()); }, "transform of Meter"},
        ReferenceCase{"ComponentOfAnObjectIsItsFirst", "gauge", R"({"ref": 3})",
                      [](const Rig& r) { return Describe(r.gauge.Get()); }, "gauge 1 on Meter"},
        ReferenceCase{"ComponentById", "gauge", R"({"ref": 6})",
                      [](const Rig& r) { return Describe(r.gauge.Get()); }, "gauge 2 on Meter"},
        ReferenceCase{"ComponentThroughASiblingComponent", "gauge", R"({"ref": 5})",
                      [](const Rig& r) { return Describe(r.gauge.Get()); }, "gauge 1 on Meter"},
        ReferenceCase{"AssetByName", "tuning", R"({"asset": "ContentTuning"})",
                      [](const Rig& r) { return Describe(r.tuning.Get()); }, "asset ContentTuning"},
        ReferenceCase{"ListOfComponents", "gauges", R"([{"ref": 6}, {"ref": 3}, null])",
                      [](const Rig& r) {
                          std::string text;
                          // Joins the entries in list order. The null entry adds "null; " as well,
                          // so the expected text also proves that it keeps its place and is not
                          // dropped.
                          for (const Ref<Gauge>& gauge : r.gauges) {
                              text += Describe(gauge.Get()) + "; ";
                          }
                          return text;
                      },
                      "gauge 2 on Meter; gauge 1 on Meter; null; "},
        ReferenceCase{"InsideANestedRecord", "home", R"({"marker": {"ref": 2}})",
                      [](const Rig& r) { return Describe(r.home.marker.Get()); }, "PlainChild"},
        ReferenceCase{"InsideAListOfRecords", "route",
                      R"([{"marker": {"ref": 3}}, {"label": "none"}])",
                      [](const Rig& r) {
                          // The second record gives only a label, so its marker must read null.
                          // at() throws if the list came out too short, which fails the test.
                          return Describe(r.route.at(0).marker.Get()) + ", " +
                                 Describe(r.route.at(1).marker.Get());
                      },
                      "Meter, null"}),
    [](const auto& info) { return std::string(info.param.name); });

class ForwardReferenceTest : public ::testing::Test {
protected:
    TestEngine engine{TestEngine::DefaultContentRoot(), RegisterContentTypes};
    // Initialised from `engine`, so it must stay declared after it.
    Scene& scene = engine.Load("ContentRefs");
};

TEST_F(ForwardReferenceTest, ReferencesMayNameObjectsDeclaredLater) {
    const Rig& rig = ComponentAt<Rig>(scene, "Holder");
    // Comparing addresses shows that the reference leads to the object in this scene and not to an
    // equal copy.
    EXPECT_EQ(rig.buddy.Get(), &ObjectAt(scene, "Plain"));
    EXPECT_EQ(rig.anchor.Get(), &ObjectAt(scene, "Plain/PlainChild").transform());
    EXPECT_EQ(rig.gauge->level, 1);
    // Stops the test before the indexing below could run past a list that is too short.
    ASSERT_EQ(rig.gauges.size(), 3u);
    EXPECT_EQ(rig.gauges[0]->level, 2);
    // The list entry and the single field were resolved separately, yet must lead to the same
    // component.
    EXPECT_EQ(rig.gauges[1].Get(), rig.gauge.Get());
    EXPECT_FALSE(rig.gauges[2].IsValid());
    EXPECT_EQ(rig.home.marker.Get(), &ObjectAt(scene, "Plain/PlainChild"));
    // A component's own id names it too: the route marker is the holder itself.
    ASSERT_EQ(rig.route.size(), 1u);
    EXPECT_EQ(rig.route[0].marker.Get(), &ObjectAt(scene, "Holder"));
}

TEST_F(ForwardReferenceTest, TemplateAndAssetReferencesLiveOutsideTheScene) {
    const Rig& rig = ComponentAt<Rig>(scene, "Holder");
    ASSERT_TRUE(rig.prefab.IsValid());
    // Loading by name returns the instance the reference already holds, so a template is not built
    // again for each user.
    EXPECT_EQ(rig.prefab.Get(), &engine.content().LoadTemplate("ContentCrate"));
    // The template's object belongs to a scene of its own, which keeps it out of the objects of
    // the loaded scene.
    EXPECT_NE(&rig.prefab->scene(), &scene);
    EXPECT_EQ(rig.tuning.Get(), &engine.content().LoadSettings<ContentTuning>());
}

TEST_F(ForwardReferenceTest, ReferencesReadNullOnceTheirTargetIsDestroyed) {
    const Rig& rig = ComponentAt<Rig>(scene, "Holder");
    // Destroys only Meter. The rig is on Holder, so `rig` itself stays valid to read.
    scene.Destroy(ObjectAt(scene, "Meter"));
    // The references are checked after a step has passed, not straight after the call to Destroy.
    engine.Step();
    EXPECT_FALSE(rig.gauge.IsValid());
    // This entry held the second gauge, so both components must be gone along with their object.
    EXPECT_FALSE(rig.gauges[0].IsValid());
    // Buddy is Plain, which was not destroyed: only references to the removed object may turn
    // null.
    EXPECT_TRUE(rig.buddy.IsValid());
}

}  // namespace
}  // namespace engine::testing
