// A scene file becomes a hierarchy of objects with their poses, layers and active flags.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContentTypes.h"
#include "SceneLookup.h"
#include "support/TestEngine.h"

namespace engine::testing {
namespace {

// Loads one scene, ContentHierarchy, afresh for each test and compares the live objects with what
// its file describes: order and parents, poses, layers, active flags and updates. The tests reach
// objects by name path through ObjectAt and ComponentAt, which throw when something is absent.
// Poses are compared per component within 1e-4, because angles and world positions go through
// floating-point rotation and rarely come out exact.
MATCHER_P(NearVector, expected, "") {
    return glm::all(glm::epsilonEqual(arg, expected, 1e-4f));
}

class SceneLoadTest : public ::testing::Test {
protected:
    TestEngine engine{TestEngine::DefaultContentRoot(), RegisterContentTypes};
    // Needs a constructed engine, so the order of these two members matters.
    Scene& scene = engine.Load("ContentHierarchy");
};

std::vector<std::string> NamesOf(const std::vector<GameObject*>& objects) {
    std::vector<std::string> names;
    for (const GameObject* object : objects) {
        names.push_back(object->name());
    }
    return names;
}

// Child links are kept between transforms, so the names are reached through each child's
// transform. The order is kept for the ElementsAre checks.
std::vector<std::string> ChildNames(const GameObject& object) {
    std::vector<std::string> names;
    for (const Transform* child : object.transform().children()) {
        names.push_back(child->gameObject().name());
    }
    return names;
}

TEST_F(SceneLoadTest, BuildsTheHierarchyInFileOrder) {
    EXPECT_EQ(scene.name(), "ContentHierarchy");
    EXPECT_EQ(scene.buildIndex(), 0);
    EXPECT_THAT(NamesOf(scene.GetRootGameObjects()), ::testing::ElementsAre("World", "Ground"));
    EXPECT_THAT(ChildNames(ObjectAt(scene, "World")), ::testing::ElementsAre("Arm", "Sleeper"));
    EXPECT_THAT(ChildNames(ObjectAt(scene, "World/Arm")), ::testing::ElementsAre("Hand"));
    EXPECT_EQ(ObjectAt(scene, "World/Arm/Hand").transform().parent(),
              &ObjectAt(scene, "World/Arm").transform());
    // World, Arm, Hand, Sleeper, Dreamer and Ground: inactive objects count too.
    EXPECT_EQ(scene.allObjects().size(), 6u);
}

TEST_F(SceneLoadTest, ReadsLocalPosesAndComposesWorldPoses) {
    // These values explain the arm's world position below. One unit ahead is (0, 0, 1), the scale
    // makes it (0, 0, 2), the turn of 90 degrees about y makes it (2, 0, 0), and adding (1, 2, 3)
    // gives (3, 2, 3).
    const Transform& world = ObjectAt(scene, "World").transform();
    EXPECT_THAT(world.localPosition(), NearVector(Vector3(1, 2, 3)));
    EXPECT_THAT(world.localEulerAngles(), NearVector(Vector3(0, 90, 0)));
    EXPECT_THAT(world.localScale(), NearVector(Vector3(2, 2, 2)));

    // The arm sits one unit ahead of a parent turned right and doubled in size.
    EXPECT_THAT(ObjectAt(scene, "World/Arm").transform().position(), NearVector(Vector3(3, 2, 3)));

    const Transform& hand = ObjectAt(scene, "World/Arm/Hand").transform();
    EXPECT_THAT(hand.eulerAngles(), NearVector(Vector3(0, 90, 90)));
    // World doubles the size, so the scales of arm and hand together must halve it again.
    EXPECT_THAT(hand.lossyScale(), NearVector(Vector3(1, 1, 1)));
}

TEST_F(SceneLoadTest, OmittedPoseIsTheIdentity) {
    const Transform& dreamer = ObjectAt(scene, "World/Sleeper/Dreamer").transform();
    EXPECT_THAT(dreamer.localPosition(), NearVector(Vector3(0, 0, 0)));
    EXPECT_THAT(dreamer.localEulerAngles(), NearVector(Vector3(0, 0, 0)));
    EXPECT_THAT(dreamer.localScale(), NearVector(Vector3(1, 1, 1)));
}

TEST_F(SceneLoadTest, ReadsLayersByNameAndNumber) {
    const struct {
        const char* path;
        int layer;
    } cases[] = {
        {"World", 0},           // not given: Default
        {"World/Arm", 8},       // "Trap" from layers.json
        {"World/Arm/Hand", 9},  // a number
        {"World/Sleeper", 5},   // "UI", built in
        {"Ground", 10},         // "Resource" from layers.json
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ObjectAt(scene, c.path).layer(), c.layer) << c.path;
    }
    // The lookup also works without an object: "Fire" is the name of layer 9, which Hand gave as a
    // number.
    EXPECT_EQ(engine.content().LayerFromName("Fire"), 9);
    EXPECT_EQ(engine.content().LayerName(8), "Trap");
    // An unknown name gives -1, which is outside the valid layers 0 to 31, and does not throw.
    EXPECT_EQ(engine.content().LayerFromName("Lava"), -1);
}

TEST_F(SceneLoadTest, ReadsActiveFlagsAndEnabledComponents) {
    const GameObject& sleeper = ObjectAt(scene, "World/Sleeper");
    const GameObject& dreamer = ObjectAt(scene, "World/Sleeper/Dreamer");
    EXPECT_FALSE(sleeper.activeSelf());
    EXPECT_FALSE(sleeper.activeInHierarchy());
    // Dreamer's own flag stays true. It is inactive only because its parent is, which is why the
    // two flags are checked separately.
    EXPECT_TRUE(dreamer.activeSelf());
    EXPECT_FALSE(dreamer.activeInHierarchy());
    EXPECT_TRUE(ObjectAt(scene, "World/Arm/Hand").activeInHierarchy());

    const Gauge& gauge = ComponentAt<Gauge>(scene, "Ground");
    EXPECT_FALSE(gauge.enabled());
    // A disabled component still gets its fields from the file, and the Rig beside it stays
    // enabled.
    EXPECT_EQ(gauge.level, 4);
    EXPECT_TRUE(ComponentAt<Rig>(scene, "Ground").enabled());
}

TEST_F(SceneLoadTest, LoadedSceneRuns) {
    engine.Step(3);
    // One update per step, with none run by the load itself.
    EXPECT_EQ(ComponentAt<Rig>(scene, "Ground").updates, 3);
}

}  // namespace
}  // namespace engine::testing
