#include "platform/sdl/large_allocations.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform::sdl {

void ReturnLargeBlocksOnFree() {
#if defined(__GLIBC__)
  // A fixed threshold also turns off the adaptive one.
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
}

}  // namespace platform::sdl
