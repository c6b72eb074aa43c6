/*
 * Turns the command line into a SimOptions, or stops at the first bad argument with a one-line
 * reason. Arguments are taken as name and value pairs: a name must be known, then new, then
 * followed by a value, before that value is parsed. The set of names already met serves twice, to
 * refuse repeats and, after the loop, to find a required name that was not given.
 */
#include "app/sim/sim_options.h"

#include <charconv>
#include <cmath>
#include <set>
#include <string_view>

namespace starbore::sim {
namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, out);
  // The whole text must be used: "12x" stops at the x, so ptr falls short of end, and a number too
  // large for T comes back as an error.
  return !text.empty() && error == std::errc() && ptr == end;
}

}  // namespace

const char* BotName(BotKind kind) {
  switch (kind) {
    case BotKind::kIdle:
      return "idle";
    case BotKind::kRandom:
      return "random";
    case BotKind::kSteer:
      return "steer";
    case BotKind::kHuman:
      return "human";
  }
  return "steer";
}

platform::headless::Result<SimOptions> ParseSimOptions(const std::vector<std::string>& args) {
  SimOptions options;
  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const std::string_view name = args[i];
    if (name != "--seed" && name != "--runs" && name != "--bot" && name != "--max-minutes" &&
        name != "--data-dir") {
      return platform::headless::Fail("unknown argument \"" + args[i] + "\"");
    }
    // The set holds views into args, which outlives it.
    if (!seen.insert(name).second)
      return platform::headless::Fail(args[i] + " is given twice");
    if (i + 1 == args.size())
      return platform::headless::Fail(args[i] + " needs a value");
    const std::string& value = args[i + 1];
    if (name == "--seed") {
      if (!ParseNumber(value, options.seed))
        return platform::headless::Fail("--seed takes a whole number from 0, not \"" + value +
                                        "\"");
    } else if (name == "--runs") {
      if (!ParseNumber(value, options.runs) || options.runs < 1)
        return platform::headless::Fail("--runs takes a whole number from 1, not \"" + value +
                                        "\"");
    } else if (name == "--bot") {
      if (value == "idle")
        options.bot = BotKind::kIdle;
      else if (value == "random")
        options.bot = BotKind::kRandom;
      else if (value == "steer")
        options.bot = BotKind::kSteer;
      else if (value == "human")
        options.bot = BotKind::kHuman;
      else
        return platform::headless::Fail("--bot takes steer, human, idle or random, not \"" + value +
                                        "\"");
    } else if (name == "--max-minutes") {
      // from_chars reads "inf" and "nan" as doubles, and nan <= 0 is false, so the finite test is
      // what refuses nan.
      if (!ParseNumber(value, options.max_minutes) || !std::isfinite(options.max_minutes) ||
          options.max_minutes <= 0) {
        return platform::headless::Fail("--max-minutes takes a number above 0, not \"" + value +
                                        "\"");
      }
    } else if (value.empty()) {
      return platform::headless::Fail("--data-dir needs a folder");
    } else {
      options.data_dir = value;
    }
  }
  // The defaults in SimOptions do not stand in for these three.
  for (const char* required : {"--seed", "--runs", "--bot"}) {
    if (!seen.contains(required))
      return platform::headless::Fail(std::string(required) + " is required");
  }
  return options;
}

}  // namespace starbore::sim
