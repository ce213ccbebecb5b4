// Component lookups on an object, its children, its parents and the scene: what each finds and
// in which order, the miss rule, null askers, and the tests and conditional calls built on them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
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
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Utilities::GameplaySugar;
using Arg = GameplaySugar::ObjectArg;

// Checks which components the lookups find and in what order, on a fixed scene tree built anew for
// each test. Names turns found components into the names of the objects carrying them, so that
// results compare with plain strings. Table rows give the asker's name, the lookup and what to
// expect, and LookupScene::Object turns that name into an object. Separate tests cover the forms
// an asker may take, null askers, and misses, where canBeNull false makes a single lookup throw
// but still lets a plural one return an empty list.
std::vector<std::string> Names(const std::vector<Carried*>& found) {
    std::vector<std::string> names;
    for (const Carried* component : found) {
        names.push_back(component->name());
    }
    return names;
}

// Root, Seeker, GrandKid, KidB, Sleeping and Other carry a Carried; KidA and Dreamer do not;
// Sleeping is inactive.
//   Root > Seeker > KidA > GrandKid
//                 > KidB
//                 > Sleeping > Dreamer
//   Other
class LookupScene {
public:
    // The order of creation matters to the expected lists: KidA's branch has to come before KidB,
    // and Root before Other.
    LookupScene() {
        GameObject& root = Add("Root", nullptr, true);
        GameObject& seeker = Add("Seeker", &root, true);
        GameObject& kidA = Add("KidA", &seeker, false);
        Add("GrandKid", &kidA, true);
        Add("KidB", &seeker, true);
        GameObject& sleeping = Add("Sleeping", &seeker, true);
        Add("Dreamer", &sleeping, false);
        // Dreamer, below it, becomes inactive in the hierarchy too without being switched off
        // itself.
        sleeping.SetActive(false);
        Add("Other", nullptr, true);
    }

    // Active or not.
    GameObject& Object(const std::string& name) {
        // Walks all objects and not just the active ones, because tests ask for Sleeping and
        // Dreamer as well.
        for (const auto& object : scene().allObjects()) {
            if (object->name() == name) {
                return *object;
            }
        }
        // A name mistyped in a table ends the test here instead of passing on a null asker, which
        // lookups accept quietly when canBeNull is true.
        throw std::logic_error("no object " + name);
    }
    engine::Scene& scene() { return objects_.scene(); }
    engine::testing::TestEngine& engine() { return objects_.engine(); }

    // A Ref to an object that has been destroyed and freed.
    Ref<GameObject> DeadObject() {
        GameObject& doomed = scene().CreateGameObject("Doomed");
        // The object carries the component, so a lookup that finds nothing does so because the
        // object is gone, not because it never had one.
        doomed.AddComponent<Carried>();
        Ref<GameObject> ref = &doomed;
        engine::Destroy(doomed);
        engine().Step();
        return ref;
    }

private:
    GameObject& Add(const std::string& name, GameObject* parent, bool carries) {
        // A null parent makes the object a root of the scene.
        GameObject& object =
            scene().CreateGameObject(name, parent != nullptr ? &parent->transform() : nullptr);
        if (carries) {
            object.AddComponent<Carried>();
        }
        return object;
    }
    ObjectScene objects_;
};

// GoogleTest makes a new fixture for each test, so changes to the scene do not carry over from one
// test to the next.
class GameplaySugarLookupTest : public ::testing::Test {
protected:
    LookupScene scene_;
};

// The asker is stored by name because the rows are built apart from the fixture that owns the
// scene. The lambda fixes the component type, since a function template cannot be stored with its
// type left open; the bool is canBeNull.
struct SingleCase {
    const char* name;
    const char* asker;
    std::function<Carried*(Arg, bool)> lookup;
    const char* expected;  // null: nothing is found
};

// Lets GoogleTest show the row's name when a case fails.
void PrintTo(const SingleCase& c, std::ostream* out) {
    *out << c.name;
}

class SingleLookupTest : public GameplaySugarLookupTest,
                         public ::testing::WithParamInterface<SingleCase> {};

