// The order in which the scene calls components, pinned case by case: loading, activation,
// deactivation and destruction during Update, objects created mid-frame, delayed destruction,
// scene reloads, exceptions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/scene/SceneApi.h"
#include "support/TestEngine.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Steps a scene frame by frame and compares the journal written by its Probe components with the
// exact calls expected. A typical test loads a scene, steps past the first frame, quiets the
// probes it does not care about and empties the journal. It then plants an action in a probe's
// onUpdate, so that the change happens in the middle of a frame, and reads the journal after that
// frame and after the next. The journal is one static shared by all probes, so each Take covers
// just the calls since the one before.
class LifecycleTest : public ::testing::Test {
public:
    LifecycleTest()
        : engine_(std::filesystem::path(DELVE_TEST_FIXTURES) / "lifecycle",
                  [](TypeRegistry& types) { types.Register<Probe>(); }) {
        // The journal is a function-local static that outlives the fixture, so it may still hold
        // calls written while an earlier test's engine was torn down.
        Probe::Journal().clear();
    }

    // Hands the entries over and leaves an empty journal behind, so a second Take straight after
    // the first returns nothing. Tests also call it just to drop the entries of their setup.
    std::vector<std::string> Take() { return std::exchange(Probe::Journal(), {}); }

    // Returns the first object with exactly this name. It walks allObjects, so it also reaches
    // inactive objects such as the sleeper, which the scene's own Find does not return. A wrong
    // name throws and fails the test with the name in the message.
    GameObject& Object(std::string_view name) {
        for (const auto& object : engine_.scene().allObjects()) {
            if (object->name() == name) {
                return *object;
            }
        }
        throw std::runtime_error("no object " + std::string(name));
    }
    // The object must carry a Probe, since the result of GetComponent is dereferenced unchecked.
    Probe& ProbeOn(std::string_view name) { return *Object(name).GetComponent<Probe>(); }

protected:
    // Silences the frame entries of the objects given, to keep expectations short.
    void QuietFrames(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            // Only the FixedUpdate, Update and LateUpdate entries stop. Awake, OnEnable, Start,
            // OnDisable and OnDestroy are still written, so a quiet probe keeps showing its state
            // changes.
            ProbeOn(name).recordFrames = false;
        }
    }

    TestEngine engine_;
};

