// Calls conditioned on null, and the checks that only log a missing value: pointers and Refs, a
// Ref whose object was destroyed counting as null.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ObjectScene.h"
#include "SugarTestComponents.h"
#include "utilities/GameplaySugar.h"

namespace Velk::Testing {
namespace {

using engine::GameObject;
using engine::Ref;
using Utilities::GameplaySugar;
using Arg = GameplaySugar::ObjectArg;

// Runs IfNull, IfNotNull, NotNull and Important against four kinds of value: a live pointer, a
// null pointer, a Ref to a live component and a Ref whose object is gone. The fixture builds one
// live and one destroyed Carried before each test, and the tests share them. The first test counts
// callbacks. The parameterized ones put two functions through the same expectations, reading the
// returned value and the captured log lines.
class GameplaySugarNullTest : public ::testing::Test {
protected:
    GameplaySugarNullTest()
        : holder_(objects_.scene().CreateGameObject("Holder")),
          live_(&holder_.AddComponent<Carried>()) {
        GameObject& doomed = objects_.scene().CreateGameObject("Doomed");
        dead_ = &doomed.AddComponent<Carried>();
        // dead_ is bound before the object is destroyed, and the step afterwards lets the engine
        // carry the destruction out, so the tests see a Ref that once pointed to something.
        engine::Destroy(doomed);
        objects_.engine().Step();
    }

