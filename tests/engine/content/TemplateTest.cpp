// Templates placed in a scene and copied at run time: every copy is independent, and references
// inside a template point inside each copy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContentTypes.h"
#include "SceneLookup.h"
#include "support/TestEngine.h"

namespace engine::testing {
namespace {

// Members are initialised in declaration order, so `engine` must stay first: `scene` and `crate`
// are references obtained from it. gtest builds a fresh fixture for each test, so stepping,
// copying or destroying in one test can't disturb another.
class TemplateTest : public ::testing::Test {
protected:
    TestEngine engine{TestEngine::DefaultContentRoot(), RegisterContentTypes};
    Scene& scene = engine.Load("ContentTemplates");
    GameObject& crate = engine.content().LoadTemplate("ContentCrate");
};

// The crate's own references, checked against the copy they should stay inside.
void ExpectRefsInside(const GameObject& root) {
    // The component and child pointers are dereferenced unchecked, so `root` must have a Rig, a
    // first child (the lid) and a first grandchild (the handle). Comparing addresses instead of
    // values catches a copy whose references still lead back to the template.
    const Rig& rig = *root.GetComponent<Rig>();
    const GameObject& lid = root.transform().GetChild(0)->gameObject();
    const GameObject& handle = lid.transform().GetChild(0)->gameObject();
    EXPECT_EQ(rig.gauge.Get(), lid.GetComponent<Gauge>()) << root.name();
    EXPECT_EQ(rig.anchor.Get(), &handle.transform()) << root.name();
    // Guards the indexing below. A failed ASSERT only returns from this helper; the calling test
    // carries on.
    ASSERT_EQ(rig.onFire.size(), 2u);
    EXPECT_EQ(rig.onFire.entries()[0].target.Get(), lid.GetComponent<Receiver>()) << root.name();
    EXPECT_EQ(rig.onFire.entries()[1].target.Get(), lid.GetComponent<Receiver>()) << root.name();
    EXPECT_EQ(std::get<Ref<Object>>(rig.onFire.entries()[1].argument).Get(), &handle)
        << root.name();
}

TEST_F(TemplateTest, InstancesCopyTheTemplateWithPlacementAndOverrides) {
    const GameObject& left = ObjectAt(scene, "Left");
    EXPECT_EQ(left.layer(), 10);
    EXPECT_EQ(left.transform().localPosition(), Vector3(-2.0f, 0.0f, 0.0f));
    // The override reaches a component on a child, not just the root's own fields.
    EXPECT_EQ(ObjectAt(scene, "Left/Lid").GetComponent<Gauge>()->level, 7);
    const Rig& leftRig = *left.GetComponent<Rig>();
    EXPECT_EQ(leftRig.count, 9);
    EXPECT_EQ(leftRig.title, "left");
    // The override points out of the copy into the scene, at an object declared after it.
    EXPECT_EQ(leftRig.buddy.Get(), &ObjectAt(scene, "Spawner"));

    // Without a name the instance is called after the template's root, and keeps its values.
    const GameObject& plain = *scene.GetRootGameObjects().at(1);
    EXPECT_EQ(plain.name(), "Crate");
    EXPECT_EQ(plain.transform().localPosition(), Vector3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(plain.GetComponent<Rig>()->count, 2);
    // With no override, `buddy` leads to this copy's own lid, whereas in Left it leads to the
    // Spawner.
    EXPECT_EQ(plain.GetComponent<Rig>()->buddy.Get(), &plain.transform().GetChild(0)->gameObject());

    // Left's overrides, count 9 and title "left", must not be written back to the template.
    EXPECT_EQ(crate.GetComponent<Rig>()->count, 2);
    EXPECT_EQ(crate.GetComponent<Rig>()->title, "crate");
}

TEST_F(TemplateTest, InstanceReferencesPointInsideEachInstance) {
    ExpectRefsInside(ObjectAt(scene, "Left"));
    ExpectRefsInside(*scene.GetRootGameObjects().at(1));
    ExpectRefsInside(crate);
}

TEST_F(TemplateTest, SceneObjectsReferToInstancesByTheirId) {
    const Rig& spawner = ComponentAt<Rig>(scene, "Spawner");
    EXPECT_EQ(spawner.buddy.Get(), &ObjectAt(scene, "Left"));
    EXPECT_EQ(spawner.anchor.Get(), &ObjectAt(scene, "Left").transform());
    EXPECT_EQ(spawner.prefab.Get(), &crate);
}

TEST_F(TemplateTest, TheTemplateItselfStaysOutOfTheScene) {
    EXPECT_NE(&crate.scene(), &scene);
    EXPECT_FALSE(crate.activeInHierarchy());
    // Left, the unnamed instance and the Spawner have one Rig each. If the template were part of
    // the scene, it would show up as a fourth.
    EXPECT_EQ(scene.FindObjectsOfType<Rig>().size(), 3u);
    // Loading the same template again must give the same object; comparing addresses rules out a
    // second copy.
    EXPECT_EQ(&engine.content().LoadTemplate("ContentCrate"), &crate);
    engine.Step(2);
    EXPECT_EQ(crate.GetComponent<Rig>()->updates, 0);
    EXPECT_EQ(ComponentAt<Rig>(scene, "Left").updates, 2);
}

TEST_F(TemplateTest, InstantiateMakesIndependentCopiesWithRefsInsideTheCopy) {
    const Rig& spawner = ComponentAt<Rig>(scene, "Spawner");
    // Both copies are made before either is changed, so the checks on `second` at the end can
    // detect state shared with `first`.
    GameObject& first = Instantiate(*spawner.prefab);
    GameObject& second = Instantiate(*spawner.prefab);
    EXPECT_EQ(first.name(), "Crate(Clone)");
    EXPECT_EQ(&first.scene(), &scene);
    EXPECT_TRUE(first.activeInHierarchy());
    ExpectRefsInside(first);
    ExpectRefsInside(second);
    // Shared things outside the template stay shared.
    EXPECT_EQ(first.GetComponent<Rig>()->tuning.Get(), crate.GetComponent<Rig>()->tuning.Get());
    EXPECT_TRUE(first.GetComponent<Rig>()->tuning.IsValid());

    first.GetComponent<Rig>()->count = 40;
    // Both entries target the lid's Receiver. The second carries the handle as its argument, so
    // `pointed` must end up at the handle of this copy, while the other two receivers keep a total
    // of 0.
    first.GetComponent<Rig>()->onFire.Invoke();
    const Receiver& firstReceiver =
        *first.transform().GetChild(0)->gameObject().GetComponent<Receiver>();
    EXPECT_EQ(firstReceiver.total, 5);
    EXPECT_EQ(firstReceiver.pointed.Get(),
              &first.transform().GetChild(0)->GetChild(0)->gameObject());
    EXPECT_EQ(second.GetComponent<Rig>()->count, 2);
    EXPECT_EQ(second.transform().GetChild(0)->gameObject().GetComponent<Receiver>()->total, 0);
    EXPECT_EQ(crate.transform().GetChild(0)->gameObject().GetComponent<Receiver>()->total, 0);
    EXPECT_EQ(crate.GetComponent<Rig>()->count, 2);
}

TEST_F(TemplateTest, DestroyingACopyLeavesTheTemplateIntact) {
    GameObject& copy = Instantiate(crate);
    // Taken while the copy is alive, because after the step `copy` may dangle and only the Ref can
    // still be asked.
    const Ref<GameObject> copyRef(copy);
    Destroy(copy);
    engine.Step();
    EXPECT_FALSE(copyRef.IsValid());
    ExpectRefsInside(crate);
    ExpectRefsInside(Instantiate(crate));
}

}  // namespace
}  // namespace engine::testing
