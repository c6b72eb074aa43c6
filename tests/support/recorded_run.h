// A run played through the real game as a player plays it, and the record it leaves.
#pragma once

#include <cstdint>

#include "engine/clients/run_record.h"

namespace starbore::testing {

// From launch through the menu into the run, with uneven frame times, a weaving finger, a pause
// and resume, to the result panel (the continue declined); `seed` picks the game's and the
// hand's randomness.
engine::RunRecord PlayRecordedRun(std::uint64_t seed);

}  // namespace starbore::testing
