// The pages other code adds to the developer console, each a tab with a name and a function that
// draws its contents with ImGui. The code that adds a page holds the returned Subscription: the
// page goes when it is destroyed or reset, and a handle that outlives the console does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Event.h"

namespace engine {

struct ConsolePage {
    std::uint64_t id = 0;
    std::string name;
    std::function<void()> draw;
    bool removed = false;
    // What the draw function threw when it last ran, if it failed; the page shows it instead.
    std::string failure;
};

class ConsolePages {
public:
    ConsolePages();
    ConsolePages(const ConsolePages&) = delete;
    ConsolePages& operator=(const ConsolePages&) = delete;

    // Pages are listed in the order they were added; two may share a name.
    Subscription Add(std::string name, std::function<void()> draw);

    std::size_t size() const;
    // The live pages at this moment, in order. A page removed while the caller walks them (by
    // code that one of them runs) is marked `removed` and should be skipped.
    std::vector<std::shared_ptr<ConsolePage>> Snapshot() const;

private:
    class Registry;
    std::shared_ptr<Registry> registry_;
};

}  // namespace engine
