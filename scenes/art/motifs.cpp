#include "scenes/art/motifs.h"

#include <cmath>

#include "scenes/art/canvas.h"

namespace starbore::art {

engine::Color HazardStripes(float u, float v, float stripes) {
  const float phase = (u + v) * stripes;
  const float t = phase - std::floor(phase);
  // A pixel-wide soft edge between the bands.
  const float yellow = Smoothstep(0.02f, 0.06f, t) * Smoothstep(0.52f, 0.48f, t);
  return Mix(Hex(0x16161A), Hex(0xFFC814), yellow);
}

}  // namespace starbore::art
