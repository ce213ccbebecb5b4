// Null-or-empty tests over lists of pointers, Refs, optionals and plain values; iteration that
// hands the sequence back; search that skips null elements.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ObjectScene.h"
#include "utilities/EnumerableSugar.h"

namespace Velk::Testing {
namespace {

using engine::GameObject;
using engine::Ref;
using ::testing::ElementsAre;
using Utilities::EnumerableSugar;

// A Ref to a destroyed and freed object, and one to a live object.
class RefFixture : public ::testing::Test {
protected:
    // Runs after the member initialisers, so the live object exists before the doomed one is made.
    // dead_ has to be set while the object is still there; the engine step after Destroy lets it
    // be freed, which leaves dead_ referring to something gone.
    RefFixture() {
        GameObject& doomed = objects_.scene().CreateGameObject("Doomed");
        dead_ = &doomed;
        engine::Destroy(doomed);
        objects_.engine().Step();
    }

    ObjectScene objects_;
    // The initialiser uses objects_, so this has to stay declared after it.
    Ref<GameObject> live_ = &objects_.scene().CreateGameObject("Live");
    Ref<GameObject> dead_;
};

using IsNullOrEmptyTest = RefFixture;

// Each result is computed while the table is built; the loop only compares, so one wrong row does
// not hide the others. Pointers, Refs and optionals can be null, and then the first element alone
// decides. Numbers and strings have no null state, so 0 and "" count as content, as does an
// optional that holds 0.
TEST_F(IsNullOrEmptyTest, LooksAtEmptinessAndTheFirstElementOnly) {
    int value = 7;
    struct Case {
        const char* name;
        bool result;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"empty list of pointers", EnumerableSugar::IsNullOrEmpty(std::vector<int*>{}), true},
        {"first pointer null, later set",
         EnumerableSugar::IsNullOrEmpty(std::vector<int*>{nullptr, &value}), true},
        {"first pointer set, later null",
         EnumerableSugar::IsNullOrEmpty(std::vector<int*>{&value, nullptr}), false},
        {"first Ref destroyed, later live",
         EnumerableSugar::IsNullOrEmpty(std::vector<Ref<GameObject>>{dead_, live_}), true},
        {"first Ref never set", EnumerableSugar::IsNullOrEmpty(std::vector<Ref<GameObject>>(2)),
         true},
        {"first Ref live", EnumerableSugar::IsNullOrEmpty(std::vector<Ref<GameObject>>{live_}),
         false},
        {"first optional without a value",
         EnumerableSugar::IsNullOrEmpty(std::vector<std::optional<int>>{std::nullopt, 1}), true},
        {"first optional holding zero",
         EnumerableSugar::IsNullOrEmpty(std::vector<std::optional<int>>{0}), false},
        {"plain zero is a value", EnumerableSugar::IsNullOrEmpty(std::vector<int>{0}), false},
        {"empty strings are values", EnumerableSugar::IsNullOrEmpty(std::vector<std::string>{""}),
         false},
        {"empty list of values", EnumerableSugar::IsNullOrEmpty(std::vector<int>{}), true},
        {"empty array", EnumerableSugar::IsNullOrEmpty(std::array<int*, 0>{}), true},
        {"array with a null first",
         EnumerableSugar::IsNullOrEmpty(std::array<int*, 2>{nullptr, &value}), true},
        {"span of values", EnumerableSugar::IsNullOrEmpty(std::span<const int>(&value, 1)), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, c.expected) << c.name;
    }
}

TEST(EnumerableSugarForEachTest, CallsTheActionInOrderAndHandsBackTheSameList) {
    std::vector<int> values = {3, 1, 2};
    std::vector<int> seen;
    // The result binds to a non-const reference, which a returned copy could not do, and the equal
    // addresses show that it is the caller's own list.
    std::vector<int>& returned =
        EnumerableSugar::ForEach(values, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(&returned, &values);
    EXPECT_THAT(seen, ElementsAre(3, 1, 2));
}

// The action takes its element by reference, so it must be given the list's own elements and not
// copies: 1, 2, 3 become 10, 20, 30.
TEST(EnumerableSugarForEachTest, TheActionMayChangeElementsInPlace) {
    std::vector<int> values = {1, 2, 3};
    EnumerableSugar::ForEach(values, [](int& v) { v *= 10; });
    EXPECT_THAT(values, ElementsAre(10, 20, 30));
}

// A reference to the temporary would dangle once the statement ended, so the list has to come back
// as a value. The lengths 1 and 2 add up to 3.
TEST(EnumerableSugarForEachTest, ATemporaryIsHandedBackByValue) {
    int sum = 0;
    const std::vector<std::string> result =
        EnumerableSugar::ForEach(std::vector<std::string>{"a", "bb"},
                                 [&](const std::string& s) { sum += static_cast<int>(s.size()); });
    EXPECT_EQ(sum, 3);
    EXPECT_THAT(result, ElementsAre("a", "bb"));
}

using IndexOfTest = RefFixture;

// An index counts positions in the whole list, skipped nulls included: in {null, b, null, a, b, a}
// the first a is at 3, and in the optionals {empty, 0, 0} the first 0 is at 1. Searching for null
// gives -1 even though nulls stand at 0 and 2, and an unset Ref does not match the destroyed one
// at 0. A list of Refs may also be searched with a plain pointer.
TEST_F(IndexOfTest, IsTheFirstEqualElementThatIsNotNull) {
    int a = 1;
    int b = 2;
    const std::vector<int*> pointers = {nullptr, &b, nullptr, &a, &b, &a};
    const Ref<GameObject> other = &objects_.scene().CreateGameObject("Other");
    struct Case {
        const char* name;
        int result;
        int expected;
    };
    const std::vector<Case> cases = {
        {"held at 3 and 5", EnumerableSugar::IndexOf(pointers, &a), 3},
        {"held at 1 and 4", EnumerableSugar::IndexOf(pointers, &b), 1},
        {"null is never found", EnumerableSugar::IndexOf(pointers, static_cast<int*>(nullptr)), -1},
        {"values by equality",
         EnumerableSugar::IndexOf(std::vector<std::string>{"x", "y", "y"}, std::string("y")), 1},
        {"absent value", EnumerableSugar::IndexOf(std::vector<int>{4, 5}, 6), -1},
        {"empty list", EnumerableSugar::IndexOf(std::vector<int>{}, 0), -1},
        {"optionals skip the empty ones",
         EnumerableSugar::IndexOf(std::vector<std::optional<int>>{std::nullopt, 0, 0},
                                  std::optional<int>(0)),
         1},
        {"Refs by the object they name",
         EnumerableSugar::IndexOf(std::vector<Ref<GameObject>>{dead_, live_, other}, other), 2},
        {"a destroyed Ref equals no other destroyed Ref",
         EnumerableSugar::IndexOf(std::vector<Ref<GameObject>>{dead_, live_}, Ref<GameObject>()),
         -1},
        {"Refs against a pointer",
         EnumerableSugar::IndexOf(std::vector<Ref<GameObject>>{other, live_}, live_.Get()), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace Velk::Testing
