/*
 * Asks SDL for low priority, turning its zero-on-success into true.
 */
#include "platform/sdl/thread_priority.h"

#include <SDL2/SDL.h>

namespace platform::sdl {

bool LowerThisThreadPriority() {
  return SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW) == 0;
}

}  // namespace platform::sdl
