#pragma once
// Heap allocations made by the whole process so far. Linking AllocationCounter.cpp into a
// benchmark replaces the global allocation functions with counting ones, so a benchmark can
// report the allocations of its loop (the goal in steady play is none).
namespace hex::bench {

long heapAllocations();

} // namespace hex::bench