    // Has to stay the first member: holder_ and live_ are initialized from it, and members are
    // initialized in declaration order.
    ObjectScene objects_;
    GameObject& holder_;
    Ref<Carried> live_;
    Ref<Carried> dead_;
};

TEST_F(GameplaySugarNullTest, IfNullAndIfNotNullCallOnlyForTheirCase) {
    struct Case {
        const char* name;
        bool isNull;
        // Calls both functions under test on the same value, so a callback fired for the wrong
        // case is counted too.
        std::function<void(const std::function<void()>& ifNull,
                           const std::function<void()>& ifNotNull)>
            run;
    };
    Carried* pointer = live_.Get();
    // Null, but still of type Carried*; a bare nullptr would not say which type is meant.
    Carried* nothing = nullptr;
    const std::vector<Case> cases = {
        {"live pointer", false,
         [&](const auto& ifNull, const auto& ifNotNull) {
             GameplaySugar::IfNull(pointer, [&](Carried* other) {
                 EXPECT_EQ(other, pointer);
                 ifNull();
             });
             GameplaySugar::IfNotNull(pointer, [&](Carried* other) {
                 EXPECT_EQ(other, pointer);
                 ifNotNull();
             });
         }},
        {"null pointer", true,
         [&](const auto& ifNull, const auto& ifNotNull) {
             GameplaySugar::IfNull(nothing, [&](Carried*) { ifNull(); });
             GameplaySugar::IfNotNull(nothing, [&](Carried*) { ifNotNull(); });
         }},
        {"live Ref", false,
         [&](const auto& ifNull, const auto& ifNotNull) {
             GameplaySugar::IfNull(live_, [&](const Ref<Carried>&) { ifNull(); });
             GameplaySugar::IfNotNull(live_, [&](const Ref<Carried>& other) {
                 EXPECT_EQ(other.Get(), live_.Get());
                 ifNotNull();
             });
         }},
        {"Ref to a destroyed object", true,
         [&](const auto& ifNull, const auto& ifNotNull) {
             GameplaySugar::IfNull(dead_, [&](const Ref<Carried>&) { ifNull(); });
             GameplaySugar::IfNotNull(dead_, [&](const Ref<Carried>&) { ifNotNull(); });
         }},
    };
    // Fresh counters for each row pin the number of calls: the destroyed Ref must give exactly 1
    // and 0, the live one 0 and 1.
    for (const Case& c : cases) {
        int nullCalls = 0;
        int notNullCalls = 0;
        c.run([&] { ++nullCalls; }, [&] { ++notNullCalls; });
        EXPECT_EQ(nullCalls, c.isNull ? 1 : 0) << c.name;
        EXPECT_EQ(notNullCalls, c.isNull ? 0 : 1) << c.name;
    }
    // No function given: nothing to call, for either case.
    GameplaySugar::IfNull(nothing, nullptr);
    // In these four calls the value does meet the condition, so the missing function is the only
    // reason nothing is called. Getting through them without a failure is the whole check.
    GameplaySugar::IfNotNull(pointer, nullptr);
    GameplaySugar::IfNull(dead_, nullptr);
    GameplaySugar::IfNotNull(live_, nullptr);
}

// Holds the pointer and the Ref form of one function, so that both run through the same tests.
struct CheckCase {
    const char* name;
    std::function<Carried*(Carried*, Arg)> check;
    std::function<Ref<Carried>(const Ref<Carried>&, Arg)> checkRef;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CheckCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class NotNullTest : public GameplaySugarNullTest,
                    public ::testing::WithParamInterface<CheckCase> {};

TEST_P(NotNullTest, PassesALiveValueThroughSilently) {
    engine::LogCapture log;
    EXPECT_EQ(GetParam().check(live_.Get(), holder_), live_.Get());
    EXPECT_EQ(GetParam().checkRef(live_, nullptr).Get(), live_.Get());
    EXPECT_TRUE(log.Lines().empty()) << log.Joined();
}

TEST_P(NotNullTest, LogsAMissingValueWithTheAskersNameAndReturnsNull) {
    engine::LogCapture log;
    EXPECT_EQ(GetParam().check(nullptr, holder_), nullptr);
    // The asker here is a Ref to a component, yet the message must say Holder: the name comes from
    // the object that carries it.
    EXPECT_EQ(GetParam().checkRef(dead_, live_).Get(), nullptr);
    // ASSERT rather than EXPECT, because the lines below index two entries that may not exist
    // otherwise.
    ASSERT_EQ(log.ErrorCount(), 2u) << log.Joined();
    EXPECT_EQ(log.Lines()[0].text, "Velk::Testing::Carried not found for Holder!");
    EXPECT_EQ(log.Lines()[1].text, "Velk::Testing::Carried not found for Holder!");
}

TEST_P(NotNullTest, LogsAMissingValueWithoutAnAskerShorter) {
    engine::LogCapture log;
    EXPECT_EQ(GetParam().check(nullptr, nullptr), nullptr);
    EXPECT_EQ(GetParam().checkRef(dead_, dead_).Get(), nullptr) << "a destroyed asker is none";
    ASSERT_EQ(log.ErrorCount(), 2u) << log.Joined();
    EXPECT_EQ(log.Lines()[0].text, "Velk::Testing::Carried not found!");
    EXPECT_EQ(log.Lines()[1].text, "Velk::Testing::Carried not found!");
}

// Each of the three tests above runs once per row, six runs in all. The lambdas fix the argument
// types, which selects the pointer or the Ref overload.
INSTANTIATE_TEST_SUITE_P(
    Twins, NotNullTest,
    ::testing::Values(
        CheckCase{"NotNull", [](Carried* c, Arg g) { return GameplaySugar::NotNull(c, g); },
                  [](const Ref<Carried>& c, Arg g) { return GameplaySugar::NotNull(c, g); }},
        CheckCase{"Important", [](Carried* c, Arg g) { return GameplaySugar::Important(c, g); },
                  [](const Ref<Carried>& c, Arg g) { return GameplaySugar::Important(c, g); }}));

TEST_F(GameplaySugarNullTest, TheAskerIsOptional) {
    engine::LogCapture log;
    Carried* nothing = nullptr;
    EXPECT_EQ(GameplaySugar::NotNull(nothing), nullptr);
    EXPECT_EQ(GameplaySugar::Important(dead_).Get(), nullptr);
    EXPECT_EQ(log.ErrorCount(), 2u);
    EXPECT_TRUE(log.ContainsError("Velk::Testing::Carried not found!"));
}

}  // namespace
}  // namespace Velk::Testing
