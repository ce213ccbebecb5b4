// Counts every call of the global operator new in this benchmark program, so that a benchmark can
// show that its loop allocates nothing.
#pragma once

#include <cstddef>

namespace engine::bench {

std::size_t AllocationCount();

}  // namespace engine::bench
