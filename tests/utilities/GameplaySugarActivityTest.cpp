// Switching objects on and off at once: the handlers each operation runs, the forms on
// transforms and Refs, lists of targets, detaching, and the null policy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ObjectScene.h"
#include "SugarTestComponents.h"
#include "core/GameError.h"
#include "utilities/GameplaySugar.h"

namespace Velk::Testing {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Utilities::GameplaySugar;
using Arg = GameplaySugar::ObjectArg;

// Checks what switching objects on and off does to their active flag, and which enable and disable
// handlers run in which order. Watched builds an object whose ActivityJournal writes into the one
// shared journal_, and clears that journal before returning, so a test has to build its watched
// objects before it runs the operation whose entries it compares. Operations on a single target
// run through a table whose rows supply the call, the state before and after, and the handlers
// expected. The remaining tests cover lists, hierarchy and detaching.
class GameplaySugarActivityTest : public ::testing::Test {
protected:
    // An object with a journal; active or not.
    GameObject& Watched(const std::string& name, bool active, Transform* parent = nullptr) {
        GameObject& object = objects_.scene().CreateGameObject(name, parent);
        object.AddComponent<ActivityJournal>().journal = &journal_;
        object.SetActive(active);
        // The setup above may have written entries; dropping them leaves only what the test itself
        // causes. Entries of objects built earlier go too.
        journal_.clear();
        return object;
    }

    // The Ref is taken before Destroy, and the engine step lets the object be freed, so the caller
    // gets a Ref that once named a real object and not one that was never set.
    Ref<GameObject> DeadObject() {
        GameObject& doomed = objects_.scene().CreateGameObject("Doomed");
        Ref<GameObject> ref = &doomed;
        engine::Destroy(doomed);
        objects_.engine().Step();
        return ref;
    }

    std::vector<std::string> journal_;  // outlives the scene, whose unloading still writes to it
    ObjectScene objects_;
};

// The operation receives the target and canBeNull. The handlers are the expected journal entries
// in order, written for an object named Box.
struct ActivityCase {
    const char* name;
    std::function<void(Arg, bool)> operation;
    bool activeBefore;
    bool activeAfter;
    std::vector<std::string> handlers;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the row's name instead of
// the raw bytes of the struct.
void PrintTo(const ActivityCase& c, std::ostream* out) {
    *out << c.name;
}

class ActivityOperationTest : public GameplaySugarActivityTest,
                              public ::testing::WithParamInterface<ActivityCase> {};

TEST_P(ActivityOperationTest, ChangesTheObjectAndRunsItsHandlers) {
    const ActivityCase& c = GetParam();
    // The object has to be called Box, because the expected entries carry that name.
    GameObject& object = Watched("Box", c.activeBefore);
    c.operation(object, true);
    EXPECT_EQ(object.activeSelf(), c.activeAfter);
    EXPECT_THAT(journal_, ElementsAreArray(c.handlers));
}

TEST_P(ActivityOperationTest, TheTransformAndRefFormsActOnTheObject) {
    const ActivityCase& c = GetParam();
    GameObject& byTransform = Watched("ByTransform", c.activeBefore);
    GameObject& byRef = Watched("ByRef", c.activeBefore);
    c.operation(byTransform.transform(), true);
    c.operation(Ref<Transform>(&byRef.transform()), true);
    EXPECT_EQ(byTransform.activeSelf(), c.activeAfter);
    EXPECT_EQ(byRef.activeSelf(), c.activeAfter);
}

// Null covers both a plain nullptr and a Ref whose object was destroyed. The flag decides the
// outcome: true makes the call do nothing, false makes it throw GameError.
TEST_P(ActivityOperationTest, ANullTargetIsIgnoredOrRefused) {
    const ActivityCase& c = GetParam();
    const Ref<GameObject> dead = DeadObject();
    for (const Arg target : {Arg(nullptr), Arg(dead)}) {
        EXPECT_NO_THROW(c.operation(target, true));
        try {
            c.operation(target, false);
            ADD_FAILURE() << "a null target without canBeNull must be refused";
        } catch (const GameError& error) {
            EXPECT_STREQ(error.what(), "target cannot be null!");
        }
    }
}

// Handlers run only when the state changes, so On for an active object and Off for an inactive one
// expect none. Reactivate switches off and then on: an active object gets OnDisable and OnEnable,
// while an inactive one has nothing to switch off and gets OnEnable alone.
INSTANTIATE_TEST_SUITE_P(
    Table, ActivityOperationTest,
    ::testing::Values(
        ActivityCase{"On an inactive object",
                     [](Arg t, bool n) { GameplaySugar::On(t, n); },
                     false,
                     true,
                     {"Box.OnEnable"}},
        ActivityCase{
            "On an active object", [](Arg t, bool n) { GameplaySugar::On(t, n); }, true, true, {}},
        ActivityCase{"Off an active object",
                     [](Arg t, bool n) { GameplaySugar::Off(t, n); },
                     true,
                     false,
                     {"Box.OnDisable"}},
        ActivityCase{"Off an inactive object",
                     [](Arg t, bool n) { GameplaySugar::Off(t, n); },
                     false,
                     false,
                     {}},
        ActivityCase{"Reactivate an active object",
                     [](Arg t, bool n) { GameplaySugar::Reactivate(t, n); },
                     true,
                     true,
                     {"Box.OnDisable", "Box.OnEnable"}},
        ActivityCase{"Reactivate an inactive object",
                     [](Arg t, bool n) { GameplaySugar::Reactivate(t, n); },
                     false,
                     true,
                     {"Box.OnEnable"}},
        ActivityCase{"SwitchActivity of an active object",
                     [](Arg t, bool n) { GameplaySugar::SwitchActivity(t, n); },
                     true,
                     false,
                     {"Box.OnDisable"}},
        ActivityCase{"SwitchActivity of an inactive object",
                     [](Arg t, bool n) { GameplaySugar::SwitchActivity(t, n); },
                     false,
                     true,
                     {"Box.OnEnable"}},
        ActivityCase{"DeattachOn an inactive root",
                     [](Arg t, bool n) { GameplaySugar::DeattachOn(t, n); },
                     false,
                     true,
                     {"Box.OnEnable"}}));

// The flip has to read the object's own flag. Judged by the hierarchy, the child would count as
// off, and the first switch would leave it on. The journal stays empty because the child is
// inactive in the hierarchy throughout.
TEST_F(GameplaySugarActivityTest, SwitchActivityFlipsTheOwnFlagUnderAnInactiveParent) {
    GameObject& parent = Watched("Parent", false);
    GameObject& child = Watched("Child", true, &parent.transform());
    GameplaySugar::SwitchActivity(child);
    EXPECT_FALSE(child.activeSelf());
    GameplaySugar::SwitchActivity(child);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_THAT(journal_, IsEmpty());
}

TEST_F(GameplaySugarActivityTest, OnAllAndOffAllWalkEveryKindOfListInOrder) {
    GameObject& a = Watched("A", false);
    GameObject& b = Watched("B", false);
    GameObject& c = Watched("C", false);
    GameplaySugar::OnAll(std::vector<GameObject*>{&c, &a, &b});
    EXPECT_THAT(journal_, ElementsAre("C.OnEnable", "A.OnEnable", "B.OnEnable"));
    journal_.clear();
    GameplaySugar::OffAll(std::vector<Transform*>{&b.transform(), &a.transform()});
    EXPECT_THAT(journal_, ElementsAre("B.OnDisable", "A.OnDisable"));
    journal_.clear();
    const std::vector<Ref<GameObject>> refs = {&a, &b, &c};
    // C is the one object still on here, A and B having been switched off above, so OffAll yields
    // a single entry; OnAll then enables all three in list order.
    GameplaySugar::OffAll(refs);
    GameplaySugar::OnAll(refs);
    EXPECT_THAT(journal_, ElementsAre("C.OnDisable", "A.OnEnable", "B.OnEnable", "C.OnEnable"));
}

TEST_F(GameplaySugarActivityTest, OnAllSkipsNullElementsOrStopsAtTheFirstWithoutCanBeNull) {
    GameObject& a = Watched("A", false);
    GameObject& b = Watched("B", false);
    const std::vector<Ref<GameObject>> targets = {&a, DeadObject(), &b};
    GameplaySugar::OnAll(targets);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());