// A hit must not depend on canBeNull: both values give the same component. The flag matters on a
// miss, where true returns null and false throws an error naming the full type and the asker.
TEST_P(SingleLookupTest, FindsTheExpectedComponentOrMissesByTheRule) {
    const SingleCase& c = GetParam();
    GameObject& asker = scene_.Object(c.asker);
    Carried* found = c.lookup(asker, true);
    if (c.expected == nullptr) {
        EXPECT_EQ(found, nullptr);
        try {
            c.lookup(asker, false);
            ADD_FAILURE() << "a miss without canBeNull must throw";
        } catch (const GameError& error) {
            EXPECT_EQ(std::string(error.what()),
                      std::string("Single NOT found Velk::Testing::Carried for ") + c.asker + "!");
        }
        return;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name(), c.expected);
    EXPECT_EQ(c.lookup(asker, false), found);
}

// Dreamer's nearest carrier is Sleeping, but that is inactive, so ParentGet goes on to Seeker.
// From KidA, which carries nothing, ChildrenGet goes down to GrandKid and ParentGet up to Seeker.
// Find ignores where the asker stands and returns Root.
INSTANTIATE_TEST_SUITE_P(
    Table, SingleLookupTest,
    ::testing::Values(
        SingleCase{"Get on the object itself", "Seeker",
                   [](Arg a, bool n) { return GameplaySugar::Get<Carried>(a, n); }, "Seeker"},
        SingleCase{"Get does not look at children", "KidA",
                   [](Arg a, bool n) { return GameplaySugar::Get<Carried>(a, n); }, nullptr},
        SingleCase{"ChildrenGet starts with the object", "Seeker",
                   [](Arg a, bool n) { return GameplaySugar::ChildrenGet<Carried>(a, n); },
                   "Seeker"},
        SingleCase{"ChildrenGet goes down", "KidA",
                   [](Arg a, bool n) { return GameplaySugar::ChildrenGet<Carried>(a, n); },
                   "GrandKid"},
        SingleCase{"ChildrenGet finds nothing below a leaf", "Dreamer",
                   [](Arg a, bool n) { return GameplaySugar::ChildrenGet<Carried>(a, n); },
                   nullptr},
        SingleCase{"ParentGet goes up", "KidA",
                   [](Arg a, bool n) { return GameplaySugar::ParentGet<Carried>(a, n); }, "Seeker"},
        SingleCase{"ParentGet skips an inactive parent", "Dreamer",
                   [](Arg a, bool n) { return GameplaySugar::ParentGet<Carried>(a, n); }, "Seeker"},
        SingleCase{"Find takes the first active one in the scene", "KidA",
                   [](Arg a, bool n) { return GameplaySugar::Find<Carried>(a, n); }, "Root"}));

// Holds one lookup in both forms, with and without an action, so that a single expected list
// checks them together.
struct PluralCase {
    const char* name;
    const char* asker;
    std::function<std::vector<Carried*>(Arg)> lookup;
    std::function<std::vector<Carried*>(Arg, std::function<void(Carried&)>)> lookupWithAction;
    std::vector<std::string> expected;
};

void PrintTo(const PluralCase& c, std::ostream* out) {
    *out << c.name;
}

class PluralLookupTest : public GameplaySugarLookupTest,
                         public ::testing::WithParamInterface<PluralCase> {};

TEST_P(PluralLookupTest, FindsEverythingInOrder) {
    const PluralCase& c = GetParam();
    EXPECT_THAT(Names(c.lookup(scene_.Object(c.asker))), ElementsAreArray(c.expected));
}

TEST_P(PluralLookupTest, TheActionSeesEveryComponentInOrderBeforeTheListIsReturned) {
    const PluralCase& c = GetParam();
    std::vector<std::string> visited;
    const std::vector<Carried*> found = c.lookupWithAction(
        scene_.Object(c.asker), [&](Carried& component) { visited.push_back(component.name()); });
    EXPECT_THAT(visited, ElementsAreArray(c.expected));
    EXPECT_THAT(Names(found), ElementsAreArray(c.expected));
}

