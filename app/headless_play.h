// Plays the game without a window, printing every scene switch and log line: what
// `starbore --headless` does, and what a machine without a display still can show. It plays
// --seconds (default 8) in the scene --scene names (opened as the loader would), or from the
// start.
#pragma once

#include <ostream>

#include "app/desktop_options.h"

namespace starbore {

// 0; 2 (with the reason on `errors`) for a scene the game does not have; 1 when that scene
// does not open.
int PlayHeadless(const DesktopOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace starbore
