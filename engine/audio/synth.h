// Deterministic generators for placeholder sound effects and test tones, used until recorded
// sounds replace them. Every clip is mono at 48 kHz, and the same call always gives the same
// samples.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// A pure sine starting at phase 0, with no fade at either end.
std::shared_ptr<const AudioClip> MakeTone(std::string name, double seconds, double frequency_hz,
                                          float amplitude);

// A 5 ms tick for buttons and menus.
std::shared_ptr<const AudioClip> MakeClick(std::string name);

// Two bright rising notes (0.4 s) for collecting an item.
std::shared_ptr<const AudioClip> MakePickupChime(std::string name);

// A low falling thump (0.3 s) for impacts and landings.
std::shared_ptr<const AudioClip> MakeThud(std::string name);

// White noise with a 5 ms attack and a decay to silence at the end; `seed` picks the noise.
std::shared_ptr<const AudioClip> MakeNoiseBurst(std::string name, double seconds, float amplitude,
                                                std::uint32_t seed = 1);

}  // namespace engine
