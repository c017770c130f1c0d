#pragma once
// Size-bucketed free lists for coroutine frames: a behaviour that starts the same timed
// sequence again and again reuses the frame memory of the last one, so steady play allocates
// nothing. Memory is kept for the life of the process.
#include <cstddef>

namespace hex::framepool {

void* allocate(std::size_t size);
void release(void* block, std::size_t size) noexcept;

} // namespace hex::framepool
