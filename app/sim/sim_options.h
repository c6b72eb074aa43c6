// What one invocation of the simulator plays: how many runs, from which seed, with which bot, how
// long a run may last and where the game keeps its data, read from the command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/result.h"

namespace starbore::sim {

enum class BotKind { kIdle, kRandom, kSteer, kHuman };

struct SimOptions {
  std::uint64_t seed = 1;
  int runs = 1;
  BotKind bot = BotKind::kSteer;
  // Game time after which a run is stopped even though it has not ended, minutes.
  double max_minutes = 60;
  // Empty: a temporary folder, removed at the end.
  std::string data_dir;
};

// The command-line form, for messages.
inline constexpr const char* kSimUsage =
    "usage: starbore-sim --seed N --runs K --bot steer|human|idle|random [--max-minutes M] "
    "[--data-dir D]";

// The arguments after the program name. --seed, --runs and --bot are required; an unknown,
// repeated or malformed argument is refused with a one-line reason.
platform::headless::Result<SimOptions> ParseSimOptions(const std::vector<std::string>& args);

const char* BotName(BotKind kind);

}  // namespace starbore::sim