// From Seeker, ChildrenGets passes through KidA, which carries nothing, to GrandKid before it
// turns to KidB; Sleeping is left out as inactive. From GrandKid, ParentGets starts with the
// object itself and climbs past KidA to Seeker and Root. Finds works from Dreamer although that
// asker is inactive in the hierarchy.
INSTANTIATE_TEST_SUITE_P(
    Table, PluralLookupTest,
    ::testing::Values(
        PluralCase{"Gets on the object itself",
                   "Seeker",
                   [](Arg a) { return GameplaySugar::Gets<Carried>(a); },
                   [](Arg a, auto f) { return GameplaySugar::Gets<Carried>(a, f); },
                   {"Seeker"}},
        PluralCase{"Gets on an object without any",
                   "KidA",
                   [](Arg a) { return GameplaySugar::Gets<Carried>(a, false); },
                   [](Arg a, auto f) { return GameplaySugar::Gets<Carried>(a, f, false); },
                   {}},
        PluralCase{"ChildrenGets: the object, then depth first, active ones",
                   "Seeker",
                   [](Arg a) { return GameplaySugar::ChildrenGets<Carried>(a); },
                   [](Arg a, auto f) { return GameplaySugar::ChildrenGets<Carried>(a, f); },
                   {"Seeker", "GrandKid", "KidB"}},
        PluralCase{"ParentGets: nearest first",
                   "GrandKid",
                   [](Arg a) { return GameplaySugar::ParentGets<Carried>(a); },
                   [](Arg a, auto f) { return GameplaySugar::ParentGets<Carried>(a, f); },
                   {"GrandKid", "Seeker", "Root"}},
        PluralCase{"Finds: the active ones of the scene",
                   "Dreamer",
                   [](Arg a) { return GameplaySugar::Finds<Carried>(a); },
                   [](Arg a, auto f) { return GameplaySugar::Finds<Carried>(a, f); },
                   {"Root", "Seeker", "GrandKid", "KidB", "Other"}}));

// Each form must lead to Seeker's own component, compared by address. A component used as asker
// stands for the object that carries it.
TEST_F(GameplaySugarLookupTest, EveryWayOfNamingTheAskerSearchesFromItsObject) {
    GameObject& seeker = scene_.Object("Seeker");
    Carried* own = seeker.GetComponent<Carried>();
    const Ref<GameObject> objectRef = &seeker;
    const Ref<engine::Transform> transformRef = &seeker.transform();
    const Ref<Carried> componentRef = own;
    // The asker expressions differ in type, so each call is wrapped in a lambda to fit into one
    // list.
    const std::vector<std::function<Carried*()>> askers = {
        [&] { return GameplaySugar::Get<Carried>(&seeker); },
        [&] { return GameplaySugar::Get<Carried>(seeker); },
        [&] { return GameplaySugar::Get<Carried>(&seeker.transform()); },
        [&] { return GameplaySugar::Get<Carried>(seeker.transform()); },
        [&] { return GameplaySugar::Get<Carried>(own); },
        [&] { return GameplaySugar::Get<Carried>(*own); },
        [&] { return GameplaySugar::Get<Carried>(objectRef); },
        [&] { return GameplaySugar::Get<Carried>(transformRef); },
        [&] { return GameplaySugar::Get<Carried>(componentRef); },
    };
    for (std::size_t i = 0; i < askers.size(); ++i) {
        EXPECT_EQ(askers[i](), own) << "asker form " << i;
    }
}

// LookupScene adds Missing to no object, so all four lookups miss whichever way they search. Even
// Find, which searches the whole scene, names the asker in its error.
TEST_F(GameplaySugarLookupTest, SingleMissesNameTheFullTypeAndTheAsker) {
    const std::vector<std::function<Missing*(Arg, bool)>> lookups = {
        [](Arg a, bool n) { return GameplaySugar::Get<Missing>(a, n); },
        [](Arg a, bool n) { return GameplaySugar::ChildrenGet<Missing>(a, n); },
        [](Arg a, bool n) { return GameplaySugar::ParentGet<Missing>(a, n); },
        [](Arg a, bool n) { return GameplaySugar::Find<Missing>(a, n); },
    };
    GameObject& seeker = scene_.Object("Seeker");
    for (std::size_t i = 0; i < lookups.size(); ++i) {
        EXPECT_EQ(lookups[i](seeker, true), nullptr) << "lookup " << i;
        try {
            lookups[i](seeker, false);
            ADD_FAILURE() << "lookup " << i << " did not throw";
        } catch (const GameError& error) {
            EXPECT_STREQ(error.what(), "Single NOT found Velk::Testing::Missing for Seeker!")
                << "lookup " << i;
        }
    }
}

