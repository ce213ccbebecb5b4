// The direct children of a transform: listing them, the last one, and clearing them so that they
// are gone at once for every lookup and freed at the end of the frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ObjectScene.h"
#include "SugarTestComponents.h"
#include "utilities/TransformSugar.h"

namespace Velk::Testing {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Utilities::TransformSugar;

// Tests the child helpers on a parent with three children, each object carrying a journal
// component that writes its activation calls into one shared list. Comparing that list before and
// after an engine step separates what clearing does at once from what waits for the end of the
// frame. Refs are kept where a test must ask about an object after it has been freed. The order in
// which the members are declared matters, because the objects are created by member initialisers
// that use the journal and the scene.
class TransformSugarTest : public ::testing::Test {
protected:
    GameObject& Add(const std::string& name, GameObject* parent = nullptr) {
        // Without a parent the object becomes a root of the scene, which the root counts below
        // rely on.
        GameObject& object = objects_.scene().CreateGameObject(
            name, parent != nullptr ? &parent->transform() : nullptr);
        // The journal is attached after the component has been added, so an OnEnable that runs
        // inside AddComponent finds no journal and writes nothing.
        object.AddComponent<ActivityJournal>().journal = &journal_;
        return object;
    }

    Ref<Transform> DeadTransform() {
        GameObject& doomed = objects_.scene().CreateGameObject("Doomed");
        // Gives the doomed transform a child, so that an empty answer later comes from its being
        // dead and not from its being childless.
        objects_.scene().CreateGameObject("DoomedChild", &doomed.transform());
        Ref<Transform> ref = &doomed.transform();
        engine::Destroy(doomed);
        // Destroy frees the object at the end of the frame, so a step is needed before the
        // reference is really dead.
        objects_.engine().Step();
        return ref;
    }

    std::vector<std::string> journal_;  // outlives the scene, whose unloading still writes to it
    ObjectScene objects_;
    GameObject& parent_ = Add("Parent");
    // Creation order gives the sibling order First, Second, Third that the tests expect.
    GameObject& first_ = Add("First", &parent_);
    GameObject& second_ = Add("Second", &parent_);
    GameObject& third_ = Add("Third", &parent_);
};

TEST_F(TransformSugarTest, ChildTransformsComeBySiblingIndexInANewList) {
    third_.transform().SetSiblingIndex(0);
    std::vector<Transform*> children = TransformSugar::GetChildTransforms(&parent_.transform());
    EXPECT_THAT(children,
                ElementsAre(&third_.transform(), &first_.transform(), &second_.transform()));
    // Changes the hierarchy after the list was taken; the list keeps its three entries, while a
    // new call returns two.
    second_.transform().SetParent(nullptr);
    EXPECT_EQ(children.size(), 3u) << "the list is not a view of the hierarchy";
    EXPECT_THAT(TransformSugar::GetChildTransforms(parent_.transform()),
                ElementsAre(&third_.transform(), &first_.transform()));
}

TEST_F(TransformSugarTest, TheLastChildIsTheOneWithTheHighestSiblingIndex) {
    EXPECT_EQ(TransformSugar::GetLastChild(&parent_.transform()), &third_.transform());
    first_.transform().SetAsLastSibling();
    EXPECT_EQ(TransformSugar::GetLastChild(&parent_.transform()), &first_.transform());
    EXPECT_EQ(TransformSugar::GetLastChild(&first_.transform()), nullptr);
}

TEST_F(TransformSugarTest, ANullOrDestroyedTargetHasNoChildren) {
    const Ref<Transform> dead = DeadTransform();
    // Covers a reference that was never set and one whose object has been freed.
    for (const Ref<Transform>& target : {Ref<Transform>(), dead}) {
        EXPECT_THAT(TransformSugar::GetChildTransforms(target), IsEmpty());
        EXPECT_EQ(TransformSugar::GetLastChild(target), nullptr);
        TransformSugar::ClearChildren(target);
    }
    TransformSugar::ClearChildren(nullptr);
    // Clearing a target that is not there must leave other objects alone.
    EXPECT_EQ(parent_.transform().childCount(), 3);
}

TEST_F(TransformSugarTest, ClearedChildrenAreGoneAtOnceAndFreedAtTheEndOfTheFrame) {
    GameObject& grandchild = Add("Grandchild", &first_);
    GameObject& sleeping = Add("Sleeping", &parent_);
    // Being inactive already, this child must get no OnDisable when it is cleared, yet it must
    // still be destroyed. The journal is emptied afterwards, so that calls made during set-up do
    // not count.
    sleeping.SetActive(false);
    const std::vector<Ref<GameObject>> cleared = {&first_, &grandchild, &second_, &third_,
                                                  &sleeping};
    journal_.clear();

    TransformSugar::ClearChildren(&parent_.transform());

    EXPECT_EQ(parent_.transform().childCount(), 0);
    EXPECT_THAT(journal_, ElementsAre("First.OnDisable", "Grandchild.OnDisable", "Second.OnDisable",
                                      "Third.OnDisable"))
        << "disabled now, first to last";
    // Passing true includes inactive objects, so the cleared ones must really be out of reach and
    // not merely disabled.
    EXPECT_THAT(parent_.GetComponentsInChildren<ActivityJournal>(true),
                ElementsAre(parent_.GetComponent<ActivityJournal>()));
    EXPECT_THAT(objects_.scene().FindObjectsOfType<ActivityJournal>(true),
                ElementsAre(parent_.GetComponent<ActivityJournal>()));

    journal_.clear();
    objects_.engine().Step();
    // OnDestroy waits for the step and follows the hierarchy, with the grandchild right after its
    // parent. Sleeping appears here although it had no OnDisable.
    EXPECT_THAT(journal_, ElementsAre("First.OnDestroy", "Grandchild.OnDestroy", "Second.OnDestroy",
                                      "Third.OnDestroy", "Sleeping.OnDestroy"));
    for (const Ref<GameObject>& object : cleared) {
        EXPECT_FALSE(object.IsValid());
    }
    EXPECT_TRUE(parent_.activeInHierarchy());
    // Clearing takes the children off the parent, and this shows that none of them stays behind as
    // a root.
    EXPECT_EQ(objects_.scene().RootCount(), 1) << "only the parent is left at the root";
}

TEST_F(TransformSugarTest, TheListIsTakenBeforeTheFirstChildGoes) {
    GameObject& elsewhere = Add("Elsewhere");
    // Runs in the middle of the clearing and moves the third child to another parent. Code that
    // read the children again after each removal would no longer find it.
    first_.GetComponent<ActivityJournal>()->onDisable = [&] {
        third_.transform().SetParent(&elsewhere.transform());
    };
    TransformSugar::ClearChildren(&parent_.transform());
    objects_.engine().Step();
    EXPECT_EQ(elsewhere.transform().childCount(), 0);
    EXPECT_EQ(objects_.scene().RootCount(), 2) << "parent and elsewhere";
    EXPECT_EQ(objects_.scene().allObjects().size(), 2u) << "third was destroyed too";
}

}  // namespace
}  // namespace Velk::Testing
