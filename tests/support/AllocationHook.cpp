/*
 * Sends scalar and array requests through one function that counts them and, while a probe
 * watches, raises a shared maximum before calling malloc; the deletes return the memory with free.
 * The state is atomic because requests may come from several threads.
 */
#include "support/AllocationHook.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> requests{0};
std::atomic<bool> watching{false};
std::atomic<std::size_t> largestRequest{0};

void* Allocate(std::size_t size) {
    requests.fetch_add(1, std::memory_order_relaxed);
    if (watching.load(std::memory_order_relaxed)) {
        std::size_t seen = largestRequest.load(std::memory_order_relaxed);
        // A failed exchange reloads `seen`, so the loop ends once this size is stored or a larger
        // one is found.
        while (size > seen && !largestRequest.compare_exchange_weak(seen, size)) {
        }
    }
    // malloc may return null for zero bytes, but operator new must not.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}

void* operator new[](std::size_t size) {
    return Allocate(size);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace engine::testing {

std::size_t AllocationCount() {
    return requests.load(std::memory_order_relaxed);
}

AllocationProbe::AllocationProbe() {
    // Cleared before watching starts, so an earlier probe's maximum does not carry over.
    largestRequest = 0;
    watching = true;
}

AllocationProbe::~AllocationProbe() {
    watching = false;
}

std::size_t AllocationProbe::largest() const {
    return largestRequest;
}

}  // namespace engine::testing
