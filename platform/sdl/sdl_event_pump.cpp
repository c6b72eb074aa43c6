#include "platform/sdl/sdl_event_pump.h"

#include <SDL2/SDL.h>

#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_window.h"

namespace platform::sdl {

void PumpEvents(SdlWindow& window, SdlInput& input) {
  input.BeginFrame();
  input.SetPointerSpace(
      {window.window_width(), window.window_height(), window.pixel_width(), window.pixel_height()});
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    window.HandleEvent(event);
    input.HandleEvent(event);
    // A resize changes how event coordinates map to pixels for the events after it.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      input.SetPointerSpace({window.window_width(), window.window_height(), window.pixel_width(),
                             window.pixel_height()});
    }
  }
  input.EndEvents();
}

void WaitForEvents(int timeout_ms) {
  // Given a null event, SDL leaves the arrival in the queue, so the next PumpEvents still handles
  // it.
  SDL_WaitEventTimeout(nullptr, timeout_ms);
}

}  // namespace platform::sdl
