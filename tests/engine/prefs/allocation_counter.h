// Counts heap allocations made through operator new on the calling thread while a count is
// running. Linking allocation_counter.cpp into a test program replaces the global operator new.
#pragma once

#include <functional>

namespace engine {

// Runs `work` and returns how many allocations it made on this thread.
int CountAllocations(const std::function<void()>& work);

}  // namespace engine
