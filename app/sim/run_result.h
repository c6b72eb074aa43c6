// What one simulated run came to, and its line of output: one JSON object, keys in a fixed
// order, numbers with fixed precision, so the same run always prints the same bytes.
#pragma once

#include <cstdint>
#include <string>

namespace starbore::sim {

struct RunResult {
  int run = 0;             // 0 for the first run of an invocation
  std::uint64_t seed = 0;  // the run's own seed: the game's random generator and the bot's
  int checkpoints = 0;
  int diamonds = 0;
  int capsules = 0;
  double seconds = 0;  // elapsed run time survived, as the run clock counts it
  int hits = 0;        // touches of obstacles, bars and closed doors that cost 2 s
  int walls_passed = 0;
  float top_speed = 0;  // the highest base speed reached, units per second (the limit is 8)
  // Elapsed run time when the base speed reached the limit of 8; negative if it never did.
  double seconds_to_top_speed = -1;
  bool continue_offered = false;
  // The result panel was shown; false when the time limit stopped the run first.
  bool ended = false;
  std::string message;  // the result panel's message, empty when the run did not end
};

std::string RunLine(const RunResult& result);

}  // namespace starbore::sim
