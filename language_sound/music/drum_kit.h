// The drum voices of a score, each synthesized once from sine sweeps and filtered noise and then
// copied in for every hit.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace starbore::music {

enum class Drum { kKick, kSnare, kClosedHat, kOpenHat, kClap, kBlock, kTom, kCount };

// The tuning of a kit; frequencies in Hz, times in seconds.
struct DrumKit {
  double kick_hz = 48.0;         // where the kick's sweep settles
  double kick_punch_hz = 150.0;  // where it starts
  double kick_decay = 0.32;
  double snare_hz = 185.0;
  double snare_decay = 0.16;
  double hat_decay = 0.04;
  double open_hat_decay = 0.28;
  double clap_decay = 0.18;
  double block_hz = 820.0;
  double tom_hz = 110.0;
  float level = 1.0f;
};

class DrumSounds {
 public:
  explicit DrumSounds(const DrumKit& kit);

  // Mono samples at 48 kHz, starting from silence and decaying to silence; peak about level.
  std::span<const float> Sound(Drum drum) const { return sounds_[static_cast<std::size_t>(drum)]; }

 private:
  std::array<std::vector<float>, static_cast<std::size_t>(Drum::kCount)> sounds_;
};

}  // namespace starbore::music
