/*
 * Checks the list of extra console pages and the Subscription handles that control how long they
 * stay. Add returns a handle, and the page leaves the list when that handle is reset, destroyed or
 * overwritten. Either side may go first: a handle may outlive the list, and a page may be removed
 * while a snapshot is being walked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/services/ConsolePages.h"

namespace engine {
namespace {

std::vector<std::string> Names(const ConsolePages& pages) {
    std::vector<std::string> names;
    for (const auto& page : pages.Snapshot()) {
        names.push_back(page->name);
    }
    return names;
}

TEST(ConsolePages, ListsPagesInTheOrderAddedAndRemovesOneWhenItsHandleGoes) {
    ConsolePages pages;
    Subscription watch = pages.Add("Watch", [] {});
    std::optional<Subscription> cheats = pages.Add("Cheats", [] {});
    // Names may repeat. Pages are told apart by their handle, so resetting watch below leaves this
    // second "Watch" in place.
    Subscription again = pages.Add("Watch", [] {});
    EXPECT_EQ(Names(pages), (std::vector<std::string>{"Watch", "Cheats", "Watch"}));
    cheats.reset();
    EXPECT_EQ(Names(pages), (std::vector<std::string>{"Watch", "Watch"}));
    watch.Reset();
    EXPECT_EQ(pages.size(), 1u);
    EXPECT_FALSE(watch.IsActive());
    EXPECT_TRUE(again.IsActive());
}

TEST(ConsolePages, AMovedHandleKeepsThePage) {
    ConsolePages pages;
    Subscription first = pages.Add("Analytics", [] {});
    Subscription moved = std::move(first);
    // The moved-from handle no longer owns the page, so resetting it must change nothing.
    first.Reset();
    EXPECT_EQ(pages.size(), 1u);
    // Assigning an empty handle over an active one releases the page it held.
    moved = Subscription();
    EXPECT_EQ(pages.size(), 0u);
}

TEST(ConsolePages, AHandleThatOutlivesTheConsoleDoesNothing) {
    auto pages = std::make_unique<ConsolePages>();
    auto alive = std::make_shared<int>(0);
    // The lambda's copy raises the use count to 2. A count of 1 after the reset proves that the
    // list destroyed the function, although the handle is still around.
    Subscription page = pages->Add("Watch", [alive] {});
    pages.reset();
    EXPECT_EQ(alive.use_count(), 1);  // the draw function went with the console
    EXPECT_FALSE(page.IsActive());
    page.Reset();
}

TEST(ConsolePages, APageRemovedWhileTheyAreWalkedIsMarked) {
    ConsolePages pages;
    std::optional<Subscription> second;
    Subscription first = pages.Add("First", [&] { second.reset(); });
    second = pages.Add("Second", [] { FAIL() << "a removed page was drawn"; });
    // The snapshot is taken while both pages exist, so "Second" is still visited after drawing
    // "First" has removed it. Walkers have to test removed just before each draw.
    for (const auto& page : pages.Snapshot()) {
        if (!page->removed) {
            page->draw();
        }
    }
    EXPECT_EQ(Names(pages), std::vector<std::string>{"First"});
}

}  // namespace
}  // namespace engine
