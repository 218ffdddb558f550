#pragma once
// Counts heap allocations in the benchmark program (the global operator new is replaced in AllocCounter.cpp).
#include <cstdint>

namespace nauro::bench {

// Allocations made so far by this program, on any thread.
uint64_t AllocationCount();

// Allocations made while it lives, for a "zero allocations per frame" check.
class AllocationScope {
public:
    AllocationScope() : _start(AllocationCount()) {}
    uint64_t Count() const { return AllocationCount() - _start; }

private:
    uint64_t _start;
};

} // namespace nauro::bench
