// The desktop game in a window: the real game with drawing, sound, keyboard and pad steering,
// the run's pause on Esc and on focus loss, Enter or Space pressing the focused control,
// preferences and event records in the data folder; also its screenshot and benchmark modes.
#pragma once

#include <ostream>

#include "app/desktop_options.h"

namespace starbore {

// RunDesktop's result when no window could be opened (no display): play headless instead.
inline constexpr int kNoWindow = 3;
// Its result when --scene names a scene the game does not have, as for a bad command line.
inline constexpr int kBadScene = 2;

// `start_seconds` is when the process started, on the steady clock, for the start-up figure.
int RunDesktop(const DesktopOptions& options, double start_seconds, std::ostream& out);

}  // namespace starbore
