// Plays the game without a window for a number of seconds, printing every scene switch and log
// line: what `starbore --headless` does, and what a machine without a display still can show.
#pragma once

#include <cstdint>
#include <ostream>

namespace starbore {

int PlayHeadless(double seconds, std::uint64_t seed, std::ostream& out);

}  // namespace starbore
