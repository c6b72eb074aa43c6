/*
 * Replaces the program's global operator new and delete so that heap allocations can be counted.
 * The plain, array and nothrow forms of new all end in one malloc wrapper that raises the
 * counters, and the matching deletes call free. Readers get a total over all threads, a total for
 * their own thread, or the count made while a given piece of work runs.
 */
#include "tests/support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// The replaced operator new has to count somewhere reachable without an object to hold it.
std::atomic<std::size_t> allocations{0};
thread_local bool counting_this_thread = false;
thread_local int this_thread_allocations = 0;
thread_local std::size_t this_thread_total = 0;

void* CountedMalloc(std::size_t size) noexcept {
  // Relaxed order is enough: the number itself must not lose increments, but no other data is
  // published through it.
  allocations.fetch_add(1, std::memory_order_relaxed);
  ++this_thread_total;
  if (counting_this_thread)
    ++this_thread_allocations;
  // malloc(0) may return null, which CountedNew would take for a failure, so an empty request asks
  // for one byte.
  return std::malloc(size == 0 ? 1 : size);
}

void* CountedNew(std::size_t size) {
  if (void* memory = CountedMalloc(size))
    return memory;
  throw std::bad_alloc();
}

}  // namespace

namespace engine::test_support {

std::size_t AllocationCount() {
  return allocations.load(std::memory_order_relaxed);
}

std::size_t ThisThreadAllocationCount() {
  return this_thread_total;
}

// Calls must not be nested: an inner one restarts the count and switches counting off for the rest
// of the outer work.
int CountAllocations(const std::function<void()>& work) {
  this_thread_allocations = 0;
  counting_this_thread = true;
  work();
  counting_this_thread = false;
  return this_thread_allocations;
}

}  // namespace engine::test_support

// Every form that pairs with the plain delete is replaced, so sanitizers see matching pairs.
void* operator new(std::size_t size) {
  return CountedNew(size);
}
void* operator new[](std::size_t size) {
  return CountedNew(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return CountedMalloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return CountedMalloc(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
// The size is not needed, as free finds the block from its pointer alone.
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
