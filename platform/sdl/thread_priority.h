// Work that may wait for the frame: a thread marks itself so, and the system schedules the
// game's own threads first when cores are short.
#pragma once

namespace platform::sdl {

// For the calling thread; false (and nothing changes) when the system refuses.
bool LowerThisThreadPriority();

}  // namespace platform::sdl
