#include "platform/core/FramePool.h"

#include <algorithm>
#include <array>
#include <new>

namespace hex::framepool {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kBuckets = 32; // frames up to 2 KiB are pooled; larger ones go to the heap
// One heap allocation refills a bucket with this much: the sequences of a crowd of a kind share
// a frame size, and they come in crowds.
constexpr std::size_t kChunkBytes = 4096;
constexpr std::size_t kLeastFramesPerChunk = 4;

struct FreeBlock {
    FreeBlock* next;
};

// A chunk starts with the link to the chunk taken before it, so every chunk stays reachable
// from the list head (leak checkers see the memory held, not lost); its frames follow.
struct Chunk {
    Chunk* previous;
};
constexpr std::size_t kChunkHeader =
    (sizeof(Chunk) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

// The game runs on one thread; thread-local lists keep tests that run scenes on other threads safe.
thread_local std::array<FreeBlock*, kBuckets> freeLists{};
thread_local Chunk* chunks = nullptr;

std::size_t bucketOf(std::size_t size) {
    return std::max<std::size_t>(1, (size + kGranule - 1) / kGranule);
}

FreeBlock* refill(std::size_t bucket) {
    const std::size_t blockSize = bucket * kGranule;
    const std::size_t count = std::max(kLeastFramesPerChunk, kChunkBytes / blockSize);
    auto* chunk = static_cast<Chunk*>(::operator new(kChunkHeader + count * blockSize));
    chunk->previous = chunks;
    chunks = chunk;
    std::byte* first = reinterpret_cast<std::byte*>(chunk) + kChunkHeader;
    FreeBlock* list = nullptr;
    for (std::size_t i = count; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(first + i * blockSize);
        block->next = list;
        list = block;
    }
    return list;
}

} // namespace

void* allocate(std::size_t size) {
    const std::size_t bucket = bucketOf(size);
    if (bucket >= kBuckets) return ::operator new(size);
    FreeBlock* block = freeLists[bucket];
    if (!block) block = refill(bucket);
    freeLists[bucket] = block->next;
    return block;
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
