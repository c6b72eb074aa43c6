// A cheap sine for oscillators, where std::sin a sample would dominate the cost of a voice.
#pragma once

#include <cmath>

namespace starbore::music {

// sin(2 pi phase) for phase in [0, 1): a parabola with one correction step, within 0.1 %.
// Branch-free, as a modulated phase would make a branch unpredictable.
inline float FastSin(float phase) {
  const float u = phase - static_cast<float>(static_cast<int>(phase + 0.5f));
  const float p = 8.0f * u - 16.0f * u * std::fabs(u);
  return p + 0.225f * (p * std::fabs(p) - p);
}

}  // namespace starbore::music