    GameplaySugar::OffAll(std::vector<GameObject*>{&a, &b});
    try {
        // The dead Ref in the middle throws after the first target was switched on. Nothing is
        // rolled back, and the last target is not reached.
        GameplaySugar::OnAll(targets, false);
        ADD_FAILURE() << "a null element without canBeNull must be refused";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "target cannot be null!");
    }
    EXPECT_TRUE(a.activeSelf()) << "elements before the null one are changed, in order";
    EXPECT_FALSE(b.activeSelf());
}

TEST_F(GameplaySugarActivityTest, OnAllOverChildrenThatLeaveTheirParentWhenEnabled) {
    GameObject& parent = Watched("Parent", true);
    GameObject& elsewhere = Watched("Elsewhere", true);
    std::vector<GameObject*> children;
    for (const char* name : {"First", "Second", "Third"}) {
        GameObject& child = Watched(name, false, &parent.transform());
        // Enabling a child moves it away, so the parent's child list shrinks during the walk.
        // Stepping through that live list by index would lose one: with First gone, Second slides
        // to 0 and index 1 is already Third. The captured references name the objects themselves,
        // so they stay valid after this round of the loop.
        child.GetComponent<ActivityJournal>()->onEnable = [&child, &elsewhere] {
            child.transform().SetParent(&elsewhere.transform());
        };
        // Kept apart, because the parent has no children left to check afterwards.
        children.push_back(&child);
    }
    GameplaySugar::OnAll(parent.transform().children());
    EXPECT_THAT(journal_, ElementsAre("First.OnEnable", "Second.OnEnable", "Third.OnEnable"));
    EXPECT_EQ(parent.transform().childCount(), 0);
    for (const GameObject* child : children) {
        EXPECT_TRUE(child->activeSelf()) << child->name();
    }
}

TEST_F(GameplaySugarActivityTest, DeattachOnKeepsTheWorldPlacementAndActivates) {
    GameObject& parent = Watched("Parent", false);
    parent.transform().SetPosition({3.0f, 1.0f, -2.0f});
    parent.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    parent.transform().SetLocalScale(Vector3(2.0f));
    GameObject& child = Watched("Child", false, &parent.transform());
    // Under a parent scaled by 2, this offset of 1 puts the child two units from the parent.
    // Without a parent, local and world values coincide, so cutting the link alone would leave the
    // child at {1, 0, 0}; its local values must be rewritten for it to stay in place.
    child.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    const Vector3 worldPosition = child.transform().position();
    const Vector3 worldScale = child.transform().lossyScale();

    GameplaySugar::DeattachOn(child);

    EXPECT_EQ(child.transform().parent(), nullptr);
    EXPECT_EQ(parent.transform().childCount(), 0);
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_THAT(journal_, ElementsAre("Child.OnEnable"));
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(child.transform().position()[axis], worldPosition[axis], 1e-5f);
        EXPECT_NEAR(child.transform().lossyScale()[axis], worldScale[axis], 1e-5f);
    }
}

}  // namespace
}  // namespace Velk::Testing
