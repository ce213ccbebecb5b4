/*
 * Keeps the console's pages in a registry that is handed to each subscription. Adding a page
 * appends it under a fresh id, and the subscription carries that id back to Unsubscribe. Snapshots
 * copy the shared pointers, not the pages, so the list and its copies see the same page state.
 */
#include "engine/services/ConsolePages.h"

namespace engine {

class ConsolePages::Registry final : public detail::EventCore {
public:
    std::uint64_t Add(std::string name, std::function<void()> draw) {
        const std::uint64_t id = nextId_++;
        pages_.push_back(std::make_shared<ConsolePage>(
            ConsolePage{id, std::move(name), std::move(draw), false, {}}));
        return id;
    }
    void Unsubscribe(std::uint64_t id) override {
        std::erase_if(pages_, [id](const std::shared_ptr<ConsolePage>& page) {
            if (page->id != id) {
                return false;
            }
            // A snapshot may hold the page beyond this erase; the flag is what tells its walker to
            // skip it.
            page->removed = true;
            return true;
        });
    }
    const std::vector<std::shared_ptr<ConsolePage>>& pages() const { return pages_; }

private:
    std::vector<std::shared_ptr<ConsolePage>> pages_;
    std::uint64_t nextId_ = 1;
};

ConsolePages::ConsolePages() : registry_(std::make_shared<Registry>()) {}

Subscription ConsolePages::Add(std::string name, std::function<void()> draw) {
    return Subscription(registry_, registry_->Add(std::move(name), std::move(draw)));
}

std::size_t ConsolePages::size() const {
    return registry_->pages().size();
}

std::vector<std::shared_ptr<ConsolePage>> ConsolePages::Snapshot() const {
    return registry_->pages();
}

}  // namespace engine
