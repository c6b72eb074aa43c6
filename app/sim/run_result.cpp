#include "app/sim/run_result.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace starbore::sim {

std::string RunLine(const RunResult& r) {
  char numbers[320];
  std::snprintf(numbers, sizeof numbers,
                "{\"run\": %d, \"seed\": %llu, \"checkpoints\": %d, \"diamonds\": %d, "
                "\"capsules\": %d, \"seconds\": %.2f, \"hits\": %d, \"walls_passed\": %d, "
                "\"continue_offered\": %s, \"ended\": %s, \"message\": ",
                r.run, static_cast<unsigned long long>(r.seed), r.checkpoints, r.diamonds,
                r.capsules, r.seconds, r.hits, r.walls_passed,
                r.continue_offered ? "true" : "false", r.ended ? "true" : "false");
  return std::string(numbers) + nlohmann::json(r.message).dump() + "}";
}

}  // namespace starbore::sim
