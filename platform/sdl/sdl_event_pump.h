// The start of a desktop frame: every pending SDL event to the window, then to input. Entry
// points use this so that they need no SDL header of their own.
#pragma once

namespace platform::sdl {

class SdlInput;
class SdlWindow;

// Begins the input frame, hands over the events and ends it.
void PumpEvents(SdlWindow& window, SdlInput& input);
// Sleeps until an event arrives or `timeout_ms` passes (while paused, in place of frames).
void WaitForEvents(int timeout_ms);

}  // namespace platform::sdl
