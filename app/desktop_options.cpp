/*
 * Reads the command line in one left-to-right pass, stopping at the first argument it cannot use
 * with the reason in `error` and no options returned. An option with a value takes the next
 * argument whatever it looks like, so `--scene --bench` asks for a scene called `--bench`. A
 * single setting given twice keeps its last value, while preferences, presses and keys add up in
 * order.
 */
#include "app/desktop_options.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

#include "engine/core/input.h"

namespace starbore {
namespace {

// An option whose branch below needs a value must be listed here too, or as the last argument it
// would be reported as unknown instead of as lacking its value.
const std::set<std::string_view> kTakesValue = {"--seconds",    "--seed", "--scene",
                                                "--screenshot", "--size", "--pref",
                                                "--press",      "--key",  "--time-scale"};

}  // namespace

const char* const kDesktopUsage =
    "usage: starbore [--headless] [--seconds S] [--seed N] [--scene NAME] "
    "[--screenshot out.png] [--size WxH] [--pref KEY=VALUE]... [--press PATH]... [--key KEY]... "
    "[--bench] [--tuning] [--time-scale S] [--version]\n";

const char* const kVersion = "starbore " STARBORE_VERSION;

std::optional<DesktopOptions> ParseDesktopOptions(int argc, const char* const* argv,
                                                  std::string& error) {
  DesktopOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    // Moves `i` onto the value, so a branch may call this only once and only when `has_value`
    // holds.
    const auto value = [&]() -> std::string_view { return argv[++i]; };
    if (!has_value && kTakesValue.contains(arg)) {
      error = std::string(arg) + " needs a value";
      return std::nullopt;
    }
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--bench") {
      options.bench = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--tuning") {
      options.tuning = true;
    } else if (arg == "--time-scale" && has_value) {
      char* end = nullptr;
      const std::string text(value());
      options.time_scale = std::strtod(text.c_str(), &end);
      // No digits leave `end` at the start, and "2x" leaves it on the x. The negated comparison
      // also turns away "nan", which a plain `< 0` would let through.
      if (end == text.c_str() || *end != '\0' || !(options.time_scale >= 0)) {
        error = "--time-scale takes a number from 0 up, not \"" + text + "\"";
        return std::nullopt;
      }
    } else if (arg == "--seconds" && has_value) {
      char* end = nullptr;
      const std::string text(value());
      options.seconds = std::strtod(text.c_str(), &end);
      if (end == text.c_str() || *end != '\0' || options.seconds < 0) {
        error = "--seconds takes a number of seconds, not \"" + text + "\"";
        return std::nullopt;
      }
    } else if (arg == "--seed" && has_value) {
      const std::string text(value());
      char* end = nullptr;
      options.seed = std::strtoull(text.c_str(), &end, 10);
      // Empty text also ends on '\0', so it needs its own test, and strtoull would wrap "-1" round
      // to the largest value instead of failing.
      if (text.empty() || *end != '\0' || text[0] == '-') {
        error = "--seed takes a whole number from 0, not \"" + text + "\"";
        return std::nullopt;
      }
    } else if (arg == "--scene" && has_value) {
      options.scene = value();
    } else if (arg == "--screenshot" && has_value) {
      options.screenshot = value();
    } else if (arg == "--size" && has_value) {
      const std::string text(value());
      if (std::sscanf(text.c_str(), "%dx%d", &options.width, &options.height) != 2 ||
          options.width <= 0 || options.height <= 0) {
        error = "--size takes WIDTHxHEIGHT in pixels, not \"" + text + "\"";
        return std::nullopt;
      }
    } else if (arg == "--pref" && has_value) {
      const std::string_view pair = value();
      const std::size_t equals = pair.find('=');
      // The first '=' splits the pair: "A=b=c" sets A to "b=c", "A=" sets empty text, and "=b" is
      // refused.
      if (equals == std::string_view::npos || equals == 0) {
        error = "--pref takes KEY=VALUE, not \"" + std::string(pair) + "\"";
        return std::nullopt;
      }
      options.prefs.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
    } else if (arg == "--press" && has_value) {
      options.actions.push_back({DesktopOptions::Action::Kind::kPress, std::string(value())});
    } else if (arg == "--key" && has_value) {
      const std::string key(value());
      engine::NavigationKey parsed;
      // `parsed` serves only to check the name; the action keeps the text.
      if (!engine::ParseNavigationKey(key, parsed)) {
        error = "--key takes up, down, left, right, next, previous, submit or back, not \"" + key +
                "\"";
        return std::nullopt;
      }
      options.actions.push_back({DesktopOptions::Action::Kind::kKey, key});
    } else {
      error = "unknown option " + std::string(arg);
      return std::nullopt;
    }
  }
  // Waits until the whole line is read, so `--size` wins on either side of `--bench`; an accepted
  // size is positive, so 0 means none was given.
  if (options.bench && options.width <= 0) {
    options.width = 1080;
    options.height = 1920;
  }
  return options;
}

}  // namespace starbore
