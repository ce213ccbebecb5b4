// Event<Args...>: order, snapshot at invocation, changes from inside handlers, RAII and owners.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Event.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// The handles are kept in variables because a dropped Subscription ends at once. The third handler
// does the same as the first, yet counts as its own subscriber and runs in its own place.
TEST(EventTest, CallsInSubscriptionOrderAndTwiceWhenSubscribedTwice) {
    Event<int> event;
    std::vector<std::string> calls;
    auto a = event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    auto b = event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    auto again = event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    event.Invoke(7);
    EXPECT_THAT(calls, ElementsAre("a7", "b7", "a7"));
    EXPECT_EQ(event.SubscriberCount(), 3u);
}

TEST(EventTest, ASubscriberAddedDuringAnInvocationWaitsForTheNextOne) {
    Event<> event;
    std::vector<std::string> calls;
    Subscription late;
    auto first = event.Subscribe([&] {
        calls.push_back("first");
        // Without this guard the second invocation would subscribe again and replace the handle.
        // The handler added during the first invocation is first called in the second.
        if (!late.IsActive()) {
            late = event.Subscribe([&] { calls.push_back("late"); });
        }
    });
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("first"));
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("first", "first", "late"));
}

TEST(EventTest, ASubscriberRemovedBeforeItsTurnIsNotCalled) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared ahead of the first handler so that it can be captured, but subscribed after it. The
    // order of Subscribe calls decides who runs first, so the reset happens before its turn.
    Subscription second;
    auto first = event.Subscribe([&] {
        calls.push_back("first");
        second.Reset();
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    auto third = event.Subscribe([&] { calls.push_back("third"); });
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("first", "third"));
}

// The handler captures the listener's this pointer, so a call after the listener's destruction
// would read freed memory. The killer subscribes first and therefore runs first; destroying the
// listener destroys its subscription, which must take effect within the invocation already under
// way.
TEST(EventTest, AListenerDestroyedByAnEarlierHandlerIsNeverCalled) {
    struct Listener {
        explicit Listener(Event<>& event, int& calls)
            : subscription(event.Subscribe([this, &calls] { calls += alive; })) {}
        int alive = 1;
        Subscription subscription;
    };
    Event<> event;
    int calls = 0;
    std::unique_ptr<Listener> listener;
    auto killer = event.Subscribe([&] { listener.reset(); });
    listener = std::make_unique<Listener>(event, calls);
    event.Invoke();
    EXPECT_EQ(calls, 0);
}

TEST(EventTest, AHandlerMayUnsubscribeItself) {
    Event<> event;
    int calls = 0;
    Subscription self;
    // Assigned after its declaration so that the handler can refer to its own handle. Two
    // invocations must give one call and leave no subscriber.
    self = event.Subscribe([&] {
        ++calls;
        self.Reset();
    });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(EventTest, SubscriptionsEndWithTheirScopeAndSurviveTheirEvent) {
    // Held by pointer so that the event can be destroyed while a subscription to it still exists.
    auto event = std::make_unique<Event<>>();
    int calls = 0;
    {
        auto scoped = event->Subscribe([&] { ++calls; });
        event->Invoke();
    }
    event->Invoke();
    EXPECT_EQ(calls, 1);

    Subscription outlives = event->Subscribe([&] { ++calls; });
    Subscription moved = std::move(outlives);
    // Moving hands the registration over. If the source stayed active, its destruction would end
    // the handler for the new holder.
    EXPECT_FALSE(outlives.IsActive());
    EXPECT_TRUE(moved.IsActive());
    event.reset();
    EXPECT_FALSE(moved.IsActive());
    moved.Reset();  // harmless once the event is gone
}

TEST(EventTest, OwnersRemoveAllTheirHandlersAtOnce) {
    Event<> event;
    std::vector<std::string> calls;
    // Only the addresses of these two serve as owner keys; their values play no part. With an
    // owner given, no handle has to be kept for the handler to stay subscribed.
    int ownerA = 0;
    int ownerB = 0;
    event.Subscribe(&ownerA, [&] { calls.push_back("a1"); });
    event.Subscribe(&ownerB, [&] { calls.push_back("b"); });
    event.Subscribe(&ownerA, [&] { calls.push_back("a2"); });
    event.UnsubscribeAll(&ownerA);
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("b"));
}

TEST(EventTest, AThrowingHandlerLeavesTheEventUsable) {
    Event<> event;
    int calls = 0;
    // It removes itself before throwing, so only the first invocation fails. The exception leaves
    // Invoke before the counter's turn, so the counter runs just once, in the second invocation,
    // and is then the only subscriber left.
    Subscription thrower = event.Subscribe([&] {
        thrower.Reset();
        throw std::runtime_error("handler failed");
    });
    auto counter = event.Subscribe([&] { ++calls; });
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

}  // namespace
}  // namespace engine
