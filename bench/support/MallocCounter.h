#pragma once
// Every heap allocation the process makes through the C allocator: malloc, calloc and realloc,
// from the game (operator new comes down to malloc), SDL, its image and font libraries and
// Box2D alike. Linking MallocCounter.cpp replaces those three with counting ones that hand on
// to the C library's own (glibc), so a benchmark or test can see what a stretch of drawing
// costs below the game's own code as well.
namespace hex::bench {

long mallocCalls();

} // namespace hex::bench