TEST_F(LifecycleTest, LoadingWakesActiveObjectsInHierarchyOrderAndStartsBeforeFirstUpdate) {
    engine_.Load("Hierarchy");
    // The sleeper is inactive: nothing. The disabled component wakes but is not enabled.
    EXPECT_THAT(Take(), ElementsAre("P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "O.Awake"));

    // All Starts come before the first FixedUpdate, and each phase goes through every component
    // before the next phase begins. O is absent because its component is disabled.
    engine_.Step();
    EXPECT_THAT(Take(), ElementsAre("P.Start", "C.Start", "P.FixedUpdate", "C.FixedUpdate",
                                    "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"));
    // The second frame has the same phases without Start, which runs once per component.
    engine_.Step();
    EXPECT_THAT(Take(), ElementsAre("P.FixedUpdate", "C.FixedUpdate", "P.Update", "C.Update",
                                    "P.LateUpdate", "C.LateUpdate"));
}

// One row of the table: a change made from inside P's Update, and the journal expected for that
// frame and the one after. The rows count on Child, Sleeper and Other having their frame entries
// silenced.
struct ActivationCase {
    const char* name;
    std::function<void(LifecycleTest&, GameObject&)> act;  // run during P's Update
    std::vector<std::string> duringFrame;                  // journal of the acting frame
    std::vector<std::string> nextFrame;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// struct would show up as raw bytes in test output.
void PrintTo(const ActivationCase& c, std::ostream* out) {
    *out << c.name;
}

// Uses WithParamInterface rather than TestWithParam because LifecycleTest already derives from
// testing::Test, and a second Test base would be ambiguous.
class ActivationTest : public LifecycleTest,
                       public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationTest, CallsAndSkipsAsTheHierarchyChanges) {
    engine_.Load("Hierarchy");
    // Uses up the first frame, so that P.Start and C.Start do not turn up in the expected lists.
    engine_.Step();
    QuietFrames({"Child", "Sleeper", "Other"});
    Take();
    // Probe writes its "Update" entry before it runs this action, so whatever the action triggers
    // at once appears after P.Update and before P.LateUpdate.
    ProbeOn("Parent").onUpdate = [this](Probe& probe) {
        probe.onUpdate = nullptr;
        GetParam().act(*this, probe.gameObject());
    };
    engine_.Step();
    EXPECT_THAT(Take(), ElementsAreArray(GetParam().duringFrame));
    engine_.Step();
    EXPECT_THAT(Take(), ElementsAreArray(GetParam().nextFrame));
}

void SetActiveOf(GameObject& root, std::string_view path, bool active) {
    // The path is relative to the root's children and may lead to an inactive object. It has to
    // exist, as the result is dereferenced unchecked.
    root.transform().Find(path)->gameObject().SetActive(active);
}

// The position of an entry tells when a call was made. SetActive, SetEnabled and SetParent act
// inside the call, so their entries follow P.Update directly. Destroy only marks its target: in
// the component row, C.OnDisable and C.OnDestroy come after P.LateUpdate, at the end of the frame.
// Start is held back until the next frame, as S.Start and O.Start show.
INSTANTIATE_TEST_SUITE_P(
    Table, ActivationTest,
    ::testing::Values(
        ActivationCase{"ActivatingASleeperWakesItAtOnceAndStartsItNextFrame",
                       [](LifecycleTest&, GameObject& p) { SetActiveOf(p, "Sleeper", true); },
                       {"P.FixedUpdate", "P.Update", "S.Awake", "S.OnEnable", "P.LateUpdate"},
                       {"S.Start", "P.FixedUpdate", "P.Update", "P.LateUpdate"}},
        ActivationCase{"DeactivatingTheParentDisablesTheSubtreeAndSkipsItsLateUpdate",
                       [](LifecycleTest&, GameObject& p) { p.SetActive(false); },
                       {"P.FixedUpdate", "P.Update", "P.OnDisable", "C.OnDisable"},
                       {}},
        ActivationCase{"ReactivatingWithinAFrameEnablesAgainWithoutAwakeOrStart",
                       [](LifecycleTest&, GameObject& p) {
                           p.SetActive(false);
                           // Both components already had Awake and Start in the warm-up frame, so
                           // only OnEnable runs again. P is active once more by the time
                           // LateUpdate comes round and therefore still gets it.
                           p.SetActive(true);
                       },
                       {"P.FixedUpdate", "P.Update", "P.OnDisable", "C.OnDisable", "P.OnEnable",
                        "C.OnEnable", "P.LateUpdate"},
                       {"P.FixedUpdate", "P.Update", "P.LateUpdate"}},
        ActivationCase{
            "EnablingADisabledComponentStartsItBeforeItsFirstUpdate",
            [](LifecycleTest& test, GameObject&) { test.ProbeOn("Other").SetEnabled(true); },
            {"P.FixedUpdate", "P.Update", "O.OnEnable", "P.LateUpdate"},
            {"O.Start", "P.FixedUpdate", "P.Update", "P.LateUpdate"}},
        ActivationCase{"DestroyingDuringUpdateSkipsTheRestOfTheFrameThenDisablesAndDestroys",
                       [](LifecycleTest&, GameObject& p) { Destroy(p); },
                       // The sleeper never woke, so it gets no OnDestroy either.
                       {"P.FixedUpdate", "P.Update", "P.OnDisable", "C.OnDisable", "P.OnDestroy",
                        "C.OnDestroy"},
                       {}},
        ActivationCase{"DestroyingAComponentLeavesItsObject",
                       [](LifecycleTest& test, GameObject&) { Destroy(test.ProbeOn("Child")); },
                       {"P.FixedUpdate", "P.Update", "P.LateUpdate", "C.OnDisable", "C.OnDestroy"},
                       {"P.FixedUpdate", "P.Update", "P.LateUpdate"}},
        ActivationCase{"ReparentingUnderAnInactiveObjectDisables",
                       [](LifecycleTest& test, GameObject&) {
                           // Child itself stays switched on, but its new parent is inactive, which
                           // makes it inactive in the hierarchy. OnDisable therefore runs within
                           // SetParent.
                           test.Object("Child").transform().SetParent(
                               &test.Object("Sleeper").transform());
                       },
                       {"P.FixedUpdate", "P.Update", "C.OnDisable", "P.LateUpdate"},
                       {"P.FixedUpdate", "P.Update", "P.LateUpdate"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateWakeAtOnceAndStartBeforeTheirFirstUpdate) {
    engine_.Load("Hierarchy");
    engine_.Step();
    QuietFrames({"Child", "Sleeper", "Other"});
    // P is silenced here as well, which leaves only the spawned copy and the marker in the
    // journal.
    ProbeOn("Parent").recordFrames = false;
    Take();
    // Loading the template must not wake its probes. If it did, T.Awake would be in the journal
    // twice, once for the template and once for the copy.
    GameObject& original = engine_.content().LoadTemplate("Spawned");
    ProbeOn("Parent").onUpdate = [&](Probe& probe) {
        probe.onUpdate = nullptr;
        Instantiate(original);
        // A marker for the moment Instantiate has returned. The four entries in front of it show
        // that parent and child woke inside the call.
        Probe::Journal().push_back("instantiated");
    };
    engine_.Step();
    EXPECT_THAT(Take(),
                ElementsAre("T.Awake", "T.OnEnable", "TC.Awake", "TC.OnEnable", "instantiated"));
    // The copy got no LateUpdate in the frame that created it, although that phase was still to
    // come. Its first frame calls follow its Start here.
    engine_.Step();
    EXPECT_THAT(Take(), ElementsAre("T.Start", "TC.Start", "T.FixedUpdate", "TC.FixedUpdate",
                                    "T.Update", "TC.Update", "T.LateUpdate", "TC.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateWaitsForTheNextFrame) {
    engine_.Load("Hierarchy");
    engine_.Step();
    // Quiets the probes that exist now. The one added later is a separate component with
    // recordFrames at its default of true, so its entries do show.
    QuietFrames({"Parent", "Child", "Sleeper", "Other"});
    Take();
    ProbeOn("Parent").onUpdate = [](Probe& probe) {
        probe.onUpdate = nullptr;
        probe.gameObject().AddComponent<Probe>().label = "added";
    };
    engine_.Step();
    // The label is set after Awake and OnEnable ran with the reflected default.
    EXPECT_THAT(Take(), ElementsAre("?.Awake", "?.OnEnable"));
    engine_.Step();
    EXPECT_THAT(Take(), ElementsAre("added.Start", "added.FixedUpdate", "added.Update",
                                    "added.LateUpdate"));
}

TEST_F(LifecycleTest, APassOverManyComponentsCallsExactlyTheOnesThatRunNow) {
    engine_.Load("Hierarchy");
    engine_.Step();
    QuietFrames({"Parent", "Child", "Sleeper", "Other"});
    Take();
    // More components than one group of eight: some switched off, two on an inactive object.
    GameObject& asleep = engine_.scene().CreateGameObject("Asleep");
    // Switched off before any probe is placed under it, so probes 6 and 7 do not wake until the
    // object is activated near the end.
    asleep.SetActive(false);
    std::vector<Probe*> probes;
    for (int i = 0; i < 20; ++i) {
        Transform* parent = i == 6 || i == 7 ? &asleep.transform() : nullptr;
        Probe& probe = engine_.scene().CreateGameObject("Holder", parent).AddComponent<Probe>();
        probe.label = std::to_string(i);
        probes.push_back(&probe);
    }
    // With 6 and 7 asleep, probe 0 is the only one left running among 0 to 7. After it come 8 and
    // 10 to 16, then 18 and 19, so the running ones lie both scattered and in a row.
    for (const int off : {1, 2, 3, 4, 5, 9, 17}) {
        probes[static_cast<std::size_t>(off)]->SetEnabled(false);
    }
    engine_.Step();
    // Empties the journal and keeps only the labels of Update entries, so "12.Update" becomes
    // "12". The dot in the suffix matters: "12.FixedUpdate" and "12.LateUpdate" also end in
    // "Update" but not in ".Update".
    const auto updates = [&] {
        std::vector<std::string> entries;
        for (const std::string& entry : Take()) {
            if (entry.ends_with(".Update")) {
                entries.push_back(entry.substr(0, entry.find('.')));
            }
        }
        return entries;
    };
    EXPECT_THAT(updates(),
                ElementsAre("0", "8", "10", "11", "12", "13", "14", "15", "16", "18", "19"));

    // Switched off during the pass, a later component is skipped at once; one switched on
    // starts with the next frame.
    probes[0]->onUpdate = [&](Probe& probe) {
        probe.onUpdate = nullptr;
        // Probe 12 comes after probe 0 in the same pass and has not been called yet. A pass
        // working from a list fixed at its beginning would still call it.
        probes[12]->SetEnabled(false);
        // Probe 3 also lies ahead in this pass, but it has not had its Start, so it must not be
        // updated before the next frame.
        probes[3]->SetEnabled(true);
    };
    engine_.Step();
    EXPECT_THAT(updates(), ElementsAre("0", "8", "10", "11", "13", "14", "15", "16", "18", "19"));
    // Wakes 6 and 7 between two frames, so the following step gives them Start and Update
    // together. They are listed between 3 and 8, in the order the components were created.
    // Hierarchy order would put them first, since "Asleep" is older than the root holders.
    asleep.SetActive(true);
    engine_.Step();
    EXPECT_THAT(updates(), ElementsAre("0", "3", "6", "7", "8", "10", "11", "13", "14", "15", "16",
                                       "18", "19"));
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
    engine_.Load("Hierarchy");
    QuietFrames({"Parent", "Child", "Sleeper", "Other"});
    engine_.Step();
    // A Ref instead of a plain pointer, because it can still be asked after the object is gone.
    Ref<GameObject> other = &Object("Other");
    Destroy(*other, 0.1f);  // five frames of 0.02 s
    // Four frames make 0.08 s, just short of the delay. The fifth reaches 0.1 s and removes the
    // object.
    engine_.Step(4);
    EXPECT_TRUE(other.IsValid());
    engine_.Step();
    EXPECT_FALSE(other.IsValid());

    // At half speed it takes twice the frames.
    Ref<GameObject> child = &Object("Child");
    engine_.time().SetTimeScale(0.5f);
    Destroy(*child, 0.1f);
    // Each frame now adds 0.01 s of game time: nine give 0.09 s, the tenth 0.1 s.
    engine_.Step(9);
    EXPECT_TRUE(child.IsValid());
    engine_.Step();
    EXPECT_FALSE(child.IsValid());
}

TEST_F(LifecycleTest, RefsReadNullOnlyAfterTheEndOfFrameRemoval) {
    engine_.Load("Hierarchy");
    engine_.Step();
    Ref<GameObject> parent = &Object("Parent");
    // Handles to a component and a transform below the destroyed object, to show that the whole
    // subtree goes with it.
    Ref<Probe> childProbe = &ProbeOn("Child");
    Ref<Transform> childTransform = &Object("Child").transform();
    // The control: Other lies outside the subtree and must stay valid.
    Ref<Probe> survivor = &ProbeOn("Other");

    // Only marks the object. Refs keep working, and IsDestroying is how code can tell in the
    // meantime.
    Destroy(*parent);
    EXPECT_TRUE(parent.IsValid()) << "still there until the frame ends";
    EXPECT_TRUE(parent->IsDestroying());
    engine_.Step();
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(childProbe.Get(), nullptr);
    EXPECT_FALSE(childTransform);
    // Reaching through a dead Ref throws instead of touching freed memory.
    EXPECT_THROW((void)childProbe->label, std::logic_error);
    EXPECT_TRUE(survivor.IsValid());

    // A slot reused by a new object does not bring an old handle back to life.
    for (int i = 0; i < 8; ++i) {
        // Eight new objects are more than the three just removed (Parent, Child and Sleeper),
        // which gives freed slots a chance to be used again.
        engine_.scene().CreateGameObject("filler");
    }
    EXPECT_FALSE(parent.IsValid());
    EXPECT_FALSE(childProbe.IsValid());
}

TEST_F(LifecycleTest, SceneReloadEndsTheOldSceneAtTheEndOfTheFrame) {
    engine_.Load("Hierarchy");
    engine_.Step();
    QuietFrames({"Child", "Sleeper", "Other"});
    ProbeOn("Parent").recordFrames = false;
    Ref<GameObject> old = &Object("Parent");
    Take();
    ProbeOn("Parent").onUpdate = [this](Probe& probe) {
        probe.onUpdate = nullptr;
        // Only records the request. "requested" stands before P.OnDisable in the journal, so the
        // old scene is still whole when the call returns and the running Update can finish.
        engine_.scenes().LoadScene("Second");
        Probe::Journal().push_back("requested");
    };
    engine_.Step();
    // The old scene ends completely before the new one wakes, with all OnDisable calls ahead of
    // the OnDestroy calls. O was awake but never enabled, so it gets OnDestroy without OnDisable.
    // The sleeper never woke and gets neither.
    EXPECT_THAT(Take(), ElementsAre("requested", "P.OnDisable", "C.OnDisable", "P.OnDestroy",
                                    "C.OnDestroy", "O.OnDestroy", "N.Awake", "N.OnEnable"));
    EXPECT_FALSE(old.IsValid());
    EXPECT_EQ(engine_.scene().name(), "Second");
    EXPECT_EQ(engine_.scene().buildIndex(), 1);
    engine_.Step();
    EXPECT_THAT(Take(), ElementsAre("N.Start", "N.FixedUpdate", "N.Update", "N.LateUpdate"));

    // Reloading by index gives fresh objects again.
    engine_.scenes().LoadScene(0);
    // A request made between frames also takes effect during the next step, so the step is needed
    // before the name is checked.
    engine_.Step();
    EXPECT_EQ(engine_.scene().name(), "Hierarchy");
}

TEST_F(LifecycleTest, UnknownScenesAreLoggedAndChangeNothing) {
    engine_.Load("Hierarchy");
    LogCapture log;
    engine_.scenes().LoadScene("Missing");
    engine_.scenes().LoadScene(7);
    // A valid request would be carried out only in a step, so checking the scene without one would
    // prove nothing.
    engine_.Step();
    EXPECT_TRUE(log.ContainsError("no scene named 'Missing'"));
    EXPECT_TRUE(log.ContainsError("no scene with build index 7"));
    EXPECT_EQ(engine_.scene().name(), "Hierarchy");
}

TEST_F(LifecycleTest, AnExceptionInUpdateIsLoggedWithTheObjectAndTheFrameGoesOn) {
    engine_.Load("Hierarchy");
    engine_.Step();
    QuietFrames({"Sleeper", "Other"});
    Take();
    // The "Update" entry is written before this throws, so P.Update still appears below.
    // P.LateUpdate and the calls on C show that neither the component nor the rest of the pass is
    // dropped.
    ProbeOn("Parent").onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    LogCapture log;
    engine_.Step();
    EXPECT_TRUE(log.ContainsError("Probe.Update on 'Parent': boom")) << log.Joined();
    EXPECT_THAT(Take(), ElementsAre("P.FixedUpdate", "C.FixedUpdate", "P.Update", "C.Update",
                                    "P.LateUpdate", "C.LateUpdate"));
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
    engine_.Load("Hierarchy");
    QuietFrames({"Child", "Sleeper", "Other"});
    engine_.Step();
    int fixedSteps = 0;
    const auto countFixed = [&] {
        // Overwrites the count instead of adding to it, and then empties the journal, so each
        // check sees only the frames stepped since the last one.
        fixedSteps = static_cast<int>(std::count(Probe::Journal().begin(), Probe::Journal().end(),
                                                 std::string("P.FixedUpdate")));
        Take();
    };
    Take();
    // Ten frames of 0.01 s make 0.1 s, which is five fixed steps of 0.02 s. The unused half step
    // has to carry over from frame to frame, or none would ever run.
    engine_.Step(10, 0.01f);  // half a fixed step per frame
    countFixed();
    EXPECT_EQ(fixedSteps, 5);
    engine_.Step(1, 0.06f);  // three steps in one long frame
    countFixed();
    EXPECT_EQ(fixedSteps, 3);
    // Game time stands still at scale zero, so no fixed step falls due however many frames pass.
    engine_.time().SetTimeScale(0.0f);
    engine_.Step(10);
    countFixed();
    EXPECT_EQ(fixedSteps, 0);
}

TEST_F(LifecycleTest, AfterFirstSceneHookRunsOnceAndQuitReachesActiveComponents) {
    int hookRuns = 0;
    engine_.scenes().AddAfterFirstSceneLoadHook([&] {
        ++hookRuns;
        // The new scene must already be the active one when the hook runs.
        EXPECT_NE(engine_.scenes().activeScene(), nullptr);
    });
    engine_.Load("Hierarchy");
    engine_.Load("Second");
    EXPECT_EQ(hookRuns, 1);

    int quitting = 0;
    auto subscription = engine_.scenes().applicationQuitting().Subscribe([&] { ++quitting; });
    Take();
    // Ends the scene without another frame. The quit call comes while N is still enabled, followed
    // by the usual OnDisable and OnDestroy.
    engine_.scenes().Shutdown();
    EXPECT_THAT(Take(), ElementsAre("N.OnApplicationQuit", "N.OnDisable", "N.OnDestroy"));
    EXPECT_EQ(quitting, 1);
    EXPECT_EQ(engine_.scenes().activeScene(), nullptr);
}

TEST_F(LifecycleTest, FindsObjectsOfTypeOnlyAmongActiveOnesUnlessAsked) {
    engine_.Load("Hierarchy");
    // P, C and O make three. O counts although its component is disabled, because only the
    // object's active state matters here. Passing true adds the sleeper.
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 3u);  // the sleeper is inactive
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 4u);
    // The search includes the object it starts from: P and C, plus the sleeper when inactive
    // objects are asked for.
    EXPECT_EQ(Object("Parent").GetComponentsInChildren<Probe>().size(), 2u);
    EXPECT_EQ(Object("Parent").GetComponentsInChildren<Probe>(true).size(), 3u);
    // The upward search also begins at the object itself, so each probe finds itself and not the
    // one on Parent.
    EXPECT_EQ(Object("Sleeper").GetComponentInParent<Probe>(true), &ProbeOn("Sleeper"));
    EXPECT_EQ(ProbeOn("Child").GetComponentInParent<Probe>(), &ProbeOn("Child"));
    EXPECT_EQ(engine_.scene().Find("Sleeper"), nullptr);
    EXPECT_EQ(engine_.scene().Find("Child"), &Object("Child"));
}

TEST_F(LifecycleTest, AComponentWakingFirstFindsTheActiveObjectsFurtherDownTheScene) {
    std::vector<std::string> seen;
    bool lastFoundByName = false;
    // Starts out true, so the test fails if the wake action never runs.
    bool sleeperFoundByName = true;
    Probe::WakeAction() = [&](Probe& probe) {
        // First wakes before the others, so at this point Last has not had its Awake and must be
        // found all the same. The label can be read here because fields are filled in before
        // Awake.
        if (probe.label == "First") {
            for (const Probe* other : FindObjectsOfType<Probe>()) {
                seen.push_back(other->label);
            }
            lastFoundByName = engine_.scene().Find("Last") != nullptr;
            sleeperFoundByName = engine_.scene().Find("Sleeper") != nullptr;
        }
    };
    engine_.LoadText(R"({"objects": [
        {"name": "First", "components": [{"type": "Probe", "fields": {"label": "First"}}]},
        {"name": "Sleeper", "active": false,
         "components": [{"type": "Probe", "fields": {"label": "Sleeper"}}]},
        {"name": "Parent", "children": [
            {"name": "Last", "components": [{"type": "Probe", "fields": {"label": "Last"}}]}]}]})");
    // The action is a static shared by all probes and holds references to this test's locals, so
    // it must not outlive the test.
    Probe::WakeAction() = nullptr;
    EXPECT_THAT(seen, ElementsAre("First", "Last"));
    EXPECT_TRUE(lastFoundByName);
    EXPECT_FALSE(sleeperFoundByName) << "an inactive object stays hidden while the scene wakes";
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 2u);
}

TEST_F(LifecycleTest, ABrokenSceneNeverReplacesTheRunningOne) {
    engine_.Load("Hierarchy");
    // Drops the calls from loading, so that the final check sees only what the failed load caused.
    Take();
    LogCapture log;
    // "Nope" is not a registered type, so the load fails and the error gives the path to the
    // offending entry in the JSON.
    EXPECT_FALSE(
        engine_.TryLoadText(R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})"));
    EXPECT_TRUE(log.ContainsError("inline scene: /objects/0/components/0/type")) << log.Joined();
    EXPECT_EQ(engine_.scene().name(), "Hierarchy");
    // No OnDisable or OnDestroy was written, so the running scene was not even begun to be taken
    // down.
    EXPECT_THAT(Take(), IsEmpty());
}

}  // namespace
}  // namespace engine::testing