// For plural lookups canBeNull concerns the asker alone: false refuses a null asker, but an empty
// result remains a valid answer.
TEST_F(GameplaySugarLookupTest, PluralMissesAreEmptyListsEvenWithoutCanBeNull) {
    GameObject& seeker = scene_.Object("Seeker");
    EXPECT_THAT(GameplaySugar::Gets<Missing>(seeker, false), IsEmpty());
    EXPECT_THAT(GameplaySugar::ChildrenGets<Missing>(seeker, false), IsEmpty());
    EXPECT_THAT(GameplaySugar::ParentGets<Missing>(seeker, false), IsEmpty());
    EXPECT_THAT(GameplaySugar::Finds<Missing>(seeker, false), IsEmpty());
}

TEST_F(GameplaySugarLookupTest, ANullOrDestroyedAskerFindsNothingAndIsRefusedWithoutCanBeNull) {
    const Ref<GameObject> dead = scene_.DeadObject();
    // Three kinds of null: a plain nullptr, a Ref to a freed object, and a Ref that was never set.
    // With eight lookups they make 24 pairs, each run with canBeNull true and then false.
    const std::vector<Arg> askers = {nullptr, dead, Ref<Carried>()};
    // With canBeNull true the check inside the lambda sees the empty result. With false the call
    // has to throw first, so that check is not reached.
    const std::vector<std::function<void(Arg, bool)>> lookups = {
        [](Arg a, bool n) { EXPECT_EQ(GameplaySugar::Get<Carried>(a, n), nullptr); },
        [](Arg a, bool n) { EXPECT_EQ(GameplaySugar::ChildrenGet<Carried>(a, n), nullptr); },
        [](Arg a, bool n) { EXPECT_EQ(GameplaySugar::ParentGet<Carried>(a, n), nullptr); },
        [](Arg a, bool n) { EXPECT_EQ(GameplaySugar::Find<Carried>(a, n), nullptr); },
        [](Arg a, bool n) { EXPECT_THAT(GameplaySugar::Gets<Carried>(a, n), IsEmpty()); },
        [](Arg a, bool n) { EXPECT_THAT(GameplaySugar::ChildrenGets<Carried>(a, n), IsEmpty()); },
        [](Arg a, bool n) { EXPECT_THAT(GameplaySugar::ParentGets<Carried>(a, n), IsEmpty()); },
        [](Arg a, bool n) { EXPECT_THAT(GameplaySugar::Finds<Carried>(a, n), IsEmpty()); },
    };
    for (std::size_t asker = 0; asker < askers.size(); ++asker) {
        for (std::size_t i = 0; i < lookups.size(); ++i) {
            // The checks sit inside the lambdas, so without this trace a failure would show the
            // lambda's line but not which asker was in use.
            SCOPED_TRACE("asker " + std::to_string(asker) + ", lookup " + std::to_string(i));
            lookups[i](askers[asker], true);
            try {
                lookups[i](askers[asker], false);
                ADD_FAILURE() << "a null asker without canBeNull must be refused";
            } catch (const GameError& error) {
                EXPECT_STREQ(error.what(), "other cannot be null!");
            }
        }
    }
}

TEST_F(GameplaySugarLookupTest, IsTellsWhetherALiveObjectCarriesTheType) {
    GameObject& seeker = scene_.Object("Seeker");
    const Ref<GameObject> dead = scene_.DeadObject();
    EXPECT_TRUE(GameplaySugar::Is<Carried>(seeker));
    EXPECT_TRUE(GameplaySugar::Is<Carried>(seeker.GetComponent<Carried>()));
    EXPECT_FALSE(GameplaySugar::Is<Missing>(seeker));
    // KidA's parent and child both carry the component, which shows that Is looks at the object
    // alone.
    EXPECT_FALSE(GameplaySugar::Is<Carried>(scene_.Object("KidA")));
    EXPECT_FALSE(GameplaySugar::Is<Carried>(dead));
    EXPECT_FALSE(GameplaySugar::Is<Carried>(nullptr));
}

