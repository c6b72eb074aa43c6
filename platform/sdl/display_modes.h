// The display's full-screen modes as the game lists them: each size once, lowest first.
#pragma once

#include <vector>

#include "engine/core/screen.h"

namespace platform::sdl {

// Sorts by width, then height, and drops repeats (a display lists one size at several refresh
// rates and pixel formats) and empty sizes.
std::vector<engine::Resolution> SortedUniqueResolutions(std::vector<engine::Resolution> modes);

}  // namespace platform::sdl
