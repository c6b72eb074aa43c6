// Large blocks (4 MiB and up) are mapped from the system and handed back the moment they are
// freed. By default the allocator learns from each large free to keep such blocks in its heap,
// so the music synthesized at start-up would leave tens of megabytes resident for the session.
#pragma once

namespace platform::sdl {

// Call once, early in main, before other threads start.
void ReturnLargeBlocksOnFree();

}  // namespace platform::sdl
