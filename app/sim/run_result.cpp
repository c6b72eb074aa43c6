/*
 * Prints one run's figures as a JSON object in two steps: numbers and flags through snprintf into
 * a fixed buffer, then the message through the JSON library.
 */
#include "app/sim/run_result.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace starbore::sim {

std::string RunLine(const RunResult& r) {
  char numbers[400];
  std::snprintf(numbers, sizeof numbers,
                "{\"run\": %d, \"seed\": %llu, \"checkpoints\": %d, \"diamonds\": %d, "
                "\"capsules\": %d, \"seconds\": %.2f, \"hits\": %d, \"walls_passed\": %d, "
                "\"top_speed\": %.2f, \"seconds_to_top_speed\": %.2f, "
                "\"continue_offered\": %s, \"ended\": %s, \"message\": ",
                r.run, static_cast<unsigned long long>(r.seed), r.checkpoints, r.diamonds,
                r.capsules, r.seconds, r.hits, r.walls_passed, static_cast<double>(r.top_speed),
                r.seconds_to_top_speed, r.continue_offered ? "true" : "false",
                r.ended ? "true" : "false");
  // dump() adds the quotes and escapes, so a quote or line break inside the message keeps the
  // object valid and on one line.
  return std::string(numbers) + nlohmann::json(r.message).dump() + "}";
}

}  // namespace starbore::sim
