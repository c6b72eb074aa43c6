// The display's full-screen modes as the game lists them: each size once, lowest first.
#pragma once

#include <vector>

#include "engine/core/screen.h"

namespace engine {

// Sorts by width, then height, and drops repeats (a display lists one size at several refresh
// rates and pixel formats) and empty sizes.
std::vector<Resolution> SortedUniqueResolutions(std::vector<Resolution> modes);

}  // namespace engine
