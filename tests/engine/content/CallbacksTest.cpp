// Designer-wired callbacks are resolved when the scene loads and, invoked, call each operation with
// its argument in the order they were wired; a copied template calls into its own copy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContentTypes.h"
#include "SceneLookup.h"
#include "support/TestEngine.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The members are initialized in the order declared, and each needs the ones before it: the engine
// loads the scene, and the two references point into that scene's components. Keep this order when
// adding members.
class CallbacksTest : public ::testing::Test {
protected:
    TestEngine engine{TestEngine::DefaultContentRoot(), RegisterContentTypes};
    Scene& scene = engine.Load("ContentCallbacks");
    const Callbacks& onFire = ComponentAt<Rig>(scene, "Button").onFire;
    Receiver& target = ComponentAt<Receiver>(scene, "Target");
};

TEST_F(CallbacksTest, ResolvesEachEntryToItsTargetAndOperation) {
    // Fatal on failure, because entries 0 and 7 are indexed below.
    ASSERT_EQ(onFire.size(), 8u);
    for (const Callbacks::Entry& entry : onFire.entries()) {
        EXPECT_EQ(entry.target.Get(), &target);
        ASSERT_NE(entry.operation, nullptr);
    }
    EXPECT_EQ(onFire.entries()[0].operation->name, "Ping");
    EXPECT_EQ(onFire.entries()[7].operation->name, "Link");
    // Loading the scene resolves the callbacks but must not call them.
    EXPECT_THAT(target.calls, IsEmpty());
}

TEST_F(CallbacksTest, InvokePassesEveryArgumentKind) {
    onFire.Invoke();
    EXPECT_THAT(target.calls,
                ElementsAre("Ping", "Add", "Add", "Scale", "Toggle", "Say", "Point", "Link"));
    EXPECT_EQ(target.total, 3);  // targeted once by its object, once by its component id
    EXPECT_FLOAT_EQ(target.factor, 2.5f);
    EXPECT_TRUE(target.flag);
    EXPECT_EQ(target.said, "hello");
    // Compares addresses: the template passed as an argument is the same object the library
    // returns for that name, not a copy.
    EXPECT_EQ(target.pointed.Get(), &engine.content().LoadTemplate("ContentCrate"));
    EXPECT_EQ(target.linked.Get(), &ComponentAt<Gauge>(scene, "Meter"));
}

TEST_F(CallbacksTest, EachInvokeCallsAgain) {
    onFire.Invoke();
    onFire.Invoke();
    EXPECT_EQ(target.total, 6);
    // Scale multiplies, so two calls give 2.5 * 2.5 = 6.25, while the total adds up to 3 + 3 = 6.
    EXPECT_FLOAT_EQ(target.factor, 6.25f);
}

TEST_F(CallbacksTest, DestroyedTargetsAreSkipped) {
    // The fixture's onFire is const, and adding an entry needs the list itself.
    Callbacks& wired = ComponentAt<Rig>(scene, "Button").onFire;
    // Placed on another object than "Target", so that it survives the destruction below.
    Receiver& spare = ObjectAt(scene, "Meter").AddComponent<Receiver>();
    wired.Add(spare, "Say", std::string("still here"));
    Destroy(ObjectAt(scene, "Target"));
    // Steps a frame so that the destruction has taken effect before the entries are looked at.
    engine.Step();

    EXPECT_FALSE(wired.entries()[0].target.IsValid());
    wired.Invoke();
    // The new entry comes last, so its call shows that Invoke went on past the eight dead ones
    // instead of stopping at the first.
    EXPECT_THAT(spare.calls, ElementsAre("Say"));
    EXPECT_EQ(spare.said, "still here");
}

TEST_F(CallbacksTest, CopiedTemplateCallsIntoTheCopy) {
    const GameObject& crate = engine.content().LoadTemplate("ContentCrate");
    GameObject& copy = Instantiate(crate);
    // The receiver is on the template's first child and the object passed to Point is that child's
    // own first child, so both the target and the argument have to be redirected into the copy.
    const Receiver& copyReceiver =
        *copy.transform().GetChild(0)->gameObject().GetComponent<Receiver>();
    const Receiver& crateReceiver =
        *crate.transform().GetChild(0)->gameObject().GetComponent<Receiver>();

    copy.GetComponent<Rig>()->onFire.Invoke();
    EXPECT_THAT(copyReceiver.calls, ElementsAre("Add", "Point"));
    EXPECT_EQ(copyReceiver.total, 5);
    EXPECT_EQ(copyReceiver.pointed.Get(), &copy.transform().GetChild(0)->GetChild(0)->gameObject());
    // The template's receiver stays untouched, which shows that the copy's entries no longer
    // target the original.
    EXPECT_THAT(crateReceiver.calls, IsEmpty());
}

}  // namespace
}  // namespace engine::testing