// The function is handed to the call by reference and may be empty; the expected name is that of
// the object whose component it should receive.
struct IfCanCase {
    const char* name;
    const char* asker;
    std::function<void(Arg, const std::function<void(Carried&)>&)> call;
    const char* expected;  // null: the function is not called
};

void PrintTo(const IfCanCase& c, std::ostream* out) {
    *out << c.name;
}

class IfCanTest : public GameplaySugarLookupTest,
                  public ::testing::WithParamInterface<IfCanCase> {};

TEST_P(IfCanTest, CallsTheFunctionWithWhatTheLookupFound) {
    const IfCanCase& c = GetParam();
    // Collecting names also checks the number of calls: a hit has to call the function exactly
    // once.
    std::vector<std::string> calls;
    c.call(scene_.Object(c.asker), [&](Carried& found) { calls.push_back(found.name()); });
    if (c.expected == nullptr) {
        EXPECT_THAT(calls, IsEmpty());
    } else {
        EXPECT_THAT(calls, ElementsAreArray({std::string(c.expected)}));
    }
    c.call(scene_.Object(c.asker), nullptr);  // no function given: only the lookup
    // A null asker is passed over without an exception, just like a miss.
    c.call(nullptr, [&](Carried&) { ADD_FAILURE() << "called for a null asker"; });
}

// A miss is no error here: IfCanGet on KidA and IfCanChildrenGet on Dreamer leave the function
// uncalled. IfCanFind from Dreamer reaches Root, because it searches the scene and not the branch.
INSTANTIATE_TEST_SUITE_P(
    Table, IfCanTest,
    ::testing::Values(
        IfCanCase{"IfCanGet finds", "Seeker",
                  [](Arg a, const auto& f) { GameplaySugar::IfCanGet<Carried>(a, f); }, "Seeker"},
        IfCanCase{"IfCanGet misses", "KidA",
                  [](Arg a, const auto& f) { GameplaySugar::IfCanGet<Carried>(a, f); }, nullptr},
        IfCanCase{"IfCanChildrenGet finds below", "KidA",
                  [](Arg a, const auto& f) { GameplaySugar::IfCanChildrenGet<Carried>(a, f); },
                  "GrandKid"},
        IfCanCase{"IfCanChildrenGet misses", "Dreamer",
                  [](Arg a, const auto& f) { GameplaySugar::IfCanChildrenGet<Carried>(a, f); },
                  nullptr},
        IfCanCase{"IfCanFind searches the scene", "Dreamer",
                  [](Arg a, const auto& f) { GameplaySugar::IfCanFind<Carried>(a, f); }, "Root"}));

TEST_F(GameplaySugarLookupTest, ParentGetRecursiveClimbsThroughInactiveObjectsToTheTop) {
    EXPECT_EQ(GameplaySugar::ParentGetRecursive<Carried>(scene_.Object("Dreamer")),
              scene_.Object("Sleeping").GetComponent<Carried>())
        << "unlike ParentGet, an inactive ancestor counts";
    // The climb starts at the object itself, so GrandKid gets its own component, while KidA has
    // none and gets Seeker's.
    EXPECT_EQ(GameplaySugar::ParentGetRecursive<Carried>(scene_.Object("GrandKid")),
              scene_.Object("GrandKid").GetComponent<Carried>());
    EXPECT_EQ(GameplaySugar::ParentGetRecursive<Carried>(scene_.Object("KidA")),
              scene_.Object("Seeker").GetComponent<Carried>());
    // A climb that passes the root without a match gives null, as does a null asker; neither
    // throws.
    EXPECT_EQ(GameplaySugar::ParentGetRecursive<Missing>(scene_.Object("GrandKid")), nullptr);
    EXPECT_EQ(GameplaySugar::ParentGetRecursive<Carried>(nullptr), nullptr);
}

}  // namespace
}  // namespace Velk::Testing
