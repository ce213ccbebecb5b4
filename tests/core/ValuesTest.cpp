// Tracked values and values persisted in the key-value store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/DataContainer.h"
#include "support/SaveStores.h"
#include "support/TempDirectory.h"

namespace Velk::Core::testing {
namespace {

using ::testing::ElementsAre;

TEST(TrackableValueTest, RaisesChangedOnlyForADifferentValue) {
    TrackableValue<float> money(0.0f);
    std::vector<float> seen;
    auto subscription = money.Changed().Subscribe([&](float value) {
        // The vector records only what the event delivers, so a call raised for an unchanged value
        // would show up as an extra element.
        seen.push_back(value);
        EXPECT_EQ(money.Value(), value) << "listeners read the new value";
    });
    money.SetValue(5.0f);
    // Equal to the current value, so it raises nothing: three writes give two events, 5 and then
    // 0.5.
    money.SetValue(5.0f);
    money.SetValue(0.5f);
    EXPECT_THAT(seen, ElementsAre(5.0f, 0.5f));
}

TEST(TrackableValueTest, TheDeferredSourceIsAskedOnceEvenBeforeAWrite) {
    int asked = 0;
    TrackableValue<float> money(0.0f, [&] {
        ++asked;
        return 7.0f;
    });
    int changes = 0;
    auto subscription = money.Changed().Subscribe([&](float) { ++changes; });
    // The write must fetch the source's 7 before comparing. Compared with the initial 0 it would
    // count as a change.
    money.SetValue(7.0f);
    EXPECT_EQ(changes, 0) << "the source's value was already there";
    EXPECT_EQ(money.Value(), 7.0f);
    EXPECT_EQ(asked, 1);
}

TEST(TrackableValueTest, SubscribingTwiceCallsTwice) {
    TrackableValue<float> value(0.0f);
    int calls = 0;
    auto a = value.Changed().Subscribe([&](float) { ++calls; });
    auto b = value.Changed().Subscribe([&](float) { ++calls; });
    value.SetValue(1.0f);
    EXPECT_EQ(calls, 2);
    // Ends one subscription only, so the second write adds a single call: 2 + 1 = 3.
    b.Reset();
    value.SetValue(2.0f);
    EXPECT_EQ(calls, 3);
}

class DataContainerTest : public ::testing::Test {
protected:
    engine::testing::TempDirectory folder_;
    // Must stay below folder_: its initializer uses the folder's path, and reverse destruction
    // closes the stores before the folder goes.
    engine::testing::SaveStores stores_{folder_.path() / "save.db"};
};

TEST_F(DataContainerTest, ChangedComparesWithThisRunsWritesNotTheStore) {
    stores_.keyValues().Save("count", 5);
    DataContainer<int> count("count", 0);
    std::vector<int> seen;
    auto subscription = count.Changed().Subscribe([&](int value) { seen.push_back(value); });
    // Nothing has read the container yet, so 0 is compared with the default 0 and not with the
    // stored 5. No event is raised, yet the store goes from 5 to 0.
    count.SetValue(0);
    EXPECT_TRUE(seen.empty()) << "the tracked value starts at the default";
    EXPECT_EQ(stores_.keyValues().Load("count", -1), 0) << "but the write is stored";
    count.SetValue(5);
    EXPECT_THAT(seen, ElementsAre(5));
}

TEST_F(DataContainerTest, AlwaysLoadSeesChangesMadeDirectlyInTheStore) {
    DataContainer<int> live("level", 0);
    // The third argument turns alwaysLoad off and the fourth turns alwaysSave off.
    DataContainer<int> loadedOnce("level", 0, false, false);
    stores_.keyValues().Save("level", 3);
    EXPECT_EQ(live.Value(), 3);
    // The container was built before the key was saved and still gives 3, so its one load happens
    // on the first read, not in the constructor.
    EXPECT_EQ(loadedOnce.Value(), 3);
    stores_.keyValues().Save("level", 4);
    EXPECT_EQ(live.Value(), 4);
    EXPECT_EQ(loadedOnce.Value(), 3) << "read from the store once only";
}

TEST_F(DataContainerTest, WithoutAlwaysSaveWritesWaitForSave) {
    DataContainer<bool> flag("flag", false, false, false);
    flag.SetValue(true);
    EXPECT_FALSE(stores_.keyValues().Exists("flag"));
    // The unsaved write is already visible through the container, while the store has no key until
    // Save.
    EXPECT_TRUE(flag.Value());
    flag.Save();
    EXPECT_TRUE(stores_.keyValues().Load("flag", false));
}

TEST_F(DataContainerTest, ClearDeletesTheKeyButKeepsMemory) {
    DataContainer<int> count("count", 9);
    count.SetValue(2);
    EXPECT_FALSE(count.IsEmpty());
    count.Clear();
    EXPECT_TRUE(count.IsEmpty());
    EXPECT_EQ(count.Value(), 9) << "with alwaysLoad a cleared key reads the default";

    DataContainer<int> remembered("kept", 0, false, true);
    remembered.SetValue(6);
    remembered.Clear();
    EXPECT_EQ(remembered.Value(), 6) << "the copy in memory is untouched";
}

TEST_F(DataContainerTest, ValuesKeepTheirTypeInTheStore) {
    DataContainer<bool> flag("flag", false);
    flag.SetValue(true);
    engine::LogCapture log;
    // The stored bool is true, so a conversion would give 1. Getting 0 shows that the caller's
    // default came back.
    EXPECT_EQ(stores_.keyValues().Load("flag", 0), 0) << "a bool is not read as an int";
    EXPECT_TRUE(stores_.keyValues().Load("flag", false));
}

}  // namespace
}  // namespace Velk::Core::testing
