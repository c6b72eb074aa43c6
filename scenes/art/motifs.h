// Painted motifs shared by several pieces of art.
#pragma once

#include "engine/core/color.h"

namespace starbore::art {

// Black and yellow warning stripes at 45 degrees: `stripes` pairs across a unit of u + v.
// Their luminance contrast, not their hue, makes them read, also for colour-blind players.
engine::Color HazardStripes(float u, float v, float stripes);

}  // namespace starbore::art
