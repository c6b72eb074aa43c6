// Counts the heap allocations a test program makes through operator new, so tests can check that
// a per-frame path allocates nothing once warmed up.
#pragma once

#include <cstddef>

namespace engine::test_support {

// Allocations since the program started; compare two readings around the code under test.
std::size_t AllocationCount();

}  // namespace engine::test_support
