#pragma once
// Size-bucketed free lists for coroutine frames: a behaviour that starts the same timed
// sequence again and again reuses the frame memory of the last one, so steady play allocates
// nothing. A bucket that runs dry takes a whole chunk of frames at once (about 4 KiB, at least
// four frames), so a crowd that runs one more sequence of a size than ever before finds a frame
// waiting instead of going to the heap mid-play. Memory is kept for the life of the process.
#include <cstddef>

namespace hex::framepool {

void* allocate(std::size_t size);
void release(void* block, std::size_t size) noexcept;

} // namespace hex::framepool
