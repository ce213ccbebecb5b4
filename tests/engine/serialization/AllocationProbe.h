// Watches the sizes handed to operator new while a probe is alive, to show that a decoder does
// not allocate on the strength of a length it has not checked. One probe at a time.
#pragma once

#include <cstddef>

namespace engine::nrbf::testing {

class AllocationProbe {
public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    // The largest single request seen since the probe was made.
    std::size_t largest() const;
};

}  // namespace engine::nrbf::testing
