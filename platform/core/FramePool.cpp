#include "platform/core/FramePool.h"

#include <array>
#include <new>

namespace hex::framepool {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kBuckets = 32; // frames up to 2 KiB are pooled; larger ones go to the heap

struct FreeBlock {
    FreeBlock* next;
};

// The game runs on one thread; a thread-local list keeps tests that run scenes on other threads safe.
thread_local std::array<FreeBlock*, kBuckets> freeLists{};

std::size_t bucketOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule;
}

} // namespace

void* allocate(std::size_t size) {
    const std::size_t bucket = bucketOf(size);
    if (bucket >= kBuckets) return ::operator new(size);
    if (FreeBlock* block = freeLists[bucket]) {
        freeLists[bucket] = block->next;
        return block;
    }
    return ::operator new(bucket* kGranule);
}

void release(void* block, std::size_t size) noexcept {
    const std::size_t bucket = bucketOf(size);
    if (bucket >= kBuckets) {
        ::operator delete(block);
        return;
    }
    auto* freeBlock = static_cast<FreeBlock*>(block);
    freeBlock->next = freeLists[bucket];
    freeLists[bucket] = freeBlock;
}

} // namespace hex::framepool
