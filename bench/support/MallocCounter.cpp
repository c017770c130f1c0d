/*
 * Takes over malloc, calloc and realloc for the whole process: each adds one to a shared counter,
 * then passes its arguments to glibc's own function.
 */
#include "bench/support/MallocCounter.h"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* p, std::size_t size) noexcept;
}

namespace {

// Constant-initialised, so allocations made by static constructors before main are counted too.
std::atomic<long> calls{0};

} // namespace

extern "C" {

void* malloc(std::size_t size) noexcept {
    calls.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    calls.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) noexcept {
    calls.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

} // extern "C"

long hex::bench::mallocCalls() {
    return calls.load(std::memory_order_relaxed);
}
