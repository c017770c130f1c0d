#pragma once
// Heap allocations made by the whole process so far. Linking the hexgun_alloc_counter library
// replaces the global allocation functions with counting ones (one relaxed atomic increment
// each), so the game, its benchmarks and its tests can tell how many allocations a stretch of
// play made; in steady play the goal is none.
namespace hex {

long heapAllocations();

} // namespace hex
