#pragma once
// Counts heap allocations in the program it is linked into: AllocCounter.cpp interposes the C allocator
// (malloc, calloc, realloc and the aligned forms), so operator new and every library are counted alike.
#include <cstdint>

namespace nauro::bench {

// Allocations made so far by this program, on any thread.
uint64_t AllocationCount();

// fsync and fdatasync calls made so far (they are interposed too).
uint64_t SyncCount();

// Prints the call stack of every allocation to stderr while on (NAURO_ALLOC_TRACE=1 turns it on for the
// measured frames of the frame benchmarks).
void TraceAllocations(bool on);

// Allocations made while it lives, for a "zero allocations per frame" check.
class AllocationScope {
public:
    AllocationScope() : _start(AllocationCount()) {}
    uint64_t Count() const { return AllocationCount() - _start; }

private:
    uint64_t _start;
};

} // namespace nauro::bench
