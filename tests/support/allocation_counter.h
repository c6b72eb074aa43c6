// Counts the heap allocations a test program makes through operator new, so tests can check that
// a per-frame path allocates nothing once warmed up.
#pragma once

#include <cstddef>
#include <functional>

namespace engine::test_support {

// Allocations on every thread since the program started; compare two readings around the code
// under test.
std::size_t AllocationCount();
// Allocations on the calling thread since it started: readings around each frame of a loop that
// others own, while the threads beside it (sound, a worker) allocate as they please.
std::size_t ThisThreadAllocationCount();
// Runs `work` and returns how many allocations it made on the calling thread only, for code that
// has helper threads of its own (the preference writer).
int CountAllocations(const std::function<void()>& work);

}  // namespace engine::test_support
