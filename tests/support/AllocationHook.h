// Replaces the global operator new of the program that links it (tests and benchmarks that show
// what their code allocates): it forwards to malloc, counts every request, and while a probe is
// alive records the largest one. Link delve_allocation_hook into one program only.
#pragma once

#include <cstddef>

namespace engine::testing {

// Requests made since the program started.
std::size_t AllocationCount();

// Watches the sizes handed to operator new while it is alive, for example to show that a decoder
// does not allocate on the strength of a length it has not checked. One probe at a time.
class AllocationProbe {
public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    // The largest single request seen since the probe was made.
    std::size_t largest() const;
};

}  // namespace engine::testing
